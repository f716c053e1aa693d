#pragma once

#include "CommissionPickQuery.h"
#include "Money.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace db {
class Transaction;
}

// Where a commission payment takes its rows from: the row table, the column tying a row to its payment,
// the summed commission column, the picker that offers the open rows and the payments' table.
struct CommissionSource {
    QString table;                   // "TBL_SERVFUNC"
    QString tieColumn;               // "CHCOMISSAOFUNC"
    QString sumColumn;               // "VL_COMISSAO"
    QString picker;                  // "TFSelecServFunc"
    QString payments;                // "TBL_COMISSAOFUNC"
    CommissionPickQuery::Fonte pick; // the picker's statement of the open rows

    static const CommissionSource& servFunc();
    static const CommissionSource& vendVendas();
    static const CommissionSource& vendOS();
};

// Tying rows of one source to a payment, releasing them and their total, on the caller's transaction.
// A row is tied only while it is open or already the payment's, so two payments never hold one row.
// Rows are tied or released only while the payment has no movement, as stored when the work is done: the
// payment's row is locked first, so no movement is made for it until the caller's transaction ends.
class CommissionTies {
public:
    // The payment has a movement: nothing was tied or released.
    class MovementMade : public std::runtime_error {
    public:
        MovementMade() : std::runtime_error("movimentação financeira já gerada") {}
    };

    CommissionTies(db::Transaction& transaction, const CommissionSource& source)
        : t_(transaction), source_(source) {}

    // Keys (decimal text) of the rows tied to the payment, in key order.
    QStringList tiedKeys(int payment) const;
    // Ties each key in order; returns the keys of rows another payment holds (left as they are). A row
    // gone meanwhile is skipped too and not named. MovementMade when the payment has a movement.
    QStringList tie(int payment, const QStringList& keys) const;
    // Releases one row of the payment (nothing when it is not the payment's); true when released.
    // MovementMade when the payment has a movement.
    bool release(int payment, int key) const;
    // Releases every row of the payment; the number released. MovementMade as release.
    int releaseAll(int payment) const;
    // The database's sum of the payment's rows, 0 when none.
    db::Money total(int payment) const;
    // Whether the person has any open row the picker would offer.
    bool hasOpen(int person) const;

    // The message naming the rows other payments took.
    static QString skippedMessage(const QStringList& keys);
    // The same when they took every row chosen and the payment holds none: nothing is saved.
    static QString nothingLeftMessage(const QStringList& keys);
    // A new payment's listing found nothing open to pay: nothing is saved.
    static inline const QString kNothingToPay = "Não há comissões em aberto a pagar. Nada foi gravado.";

private:
    // Locks the payment's row and throws MovementMade when it has a movement.
    void lockWithoutMovement(int payment) const;

    db::Transaction& t_;
    const CommissionSource& source_;
};
