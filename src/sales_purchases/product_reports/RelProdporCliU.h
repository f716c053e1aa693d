#pragma once

#include "RelModeloU.h"

#include <optional>

class PeriodBox;
class QComboBox;
class QPushButton;
class RadioChoice;

// The products sold per customer (HIST_VENDA) in a period, in the chosen order.
class TFRelProdporCli : public TFRelModelo {
    Q_OBJECT
public:
    TFRelProdporCli();
    static constexpr int kScreen = 187;

    RadioChoice* rgCliente; // "Todos", "Selecionar"
    QComboBox* cbCliente;
    PeriodBox* gbPeriodo;
    QComboBox* Cb_Ordem;
    QPushButton* Botao_Des;
    QPushButton* Botao_Asc;
    // The direction a button chose; none keeps the default order's own.
    std::optional<QString> Ordem;
    db::Query qryCliente;

    void spOkClick() override;
    // The order clause of the chosen column and direction.
    QString Ordem_SQL() const;

protected:
    void FormShow() override;
    void FormClose() override;
};
