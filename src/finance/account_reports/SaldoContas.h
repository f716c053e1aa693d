#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Query;
}

// The statement of the balance listing: every financial account with its settled balance up to a date
// (settled or taken into custody by then) and its projected balance (every live movement due by
// another date, settled or not); receivables add, payables and investments subtract. An account without
// such movements has no balance (null).
struct SaldoContas {
    QDate saldoPrevisto;          // :DATALIMITE
    QDate saldoBancario;          // :DTBAIXA
    std::optional<QString> conta; // one account name; every account when empty
    bool ordemSaldo = false;      // by the stored balance, else by name
    bool descendente = false;

    QString sql() const;
    // Writes the statement and its values into the query (closed first).
    void prepare(db::Query& q) const;
    // A balance as the listing prints it: rounded to cents, "#.00"; empty for none.
    static QString texto(const std::optional<db::Money>& saldo);
};
