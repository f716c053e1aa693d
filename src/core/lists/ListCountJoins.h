#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Query;
}

// What the count of a list needs to know of a table it joins: the column sets of its primary key and of each
// unique constraint, and all its columns (names in upper case). Empty for a view, a procedure or a table the
// database does not have.
struct JoinedTableKeys {
    QList<QStringList> uniqueKeys;
    QStringList columns;
};

using JoinedTableLookup = std::function<JoinedTableKeys(const QString& table)>;

// The joins a count of the list's rows needs. A join "left [outer] join T [as] A on C" whose C is only ANDed
// equalities "A.X = B.Y" (B another table) binding every column of a primary key or unique constraint of T
// adds at most one row to each row and cannot change the count: it goes when neither `conditions` (the
// counted column and the WHERE lines) nor any join kept names A or a column of T without qualifier. Every
// other join stays; all stay when a text holds a quoted name or a comment.
QStringList countJoins(const QStringList& joins, const QString& conditions, const JoinedTableLookup& lookup);

// The keys and columns of `table` in the database of `query`, read through its transaction once per
// attachment and table.
JoinedTableKeys joinedTableKeys(db::Query& query, const QString& table);
