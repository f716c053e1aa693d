#pragma once

#include "Money.h"
#include "OrderReportQuery.h"

// The statement of the purchases listing: the choices go in, SQL text with bound parameters comes out.
// The supplier's name, the dates and the amount are parameters; only purchases are listed.
class PurchaseListingQuery {
public:
    struct Valor {
        QString comparacao; // ">", "=" or "<"
        db::Money valor;
    };
    struct Choices {
        std::optional<QString> fornecedor; // every supplier of that name
        std::optional<OrderReportQuery::Period> periodo;
        std::optional<Valor> valor; // compared with the products' value less the final discount
        OrderReportQuery::Order ordem;
    };

    static OrderReportQuery build(const Choices& c);
    // Captions of the sort keys, in the dialog's order.
    static const QStringList& ordens();
};
