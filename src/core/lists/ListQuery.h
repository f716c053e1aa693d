#pragma once

#include <QString>
#include <QStringList>

// A list's statement held as its parts. The parts are written without their keywords, except the joins,
// which are written whole ("left join TBL_X X on (X.CODIGO = E.CH_X)"). text() writes them one clause a line
// (line breaks inside a part become blanks), so a part may be written over several lines.
struct ListQuery {
    QString select;    // column list
    QString from;      // table and alias
    QStringList joins; // each join whole
    QString where;     // the list's own condition, used while no filter runs
    QString orderBy;   // order list

    // The statement: "select ...", "from ...", the joins, "where ..." and "order by ...", a line each.
    QString text() const;

    // The parts of a statement text (the words select, from, join, where and order by found outside
    // parentheses and quotes, so a column list, a join or a condition may span lines). Throws
    // std::invalid_argument when the text is not "select ... from ...".
    static ListQuery parse(const QString& sql);

    // The SQL column of a field whose origin is "TABLE.COLUMN": an origin with an alias of one or two
    // characters (or no dot) is the column itself; otherwise the alias the statement gives TABLE, when
    // the statement selects alias.COLUMN, and COLUMN; otherwise as ListQueryRewriter::sqlColumn.
    QString sqlColumn(const QString& origin) const;

    // A part written on one line: its line breaks outside quotes become blanks.
    static QString oneLine(const QString& part);
};
