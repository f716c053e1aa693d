#pragma once

#include "OrderReportDialog.h"
#include "SaleListingQuery.h"

// "Listagem de Vendas": the sales or the sale quotes of a customer, a period and a value, in the order
// chosen; "OK" previews them with their count and sum. The order direction stays until changed.
class TFRelVenda : public OrderReportDialog {
    Q_OBJECT
public:
    TFRelVenda();
    static constexpr int kScreen = 185;

    RadioChoice* rgCliente;
    QComboBox* cbCliente;
    RadioChoice* rgValor; // "Todos", "<", "=", ">"
    QLineEdit* edprecovalor;
    RadioChoice* rgTipo; // "Venda Consolidada", "Orçamento de Venda"
    QComboBox* Cb_Ordem;

    // The statement of the choices; empty after a refusal.
    std::optional<OrderReportQuery> Monta_SQL();
    void spOkClick() override;

protected:
    void FormShow() override;
    void updateInputs() override;
};
