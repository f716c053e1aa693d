#pragma once

#include "Money.h"
#include "Query.h"
#include "UpdateSql.h"

#include <QString>
#include <QVariant>
#include <optional>

struct KitServiceLine;
namespace db {
class Transaction;
} // namespace db

// The posting rules of a service line of a service order (a row of TBL_SERVICO in the caller's line query,
// in insert or edit): service required, no change once the order has an NF-e, "*" for an empty legacy
// description, the order, the key and the "not done" mark at the first store with the customer's service
// discount taken off the unit price once, a quantity above zero and a discount no larger than quantity ×
// price. The same service may appear on several lines. After a line is stored it gets its automatic
// commission row when it has none. Used by the lines window, its picker, the kit and the budget conversion;
// a refusal shows its message and aborts the post.
class ServiceLineRules {
public:
    // codMecanico: the order's employee when the order groups its services by employee, else 0.
    ServiceLineRules(qint64 codOS, qint64 codMecanico, db::Money percDescServico)
        : codOS_(codOS), codMecanico_(codMecanico), percDesc_(percDescServico) {}

    // Runs the checks in order and prepares the row for storing; throws db::EAbort after the message.
    void beforePost(db::Query& line, db::Transaction& transaction) const;
    // Whether the order has an NF-e, as stored now.
    bool temNFe(db::Transaction& transaction) const;
    // The checks before a new row and before a deletion: refused (message, abort) once the order has an NF-e.
    void beforeInsert(db::Transaction& transaction) const;
    void beforeDelete(db::Transaction& transaction) const;
    // After a line was stored: when it has no commission row, the automatic one is written (see
    // automaticCommission). True when a row was written.
    bool afterPost(qint64 linha, qint64 servico, db::Transaction& transaction) const;

    // The employee and percentage of a line's automatic commission row: the grouping employee with the
    // catalogue's percentage; otherwise the catalogue's employee, with its percentage only when the
    // catalogue has a price; none without either employee. Null catalogue values are invalid variants.
    struct Commission {
        qint64 funcionario = 0;
        std::optional<db::Money> percentual;
    };
    static std::optional<Commission> automaticCommission(qint64 codMecanico, const QVariant& catPercentual,
                                                         const QVariant& catMecanico,
                                                         const QVariant& catPreco);

    static const QString kSemServico;

private:
    qint64 codOS_;
    qint64 codMecanico_;
    db::Money percDesc_;
};

// New service lines of an order written without a window (a kit's services, a budget's services): each
// goes through the rules and gets its automatic commission row, in the caller's transaction, which the
// caller commits or rolls back as one action. Kit lines keep the kit's prices: give the rules a service
// discount of 0.
class ServiceLineWriter {
public:
    ServiceLineWriter(db::Transaction& transaction, const ServiceLineRules& rules);
    // Stores one new line and returns its key; a refusal throws after its message.
    qint64 append(qint64 servico, db::Money qtd, db::Money preco, db::Money desconto,
                  const QString& qtdDesc = QString());
    // A kit's service line: its unit value, quantity, discount and unit (QTD_DESC).
    qint64 append(const KitServiceLine& line);

private:
    db::Transaction& transaction_;
    ServiceLineRules rules_;
    db::Query line_;
    db::UpdateSql update_;
};
