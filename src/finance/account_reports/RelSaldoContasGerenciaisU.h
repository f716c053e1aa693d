#pragma once

#include "RelModeloU.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class RadioChoice;
struct SaldoContas;

// The balance listing's choices: the two dates, every account or one name, and the order with its
// direction; "OK" previews every account with its settled and projected balance.
class TFRelSaldoContasGerenciais : public TFRelModelo {
    Q_OBJECT
public:
    TFRelSaldoContasGerenciais();
    static constexpr int kScreen = 186;

    QLineEdit* edSaldoPrevisto;
    QLineEdit* edSaldoBancario;
    RadioChoice* rgContas; // "Todas", "Selecionar"
    QComboBox* cbConta;
    QComboBox* cbOrdem; // "DESCRIÇÃO", "SALDO"
    QPushButton* btnAsc;
    QPushButton* btnDesc;
    bool Descendente = false;

    void spOkClick() override;

private:
    void preencheContas();
    bool contasLidas_ = false;
};
