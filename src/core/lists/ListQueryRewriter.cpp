/*
 * Rewrites list statements line by line, without parsing them, to page them, count their rows or
 * change their condition and order. It expects each keyword on the same line as the start of its
 * clause, the form ListQuery::text() writes. Each rewrite takes a statement and returns a new one,
 * keeping nothing between calls. The rest checks filter values, turns them into a condition for
 * newWhere and finds the SQL column behind a field's origin.
 */
#include "ListQueryRewriter.h"

#include "GeralU.h"
#include "ListStatement.h"
#include "RotinasU.h"

#include <QRegularExpression>

namespace {

// A plain substring test that ignores case. Where the word ends in a blank, the blank must be
// there too: a line holding just "from" does not match "FROM ".
bool has(const QString& line, const char* word) {
    return line.contains(QLatin1String(word), Qt::CaseInsensitive);
}

// Joins of any kind keep their line ("INNER JOIN", "LEFT JOIN ", "LEFT OUTER JOIN ", ...).
bool isClauseLine(const QString& line) {
    return has(line, "SELECT ") || has(line, "FROM ") || has(line, "INNER JOIN") || has(line, "JOIN ");
}

bool isIdentifierCharListQueryRewriter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

QString joined(const QStringList& lines) {
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QStringList ListQueryRewriter::lines(const QString& sql) {
    // The pair comes first so that it counts as one break. Blank lines are dropped, which lets the
    // callers take the first line as the select and the last as a possible order by.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList out;
    for (const QString& line : sql.split(breaks))
        if (!line.trimmed().isEmpty()) out << line;
    return out;
}

bool ListQueryRewriter::beginsWithSelect(const QString& sql) {
    return sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
}

QString ListQueryRewriter::paged(const QString& sql) {
    if (!beginsWithSelect(sql)) throw std::invalid_argument("list query does not begin with select");
    // Leading blanks go first so that cutting six characters removes exactly the word select,
    // which the prefix has to supply again. "  select A from T" becomes the prefix followed by " A
    // from T".
    const QString text = sql.mid(sql.indexOf(QRegularExpression(QStringLiteral("\\S"))));
    return QLatin1String(PagingPrefix) + text.mid(6);
}

bool ListQueryRewriter::hasControlCharacter(const QString& text) {
    // Tabs, carriage returns and line feeds are control characters; the two Unicode separators
    // belong to other categories and are named for that reason. A break inside a filter value
    // would split a line that the rewriting treats as whole.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    return false;
}

QString ListQueryRewriter::tooLongMessage(const QString& text) {
    // A text of exactly the limit is accepted, and the empty result means there is no complaint.
    if (text.size() <= MaxFilterText) return {};
    return QString("O valor do filtro pode ter no máximo %1 caracteres!").arg(MaxFilterText);
}

// Looks at the characters only, so an empty text or "1-2" passes. It is no proof that the text is
// a number; fieldCondition converts whole numbers itself.
bool ListQueryRewriter::fitsNumericColumn(const QString& text) {
    for (const QChar c : text)
        if (!c.isDigit() && !QStringLiteral(" +-.,*").contains(c)) return false;
    return true;
}

QString ListQueryRewriter::notANumberMessage(const QString& label) {
    return "O campo (" + label + ") é numérico: informe apenas números!";
}

// No value means there is nothing to filter by, which differs from the empty string that kind All
// returns: a valid choice that adds no condition. Bad input raises FilterValueError with the
// message for the user.
std::optional<QString> ListQueryRewriter::fieldCondition(int kind, const QString& column, const QString& text,
                                                         const QDate& start, const QDate& end) {
    // Checked before any trimming, so a line break at the end of a number is refused too.
    if ((kind == Text || kind == WholeNumber) && hasControlCharacter(text))
        throw FilterValueError(
            QStringLiteral("O valor do filtro não pode conter quebras de linha, tabulações "
                           "ou outros caracteres de controle!"));
    if (kind == Text || kind == WholeNumber)
        if (const QString tooLong = tooLongMessage(text); !tooLong.isEmpty()) throw FilterValueError(tooLong);
    switch (kind) {
    case Text:
        // The text is not trimmed here, so a single blank is a search of its own, whereas
        // WholeNumber treats it as empty.
        if (text.isEmpty()) return std::nullopt;
        return column + " Like " + Monta_Like(text);
    case WholeNumber: {
        const QString t = text.trimmed();
        if (t.isEmpty()) return std::nullopt;
        bool ok = false;
        // "1.5", "12a" and values beyond 64 bits fail. The condition is written from the converted
        // number and not from the typed text, so " 007 " gives "= 7".
        const qlonglong value = t.toLongLong(&ok);
        if (!ok) throw FilterValueError("O valor \"" + t + "\" não é um número inteiro válido!");
        return column + " = " + QString::number(value);
    }
    case Date: {
        const bool hasStart = start.isValid();
        const bool hasEnd = end.isValid();
        if (!hasStart && !hasEnd) return std::nullopt;
        // One date alone bounds the range on its side only.
        if (hasStart && !hasEnd) return column + " >= '" + Data_SQL(start) + "'";
        if (!hasStart) return column + " <= '" + Data_SQL(end) + "'";
        // Both ends are included, and the two dates are not compared: a start after the end gives
        // a condition that no row meets.
        return column + " >= '" + Data_SQL(start) + "' and " + column + " <= '" + Data_SQL(end) + "'";
    }
    case All:
        return QString();
    default:
        return std::nullopt;
    }
}

QString ListQueryRewriter::newWhere(const QString& sql, const QString& fixedCondition,
                                    const QString& fieldCondition, const QString& generalFilter) {
    QStringList ls = lines(sql);
    // The ORDER BY line goes back last once the condition is rewritten.
    const QString orderBy = !ls.isEmpty() && has(ls.last(), "ORDER ") ? ls.last() : QString();

    bool fromReached = false;
    // Goes from the end up, so a removal does not shift the lines still to be visited. With
    // select, from, join, "where A", "and B" and "order by C", it removes the last three and stops
    // at the where. The new condition then follows the join, and the saved order by comes last.
    for (int i = int(ls.size()) - 1; i >= 0; --i) {
        const QString& line = ls[i];
        if (has(line, "WHERE ")) {
            // The line is a reference into the list and must not be used after its removal.
            ls.removeAt(i);
            break;
        }
        if (has(line, "FROM ")) fromReached = true;
        // Lines below the from that begin no clause are the rest of an old condition or order.
        // From the from line upwards everything stays, so a column list over several lines
        // survives when there is no where.
        if (!fromReached && !isClauseLine(line)) ls.removeAt(i);
    }

    ls << ListStatement::whereLines({fixedCondition, fieldCondition, generalFilter});

    if (!orderBy.isEmpty()) ls << orderBy;
    return joined(ls);
}

// The first line is dropped whole, so the column list must fit on it. The condition stays, and the
// count covers the same rows as the list: "select A", "from T", "order by A" becomes a count over
// "from T".
QString ListQueryRewriter::countStatement(const QString& sql, const QString& column) {
    QStringList ls = lines(sql);
    if (!ls.isEmpty()) ls.removeFirst();
    if (!ls.isEmpty() && has(ls.last(), "ORDER ")) ls.removeLast();
    // With a column name SQL counts only the rows where it is not null; a blank name counts all
    // rows.
    ls.prepend("SELECT COUNT(" + (column.trimmed().isEmpty() ? QStringLiteral("*") : column) +
               ") as conta_qtd ");
    return joined(ls);
}

// Removes one line at most, the last that holds an order by, so the old order list must stand on a
// single line. The new one goes to the end, after any condition.
QString ListQueryRewriter::newOrderBy(const QString& sql, const QString& column, bool descending) {
    QStringList ls = lines(sql);
    for (int i = int(ls.size()) - 1; i >= 0; --i)
        if (has(ls[i], "ORDER BY")) {
            ls.removeAt(i);
            break;
        }
    ls << "ORDER BY " + column + (descending ? " desc" : " asc");
    return joined(ls);
}

// Finds the name under which the statement reaches the origin's table, and accepts it only if the
// column list selects the column through it. An empty result means not found, and the callers then
// try another way.
QString ListQueryRewriter::aliasedColumn(const QString& origin, const QString& tables,
                                         const QString& columns) {
    const int dot = int(origin.indexOf(QLatin1Char('.')));
    // Covers an origin without a dot (-1) and an alias of one or two characters. "E.NOME" stops
    // here, while "TBL_E.NOME", with its dot at 5, goes on.
    if (dot <= 2) return {};
    const QString table = origin.left(dot);
    const QString column = origin.mid(dot + 1);
    if (column.isEmpty() || !Nome_SQL_Valido(table) || !Nome_SQL_Valido(column)) return {};
    // After a table without an alias the pattern captures the next word, as in "from T where".
    // These words are keywords, so the table's own name is used instead.
    static const QStringList notAliases = {"on",   "where", "inner", "left",  "right",  "full",
                                           "join", "order", "cross", "outer", "natural"};
    // The lookahead keeps T from matching the start of T_ITEM. The alias is optional, and so is
    // "as" before it.
    const QRegularExpression named("\\b(?:from|join)\\s+" + QRegularExpression::escape(table) +
                                       "(?![A-Za-z0-9_$])(?:\\s+(?:as\\s+)?([A-Za-z_][A-Za-z0-9_$]*))?",
                                   QRegularExpression::CaseInsensitiveOption);
    // A table may be joined more than once under different aliases; the first one through which
    // the column is selected wins.
    for (auto it = named.globalMatch(tables); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString alias = m.captured(1);
        if (alias.isEmpty() || notAliases.contains(alias.toLower())) alias = table;
        // The characters barred on both sides keep alias E from matching in "XE.NOME" and column
        // NOME from matching in "E.NOME_2". Blanks around the dot are allowed.
        const QRegularExpression selected("(?<![A-Za-z0-9_$.])" + QRegularExpression::escape(alias) +
                                              "\\s*\\.\\s*" + QRegularExpression::escape(column) +
                                              "(?![A-Za-z0-9_$])",
                                          QRegularExpression::CaseInsensitiveOption);
        if (selected.match(columns).hasMatch()) return alias + "." + column;
        // "alias.*" selects every column of the table, this one too.
        const QRegularExpression every("(?<![A-Za-z0-9_$.])" + QRegularExpression::escape(alias) +
                                           "\\s*\\.\\s*\\*",
                                       QRegularExpression::CaseInsensitiveOption);
        if (every.match(columns).hasMatch()) return alias + "." + column;
    }
    return {};
}

// Unlike aliasedColumn it gives a result in every case: the origin itself, a qualified name or, at
// worst, the bare column.
QString ListQueryRewriter::sqlColumn(const QString& origin, const QString& sql) {
    const int dot = int(origin.indexOf(QLatin1Char('.')));
    if (dot <= 2) return origin;
    const QString column = origin.mid(dot + 1);
    if (column.isEmpty()) return origin;
    // The whole statement serves as both tables and columns, so a mention in a condition also
    // counts as selected here.
    const QString aliased = aliasedColumn(origin, sql, sql);
    if (!aliased.isEmpty()) return aliased;
    // The first occurrence of the column as a whole name.
    for (qsizetype pos = sql.indexOf(column, 0, Qt::CaseInsensitive); pos >= 0;
         pos = sql.indexOf(column, pos + 1, Qt::CaseInsensitive)) {
        const qsizetype after = pos + column.size();
        // Part of a longer name, such as NOME in NOME_2; the search goes on one character further.
        if (after < sql.size() && isIdentifierCharListQueryRewriter(sql[after])) continue;
        if (pos > 0 && isIdentifierCharListQueryRewriter(sql[pos - 1])) continue;
        // The first whole occurrence decides. Without a dot before it the statement uses the
        // column unqualified, and so does the result.
        if (pos == 0 || sql[pos - 1] != QLatin1Char('.')) return column;
        qsizetype begin = pos - 1;
        // Walks back from the dot to the blank, comma or parenthesis before the qualifier. For
        // "(E.NOME" it stops after the parenthesis and the result is "E.NOME", with the qualifier
        // as the statement spells it and the column as the origin does.
        while (begin > 0 && !QStringLiteral(" ,(\t\r\n").contains(sql[begin - 1]))
            --begin;
        return sql.mid(begin, pos - 1 - begin) + "." + column;
    }
    // The statement never names the column, as can happen with "select *".
    return column;
}
