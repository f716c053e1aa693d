/*
 * Works out which left joins a row count can do without, by scanning the SQL text for names rather
 * than parsing it in full. countJoins collects the names used by the conditions and by each join,
 * lets countFree pick the joins tied to one row by a whole unique key, and drops those candidates
 * that nothing still kept mentions. A text that cannot be judged keeps its join, so the scanning
 * may be crude as long as it errs towards keeping. joinedTableKeys can back the lookup: it reads a
 * table's keys from the Firebird system tables and holds them in an object owned by the database.
 */
#include "ListCountJoins.h"

#include "Database.h"
#include "Query.h"

#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

// Only ASCII letters start a name, the same set the regular expressions below accept; an accented
// letter ends one.
bool startsName(QChar c) {
    return (c.isLetter() && c.unicode() < 128) || c == QLatin1Char('_');
}

bool inName(QChar c) {
    return startsName(c) || c.isDigit() || c == QLatin1Char('$');
}

// The names a text uses, in upper case: those written before a dot (tables and aliases) and those written
// without any dot (columns, functions, words of the language). Names after a dot are columns of a named table
// and left out. `doubt` when the text holds a quoted name or a comment.
struct Names {
    QSet<QString> qualifiers;
    QSet<QString> bare;
    bool doubt = false;
};

// Scans once from left to right; a branch leaves `i` on the last character it consumed, because
// the loop itself steps on. "A.X = B.Y and upper(Z) = 'k'" gives the qualifiers A and B and the
// bare names AND, UPPER and Z.
Names namesIn(const QString& text) {
    Names names;
    const qsizetype n = text.size();
    // Returns -1 or n when only blanks are left, so the bound is tested before the character is
    // read.
    auto skipBlanks = [&](qsizetype i, int step) {
        while (i >= 0 && i < n && text[i].isSpace())
            i += step;
        return i;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'')) {
            const qsizetype close = text.indexOf(c, i + 1);
            i = close < 0 ? n : close; // a doubled quote reads as two strings side by side
            continue;
        }
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('"') || (c == QLatin1Char('-') && next == QLatin1Char('-')) ||
            (c == QLatin1Char('/') && next == QLatin1Char('*'))) {
            // The sets are incomplete when the scan stops here, so callers test `doubt` before
            // they rely on them.
            names.doubt = true;
            return names;
        }
        if (c == QLatin1Char(':') || c.isDigit()) { // a parameter's name, a number
            // Swallowed whole, so that the A of ":A" is not taken for an alias and "1.5" passes as
            // one number.
            while (i + 1 < n && (inName(text[i + 1]) || (c.isDigit() && text[i + 1] == QLatin1Char('.'))))
                ++i;
            continue;
        }
        if (!startsName(c)) continue;
        qsizetype end = i;
        while (end < n && inName(text[end]))
            ++end;
        const QString name = text.mid(i, end - i).toUpper();
        // Blanks around the dot are skipped on both sides, so "A . X" reads like "A.X".
        const qsizetype before = skipBlanks(i - 1, -1);
        const qsizetype after = skipBlanks(end, 1);
        if (after < n && text[after] == QLatin1Char('.'))
            names.qualifiers.insert(name);
        else if (before < 0 || text[before] != QLatin1Char('.'))
            names.bare.insert(name);
        i = end - 1;
    }
    return names;
}

// The text without the parentheses around all of it.
QString unwrapped(QString text) {
    for (text = text.trimmed(); text.startsWith(QLatin1Char('('));
         text = text.mid(1, text.size() - 2).trimmed()) {
        int depth = 0;
        qsizetype close = -1;
        // Finds the partner of the first parenthesis. "((A))" loses both pairs, while "(A) and
        // (B)" stays as it is because the first pair closes before the end; an unclosed one leaves
        // -1 and stops too.
        for (qsizetype i = 0; i < text.size() && close < 0; ++i) {
            if (text[i] == QLatin1Char('(')) ++depth;
            if (text[i] == QLatin1Char(')') && --depth == 0) close = i;
        }
        if (close != text.size() - 1) break;
    }
    return text;
}

