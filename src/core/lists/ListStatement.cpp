/*
 * Turns the parts of a list's query into its SELECT text and into the matching count. Both take
 * their FROM, joins and conditions from the same helpers, so the total is counted under the
 * conditions the list is run with. A filter run takes the place of the query's own WHERE, and a
 * chosen order column takes the place of its ORDER BY. count() then runs the counting text with
 * the parameter values already set on the list's query.
 */
#include "ListStatement.h"

#include "Query.h"

QStringList ListStatement::fromLines(const QStringList& joins) const {
    QStringList lines;
    lines << "from " + ListQuery::oneLine(query.from);
    for (const QString& j : joins)
        lines << ListQuery::oneLine(j);
    return lines << conditionLines();
}

// A filter that is set but blank in all its parts gives no WHERE at all; the list's own condition
// comes back only when filter is unset.
QStringList ListStatement::conditionLines() const {
    if (filter) return whereLines(*filter);
    if (query.where.trimmed().isEmpty()) return {};
    return {"where " + ListQuery::oneLine(query.where)};
}

// With fixed "A=1", field "B=2" and general "C=3" the lines are "where A=1 and ( B=2 )" and " and
// (C=3)"; with the general text alone, "where (C=3 )". The brackets keep an OR inside the added
// part from reaching past it. whereAdded records whether the general text continues a clause or
// has to open one.
QStringList ListStatement::whereLines(const Filter& filter) {
    QStringList lines;
    const QString f = filter.fixed.trimmed();
    const QString k = filter.field.trimmed();
    bool whereAdded = true;
    if (!f.isEmpty() && !k.isEmpty())
        lines << "where " + f + " and ( " + k + " )";
    else if (!f.isEmpty())
        lines << "where " + f;
    else if (!k.isEmpty())
        lines << "where " + k + " ";
    else
        whereAdded = false;
    if (!filter.general.trimmed().isEmpty())
        lines << (whereAdded ? " and (" + filter.general + ")" : "where (" + filter.general + " )");
    return lines;
}

namespace {

// Compares the query parts that text() writes out; one left out here would let a stale text be
// returned.
bool sameParts(const ListQuery& a, const ListQuery& b) {
    return a.select == b.select && a.from == b.from && a.joins == b.joins && a.where == b.where &&
           a.orderBy == b.orderBy;
}

// Every member of the statement: a member added to it goes here too.
bool sameStatement(const ListStatement& a, const ListStatement& b) {
    return a.paged == b.paged && a.filter == b.filter && a.orderColumn == b.orderColumn &&
           a.descending == b.descending && sameParts(a.query, b.query);
}

} // namespace

QString ListStatement::text() const {
    // A page move runs the statement of the run before it again, only its paging parameters changed: the
    // text last assembled is kept for it.
    thread_local ListStatement lastAssembled;
    thread_local QString lastText;
    // The kept text is shared by all statements on this thread and matched by content, so two
    // lists running in turn replace each other's. The empty check covers the first call, when a
    // blank statement would equal the default one.
    if (!lastText.isEmpty() && sameStatement(*this, lastAssembled)) return lastText;
    const QString columns = ListQuery::oneLine(query.select);
    QStringList lines;
    lines << (paged ? QLatin1String(PagingPrefix) + " " + columns : "select " + columns);
    lines << fromLines(query.joins);
    if (!orderColumn.isEmpty())
        lines << "ORDER BY " + orderColumn + (descending ? " desc" : " asc");
    else if (!query.orderBy.trimmed().isEmpty())
        lines << "order by " + ListQuery::oneLine(query.orderBy);
    lastText = lines.join(QLatin1Char('\n'));
    lastAssembled = *this;
    return lastText;
}

QString ListStatement::countText(const QString& column) const {
    return countText(column, nullptr);
}

QString ListStatement::countText(const QString& column, const JoinedTableLookup& tables) const {
    // COUNT of a column skips its NULLs, while "*" counts every row.
    const QString counted = column.trimmed().isEmpty() ? QStringLiteral("*") : column;
    // The counted column and the conditions are passed along because a join they refer to has to
    // stay. Without a lookup all joins are kept.
    const QStringList joins =
        tables ? countJoins(query.joins, counted + "\n" + conditionLines().join(QLatin1Char('\n')), tables)
               : query.joins;
    QStringList lines;
    lines << "SELECT COUNT(" + counted + ") as conta_qtd ";
    lines << fromLines(joins);
    return lines.join(QLatin1Char('\n'));
}

int ListStatement::count(db::Query& counter, db::Query& list, const QString& column) const {
    counter.Close();
    // The table lookups go through counter while the text is being built, before setSQL hands it
    // the finished statement.
    counter.setSQL(
        countText(column, [&counter](const QString& table) { return joinedTableKeys(counter, table); }));
    // Parameters the list lacks are left unset; its paging parameters are not asked for, since the
    // count has no paging prefix.
    for (const QString& name : counter.ParamNames())
        if (list.HasParam(name)) counter.ParamByName(name).setValue(list.ParamByName(name).Value());
    counter.Open();
    const int total = counter.IsEmpty() ? 0 : counter.Fields(0).AsInteger();
    counter.Close();
    return total;
}
