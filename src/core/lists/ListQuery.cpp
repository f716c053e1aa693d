/*
 * Splits a select statement into its clauses and writes it back with one clause a line. Parsing
 * first collects the words outside parentheses, quotes and comments, then marks where each clause
 * starts, and finally cuts the original text between those marks. Writing flattens each part to
 * one line, which the line-based rewriting in ListQueryRewriter depends on. Statements with
 * grouping, unions or a plan are refused rather than split wrongly. Finding a field's SQL column
 * uses the same flattened parts and leaves the search to ListQueryRewriter.
 */
#include "ListQuery.h"

#include "ListQueryRewriter.h"

#include <QList>

#include <stdexcept>

namespace {

bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Only the text is lowered, for comparing. The offsets point into the original statement, with end
// just past the last character, so the cut parts keep their case. In "select a from T" the word
// from has begin 9 and end 13.
struct Word {
    QString text; // lower case
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The words of a statement outside parentheses, quotes and comments.
QList<Word> topLevelWords(const QString& sql) {
    QList<Word> words;
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = sql.indexOf(c, i + 1);
            // Jumps to the closing quote, or to the end of the text when there is none. A doubled
            // quote, as in 'd''agua', reads as two literals side by side, which skips the same
            // characters.
            i = close < 0 ? sql.size() : close;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? sql.size() : eol;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            // Stops on the closing slash; the loop's own step then moves past it.
            i = close < 0 ? sql.size() : close + 1;
            continue;
        }
        if (c == QLatin1Char('(')) {
            // Words at a depth other than 0 are not recorded, so the from and where of a subselect
            // in the column list do not split the outer statement.
            ++depth;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            continue;
        }
        if (!isIdentifierChar(c) || (i > 0 && isIdentifierChar(sql[i - 1]))) continue;
        qsizetype end = i;
        while (end < sql.size() && isIdentifierChar(sql[end]))
            ++end;
        if (depth == 0) words.append({sql.mid(i, end - i).toLower(), i, end});
        // The loop adds one, so the scan goes on at the first character after the word.
        i = end - 1;
    }
    return words;
}

// The words that may stand before "join" and belong to its clause.
bool isJoinWord(const QString& w) {
    static const QStringList joinWords = {"inner", "left", "right", "full", "outer", "cross", "natural"};
    return joinWords.contains(w);
}

QString trimmedPart(const QString& sql, qsizetype begin, qsizetype end) {
    return sql.mid(begin, end - begin).trimmed();
}

} // namespace