// The operands of the ANDs outside parentheses; one part when there is none.
QStringList andOperands(const QString& text) {
    QStringList parts;
    int depth = 0;
    qsizetype from = 0;
    // AND counts only as a whole word at depth 0, so BRAND is not cut. String literals are not
    // skipped: a piece that holds a quote fails the equality pattern in bindsColumns anyway, and
    // so do the halves of a BETWEEN.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')')) --depth;
        if (depth != 0 || (i > 0 && inName(text[i - 1])) ||
            text.mid(i, 3).compare("and", Qt::CaseInsensitive) ||
            (i + 3 < text.size() && inName(text[i + 3])))
            continue;
        parts << text.mid(from, i - from);
        from = i + 3;
    }
    return parts << text.mid(from);
}

// Adds to `bound` the columns of `alias` a condition sets equal to columns of other tables; false when the
// condition is anything but ANDed equalities of that kind.
bool bindsColumns(const QString& condition, const QString& alias, QSet<QString>& bound) {
    static const QRegularExpression equality(
        R"(^([A-Za-z_][A-Za-z0-9_$]*)\s*\.\s*([A-Za-z_][A-Za-z0-9_$]*)\s*=\s*([A-Za-z_][A-Za-z0-9_$]*)\s*\.\s*([A-Za-z_][A-Za-z0-9_$]*)$)");
    const QString c = unwrapped(condition);
    if (c.isEmpty()) return false;
    const QStringList parts = andOperands(c);
    if (parts.size() > 1) {
        // Each operand may have parentheses and ANDs of its own, hence the recursion. On false
        // `bound` may be partly filled, and countFree then discards it.
        for (const QString& p : parts)
            if (!bindsColumns(p, alias, bound)) return false;
        return true;
    }
    const QRegularExpressionMatch m = equality.match(c);
    if (!m.hasMatch()) return false;
    const bool left = m.captured(1).toUpper() == alias;
    const bool right = m.captured(3).toUpper() == alias;
    // Equal flags mean that both sides belong to the alias or neither does; such an equality ties
    // no column to another table.
    if (left == right) return false;
    // For the alias C, "C.ID = V.ID_C" adds ID, whichever side it stands on.
    bound.insert((left ? m.captured(2) : m.captured(4)).toUpper());
    return true;
}

struct Candidate {
    QString alias;
    QStringList columns;
};

// The alias and columns of a join that cannot change the count of rows; none when in doubt.
std::optional<Candidate> countFree(const QString& join, const JoinedTableLookup& lookup) {
    // The last group takes all the text after ON. A second join in the same text therefore lands
    // in the condition, fails the equality test and keeps the whole text.
    static const QRegularExpression leftJoin(
        R"(^left\s+(?:outer\s+)?join\s+([A-Za-z_][A-Za-z0-9_$]*)(?:\s+(?:as\s+)?([A-Za-z_][A-Za-z0-9_$]*))?\s+on\b(.*)$)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = leftJoin.match(join.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QString table = m.captured(1).toUpper();
    const QString alias = m.captured(2).isEmpty() ? table : m.captured(2).toUpper();
    // The pattern can take a keyword for the name when the join is oddly written; such a join is
    // not judged.
    if (alias == QLatin1String("ON") || alias == QLatin1String("AS")) return std::nullopt;
    QSet<QString> bound;
    if (namesIn(m.captured(3)).doubt || !bindsColumns(m.captured(3), alias, bound)) return std::nullopt;
    const JoinedTableKeys keys = lookup(table);
    for (const QStringList& key : keys.uniqueKeys) {
        // A key with columns K1 and K2 needs both bound, since K1 alone may match several rows.
        // Nulls in a unique constraint do no harm, as "=" never matches them.
        const bool all = !key.isEmpty() && std::all_of(key.cbegin(), key.cend(), [&](const QString& column) {
            return bound.contains(column.toUpper());
        });
        if (all) return Candidate{alias, keys.columns};
    }
    return std::nullopt;
}

bool usesJoin(const Names& n, const Candidate& c) {
    // The alias counts even without a dot after it, and an unqualified column counts even if
    // another table has one of the same name: both keep the join.
    if (n.doubt || n.qualifiers.contains(c.alias) || n.bare.contains(c.alias)) return true;
    return std::any_of(c.columns.cbegin(), c.columns.cend(),
                       [&](const QString& column) { return n.bare.contains(column.toUpper()); });
}

// The keys and columns read for one attachment, kept on its database.
class TableKeysCache : public QObject {
public:
    using QObject::QObject;
    // Compared with the database's current handle to notice a new connection.
    Firebird::IAttachment* attachment = nullptr;
    QHash<QString, JoinedTableKeys> tables;
};

constexpr const char* kCacheName = "velk_list_count_keys";

JoinedTableKeys readTableKeys(db::Query& query, const QString& table) {
    JoinedTableKeys keys;
    // A query of its own, so the caller's statement and position stay untouched.
    db::Query meta(query.database(), query.transaction());
    meta.setSQL("select trim(C.RDB$CONSTRAINT_NAME), trim(S.RDB$FIELD_NAME) "
                "from RDB$RELATION_CONSTRAINTS C "
                "join RDB$INDEX_SEGMENTS S on (S.RDB$INDEX_NAME = C.RDB$INDEX_NAME) "
                "where C.RDB$RELATION_NAME = :TABELA and C.RDB$CONSTRAINT_TYPE in "
                "('PRIMARY KEY', 'UNIQUE') "
                "order by 1, S.RDB$FIELD_POSITION");
    meta.ParamByName("TABELA").setValue(table);
    meta.Open();
    QString constraint;
    for (; !meta.Eof(); meta.Next()) {
        // The rows arrive grouped by constraint, and a change of name starts a new key: (P, A),
        // (P, B), (U, C) give {A, B} and {C}. The isEmpty test makes sure last() has a list to add
        // to.
        if (keys.uniqueKeys.isEmpty() || meta.Fields(0).AsString() != constraint)
            keys.uniqueKeys.append(QStringList());
        constraint = meta.Fields(0).AsString();
        keys.uniqueKeys.last() << meta.Fields(1).AsString();
    }
    meta.Close();
    meta.setSQL("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where "
                "RDB$RELATION_NAME = :TABELA");
    meta.ParamByName("TABELA").setValue(table);
    meta.Open();
    for (; !meta.Eof(); meta.Next())
        keys.columns << meta.Fields(0).AsString();
    meta.Close();
    return keys;
}

} // namespace

