#pragma once

#include "ListCountJoins.h"
#include "ListQuery.h"
#include "ListQueryRewriter.h"

#include <optional>

namespace db {
class Query;
}

// The statement a list runs, assembled afresh from its parts for every run (never by editing an earlier
// statement's text): the paging prefix, the WHERE clause of the last filter run and the order chosen last.
// Holds no widgets; the list window keeps one and opens qryPrincipal with its text.
class ListStatement {
public:
    static constexpr const char* PagingPrefix = ListQueryRewriter::PagingPrefix;

    // The conditions of a filter run: the fixed condition (Filtro_Fixo), the field condition and the
    // general filter (Texto_Filtro_Geral).
    struct Filter {
        QString fixed;
        QString field;
        QString general;
        bool operator==(const Filter&) const = default;
    };

    // The WHERE clause of a filter run, as lines: "where F and ( K )", "where F" or "where K ", then
    // " and (G)" or "where (G )"; none when the filter has no condition.
    static QStringList whereLines(const Filter& filter);

    ListQuery query;
    bool paged = false;
    // The conditions of the last filter run; unset, the list's own condition.
    std::optional<Filter> filter;
    // The order chosen by a column title; empty, the list's own order.
    QString orderColumn;
    bool descending = false;

    // The statement: "SELECT first :sqtd_linhas skip :sprox_linhas " when paged, the columns, the FROM
    // clause and joins, the WHERE clause ("where F and ( K )", "where F", "where K ", then " and (G)" or
    // "where (G )" on a line of its own) and the ORDER BY line.
    QString text() const;
    // The counting statement: "SELECT COUNT(column) as conta_qtd ", the FROM clause, the joins and the
    // WHERE clause.
    QString countText(const QString& column) const;
    // The same without the joins that cannot change the count (countJoins, the tables read by `tables`).
    QString countText(const QString& column, const JoinedTableLookup& tables) const;

    // Runs the counting statement, without the joins it does not need, on `counter` with the parameters
    // of `list` it shares; the count.
    int count(db::Query& counter, db::Query& list, const QString& column) const;

private:
    QStringList fromLines(const QStringList& joins) const;
    QStringList conditionLines() const;
};
