#pragma once

#include "RelModeloU.h"

class QComboBox;
class QDateEdit;
class RadioChoice;

// The product movement: entries, exits and average profit of one product or all in a period.
class TFRelLucro : public TFRelModelo {
    Q_OBJECT
public:
    TFRelLucro();
    static constexpr int kScreen = 97;

    QDateEdit* dtInicio;
    QDateEdit* dtFinal;
    RadioChoice* rgProduto; // "Todos", "Selecionar"
    QComboBox* cb_produto;
    db::Query qryProduto;

    void spOkClick() override;

protected:
    void FormShow() override;
    void FormClose() override;
};
