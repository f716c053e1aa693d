#pragma once

#include "Money.h"
#include "OrderReportQuery.h"

// The statement of the sales listing: the choices go in, SQL text with bound parameters comes out. The
// customer's name, the dates and the amount are parameters.
class SaleListingQuery {
public:
    struct Valor {
        QString comparacao; // ">", "=" or "<"
        db::Money valor;
    };
    struct Choices {
        std::optional<QString> cliente; // every contact of that name
        std::optional<OrderReportQuery::Period> periodo;
        std::optional<Valor> valor;
        bool consolidada = true; // TIPO 2, else the quotes (TIPO 1)
        OrderReportQuery::Order ordem;
    };

    static OrderReportQuery build(const Choices& c);
    // Captions of the sort keys, in the dialog's order.
    static const QStringList& ordens();
};