QString ListQuery::oneLine(const QString& part) {
    QString out;
    out.reserve(part.size());
    // Null outside a literal, otherwise the quote character that will end it. Inside a literal
    // everything is copied as it is, line breaks included, because changing them would change the
    // value.
    QChar quote;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) quote = c;
        // A comment ends at its line's end, which is about to go.
        if (c == QLatin1Char('-') && i + 1 < part.size() && part[i + 1] == QLatin1Char('-')) {
            // Drops the comment but stops before the line break, which the next turn makes into a
            // blank. Joining the lines with the comment kept would comment out the rest of the
            // clause.
            while (i + 1 < part.size() && part[i + 1] != QLatin1Char('\n') &&
                   part[i + 1] != QLatin1Char('\r'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Blanks before the break and indentation after it shrink to a single blank: "A,  "
            // followed by "   B" on the next line becomes "A, B".
            while (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char('\t')))
                out.chop(1);
            while (i + 1 < part.size() && part[i + 1].isSpace())
                ++i;
            // A break before any text adds nothing.
            if (!out.isEmpty()) out += QLatin1Char(' ');
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

// The select and from lines are written in any case; a blank where or order by is left out, since
// its keyword alone would not be valid SQL.
QString ListQuery::text() const {
    QStringList lines;
    lines << "select " + oneLine(select) << "from " + oneLine(from);
    for (const QString& j : joins)
        lines << oneLine(j);
    if (!where.trimmed().isEmpty()) lines << "where " + oneLine(where);
    if (!orderBy.trimmed().isEmpty()) lines << "order by " + oneLine(orderBy);
    return lines.join(QLatin1Char('\n'));
}

ListQuery ListQuery::parse(const QString& sql) {
    const QList<Word> words = topLevelWords(sql);
    // Only blanks may stand before select. A leading comment or parenthesis is refused as well.
    if (words.isEmpty() || words.first().text != QLatin1String("select") ||
        !sql.left(words.first().begin).trimmed().isEmpty())
        throw std::invalid_argument("list query does not begin with select");

    // Clause starts: from, each join (with the words before "join" that make its kind), where, order by.
    enum class Clause { From, Join, Where, Order };
    // A join is cut from begin, because its kind is part of it; the other clauses are cut from
    // body, without their keyword.
    struct Start {
        Clause clause;
        qsizetype begin; // where the clause's text (its keyword included) begins
        qsizetype body;  // where the text after its keyword begins
    };
    QList<Start> starts;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const Word& w = words[i];
        // Only the first from counts. The other clauses need a start before them, so the first
        // entry of starts is the from clause.
        if (w.text == QLatin1String("from") && starts.isEmpty()) {
            starts.append({Clause::From, w.begin, w.end});
        } else if (w.text == QLatin1String("join") && !starts.isEmpty()) {
            // Walks back over the words that make the join's kind. In "from T E left outer join X"
            // the clause begins at left, which also ends the from part as "T E". The bound keeps
            // the walk from reaching the opening select.
            qsizetype first = i;
            while (first - 1 > 0 && isJoinWord(words[first - 1].text))
                --first;
            starts.append({Clause::Join, words[first].begin, w.end});
        } else if (w.text == QLatin1String("where") && !starts.isEmpty()) {
            starts.append({Clause::Where, w.begin, w.end});
        } else if (w.text == QLatin1String("order") && i + 1 < words.size() &&
                   words[i + 1].text == QLatin1String("by") && !starts.isEmpty()) {
            starts.append({Clause::Order, w.begin, words[i + 1].end});
            // Steps over "by", which is already part of this clause.
            ++i;
        } else if (w.text == QLatin1String("group") || w.text == QLatin1String("having") ||
                   w.text == QLatin1String("union") || w.text == QLatin1String("plan")) {
            // The parts have no place for these clauses; they would end up inside the where or
            // from text and be lost or misplaced when a filter is set.
            throw std::invalid_argument("list query with a clause the list cannot rewrite");
        }
    }
    if (starts.isEmpty()) throw std::invalid_argument("list query without from");

    ListQuery q;
    q.select = trimmedPart(sql, words.first().end, starts.first().begin);
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const Start& s = starts[i];
        // Each clause runs up to the start of the next one, and the last to the end of the text,
        // so the order of starts must be that of the statement.
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1].begin : sql.size();
        switch (s.clause) {
        case Clause::From:
            q.from = trimmedPart(sql, s.body, end);
            break;
        case Clause::Join:
            q.joins << trimmedPart(sql, s.begin, end);
            break;
        case Clause::Where:
            // The parts are written back in a fixed order, so a statement in another order is
            // refused instead of being rearranged.
            if (!q.orderBy.isEmpty()) throw std::invalid_argument("list query with where after order by");
            q.where = trimmedPart(sql, s.body, end);
            break;
        case Clause::Order:
            q.orderBy = trimmedPart(sql, s.body, end);
            break;
        }
    }
    if (q.select.isEmpty() || q.from.isEmpty()) throw std::invalid_argument("list query without columns");
    return q;
}

// Tries first with tables and column list apart, so that a column named only in a join condition
// does not count as selected. If that finds nothing, the whole statement is searched. The tables
// are given their "from " again because the search looks for a table name after from or join.
QString ListQuery::sqlColumn(const QString& origin) const {
    QString tables = oneLine(from);
    for (const QString& j : joins)
        tables += "\n" + oneLine(j);
    const QString aliased = ListQueryRewriter::aliasedColumn(origin, "from " + tables, oneLine(select));
    return aliased.isEmpty() ? ListQueryRewriter::sqlColumn(origin, text()) : aliased;
}
