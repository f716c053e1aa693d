#pragma once

#include "Database.h"
#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"

// A statement of another workstation, on an attachment of its own to `connection`, committed at once. It
// waits for no row another transaction holds: such a row fails it with the database's conflict.
inline void otherWorkstationExec(const QString& connection, const QString& sql) {
    db::Database d;
    d.Open(TModulo::connectParams(connection));
    {
        db::Transaction t(&d);
        t.setLockTimeout(0);
        t.setProgramOwn(true); // another program's, not a window's of this one
        db::Query q(&d, &t);
        q.setSQL(sql);
        q.ExecSQL();
        t.Commit();
    }
    d.Close();
}
