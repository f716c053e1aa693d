#pragma once

#include "Database.h"
#include "Query.h"
#include "Transaction.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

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

// One column of the rows a built statement selects (anything with `applyTo(db::Query&)` setting its text
// and parameters), in their order, NULL as empty.
template <class Built> QStringList builtRows(db::Database& database, const Built& built, const char* column) {
    db::Transaction t(&database);
    db::Query q(&database, &t);
    built.applyTo(q);
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next())
        out << q.FieldByName(column).AsString();
    return out;
}

// A sort key of a built statement and the values of `column` it gives in ascending order.
struct OrderCase {
    int key;
    const char* column;
    QStringList ascending;
};

// Runs `build(key, descending)` for each case both ways: ascending as given, descending reversed.
template <class Build>
void expectEachOrderBothWays(db::Database& database, Build build, std::initializer_list<OrderCase> cases) {
    for (const OrderCase& c : cases)
        for (bool descending : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "key " << c.key << (descending ? " descending" : " ascending"));
            QStringList expected = c.ascending;
            if (descending) std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(builtRows(database, build(c.key, descending), c.column), expected);
        }
}
