#pragma once

#include "Money.h"

#include <QString>
#include <QVariant>

namespace db {
class Query;
class Transaction;
} // namespace db

// The posting rules of a part line of a service order (a row of TBL_PECA in the caller's line query, in
// insert or edit): product required, no change once the order has an NF-e, one line per product on insert
// (counted with the order's row locked until the caller's transaction ends, so two workstations cannot
// both add it), the check mark, the key and the order at the first store with the customer's part
// discount taken off the unit price once, a quantity above zero and a discount no larger than quantity ×
// price. Used by the lines window, its picker and the kit insertion; a refusal shows its message and
// aborts the post.
class PartLineRules {
public:
    PartLineRules(qint64 codOS, db::Money percDescProduto) : codOS_(codOS), percDesc_(percDescProduto) {}

    // Runs the checks in order and prepares the row for storing; throws db::EAbort after the message.
    void beforePost(db::Query& line, db::Transaction& transaction) const;
    // Whether the order has an NF-e, as stored now.
    bool temNFe(db::Transaction& transaction) const;
    // The deletion's check: refused (message, abort) once the order has an NF-e.
    void beforeDelete(db::Transaction& transaction) const;

    // Unit price after the customer's discount: R(P − P × R(perc, 2) / 100, 2), P the price rounded to 2.
    static db::Money reducedPrice(db::Money preco, db::Money percDesc);
    // Price of a measured product: each measure above 0 (rounded to 2) is a factor, else 1.
    static db::Money measuredPrice(db::Money comprimento, db::Money largura, db::Money altura,
                                   db::Money precoVenda);
    // A key or code is set: not null, not empty and not 0.
    static bool isSet(const QVariant& v);
    // The unit price a new line takes from the product: wholesale for "A", else retail.
    static QString priceColumn(const QString& tipoPreco);

    static const QString kComNFeEdicao;
    static const QString kComNFeInclusao;
    static const QString kComNFeExclusao;

private:
    qint64 codOS_;
    db::Money percDesc_;
};
