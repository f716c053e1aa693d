#pragma once

#include "OrderReportDialog.h"

// "Lucro com O.S.": the profit of the orders chosen by number, payment, customer, vehicle and period
// (courtesy orders never); "OK" previews it.
class TFRelLucroOS : public OrderReportDialog {
    Q_OBJECT
public:
    TFRelLucroOS();
    static constexpr int kScreen = 107;

    RadioChoice* rgNumero;
    QLineEdit* edNumero;
    RadioChoice* rgPagamento; // "Pagas", "Não Pagas", "Todas"
    RadioChoice* rgCliente;
    QComboBox* cbCliente;
    RadioChoice* rgVeiculo;
    QComboBox* cbVeiculo;

    std::optional<OrderReportQuery> Monta_SQL();
    void spOkClick() override;

protected:
    void FormShow() override;
    void updateInputs() override;
};
