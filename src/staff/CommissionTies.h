#pragma once

#include "Money.h"

#include <QString>
#include <QStringList>

namespace db {
class Transaction;
}

// Where a commission payment takes its rows from: the row table, the column tying a row to its payment,
// the summed commission column and the picker that offers the open rows.
struct CommissionSource {
    QString table;     // "TBL_SERVFUNC"
    QString tieColumn; // "CHCOMISSAOFUNC"
    QString sumColumn; // "VL_COMISSAO"
    QString picker;    // "TFSelecServFunc"

    static const CommissionSource& servFunc();
    static const CommissionSource& vendVendas();
    static const CommissionSource& vendOS();
};

// Tying rows of one source to a payment, releasing them and their total, on the caller's transaction.
// A row is tied only while it is open or already the payment's, so two payments never hold one row.
class CommissionTies {
public:
    CommissionTies(db::Transaction& transaction, const CommissionSource& source)
        : t_(transaction), source_(source) {}

    // Keys (decimal text) of the rows tied to the payment, in key order.
    QStringList tiedKeys(int payment) const;
    // Ties each key in order; returns the keys of rows another payment holds (left as they are). A row
    // gone meanwhile is skipped too and not named.
    QStringList tie(int payment, const QStringList& keys) const;
    // Releases one row of the payment (nothing when it is not the payment's); true when released.
    bool release(int payment, int key) const;
    // Releases every row of the payment; the number released.
    int releaseAll(int payment) const;
    // The database's sum of the payment's rows, 0 when none.
    db::Money total(int payment) const;

    // The message naming the rows other payments took.
    static QString skippedMessage(const QStringList& keys);

private:
    db::Transaction& t_;
    const CommissionSource& source_;
};