QStringList countJoins(const QStringList& joins, const QString& conditions, const JoinedTableLookup& lookup) {
    const Names used = namesIn(conditions);
    if (used.doubt) return joins;
    QList<Names> joinNames;
    QList<std::optional<Candidate>> candidates;
    for (const QString& j : joins) {
        joinNames << namesIn(j);
        if (joinNames.last().doubt) return joins;
        candidates << countFree(j, lookup);
    }
    QList<bool> kept(joins.size(), true);
    for (bool changed = true; changed;) {
        changed = false;
        // Goes backwards because a join usually leans on earlier ones: with B joined to the list
        // and C joined to B, dropping C first frees B in the same pass. Other orders are caught by
        // repeating until nothing changes.
        for (qsizetype i = joins.size() - 1; i >= 0; --i) {
            if (!kept[i] || !candidates[i] || usesJoin(used, *candidates[i])) continue;
            bool needed = false;
            // A join names its own alias, so it is left out of the test; joins already dropped no
            // longer hold others.
            for (qsizetype k = 0; k < joins.size() && !needed; ++k)
                needed = k != i && kept[k] && usesJoin(joinNames[k], *candidates[i]);
            if (needed) continue;
            kept[i] = false;
            changed = true;
        }
    }
    QStringList out;
    for (qsizetype i = 0; i < joins.size(); ++i)
        if (kept[i]) out << joins[i];
    return out;
}

JoinedTableKeys joinedTableKeys(db::Query& query, const QString& table) {
    db::Database* database = query.database();
    if (!database) return {};
    // Only this function makes an object of that name.
    auto* cache =
        static_cast<TableKeysCache*>(database->findChild<QObject*>(kCacheName, Qt::FindDirectChildrenOnly));
    if (!cache) {
        // The database is the parent and deletes the cache with itself.
        cache = new TableKeysCache(database);
        cache->setObjectName(kCacheName);
    }
    // Keys are read once per attachment, so a constraint changed meanwhile shows up after a
    // reconnection.
    if (cache->attachment != database->handle()) {
        cache->tables.clear();
        cache->attachment = database->handle();
    }
    const auto found = cache->tables.constFind(table);
    if (found != cache->tables.cend()) return *found;
    JoinedTableKeys keys;
    try {
        keys = readTableKeys(query, table);
    } catch (const std::exception&) {
        // A failure is not stored, so the next call tries again; the empty answer for a view, in
        // contrast, is kept.
        return {}; // unread, every join stays
    }
    cache->tables.insert(table, keys);
    return keys;
}
