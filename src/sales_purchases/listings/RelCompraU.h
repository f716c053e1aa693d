#pragma once

#include "OrderReportDialog.h"
#include "PurchaseListingQuery.h"

// "Listagem de Compras": the purchases of a supplier, a value and a period, in the order chosen; "OK"
// previews them with their count and sum. The order direction stays until changed.
class TFRelCompra : public OrderReportDialog {
    Q_OBJECT
public:
    TFRelCompra();
    static constexpr int kScreen = 182;

    RadioChoice* rgFornecedor; // "Todos", "Selecionar"
    QComboBox* cbFornecedor;
    RadioChoice* rgValor; // "Todos", ">", "=", "<"
    QLineEdit* edprecovalor;

    // The statement of the choices; empty after a refusal.
    std::optional<OrderReportQuery> Monta_SQL();
    void spOkClick() override;

protected:
    void FormShow() override;
    void updateInputs() override;
};
