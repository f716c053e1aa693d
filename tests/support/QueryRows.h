#pragma once

#include "Database.h"
#include "Query.h"
#include "Transaction.h"

#include <QStringList>

// Rows of a query on a fresh transaction, columns joined by "|", NULL as empty.
inline QStringList queryRows(db::Database& database, const QString& sql) {
    db::Transaction t(&database);
    db::Query q(&database, &t);
    q.setSQL(sql);
    q.Open();
    QStringList out;
    while (!q.Eof()) {
        QStringList cols;
        for (int i = 0; i < q.FieldCount(); ++i)
            cols << q.Fields(i).AsString();
        out << cols.join('|');
        q.Next();
    }
    return out;
}
