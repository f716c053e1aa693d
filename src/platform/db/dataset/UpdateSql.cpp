/*
 * Builds the texts a Query uses to update, insert, delete, re-read and look up one row. A
 * statement written out by the caller wins over one generated from the table and its keys, though
 * a written-out update is still cut down to the changed fields. A generated update also compares
 * the changed columns with the values read, where their type allows it. An empty text from the
 * update, refresh or exists builder means there is nothing to run, while an insert or delete
 * without a table or text throws.
 */
#include "UpdateSql.h"

#include "DbError.h"
#include "Query.h"

#include <QRegularExpression>

namespace db {

namespace {

// Splits at commas outside parentheses and quotes.
QStringList splitTopLevel(const QString& text) {
    QStringList parts;
    int depth = 0;
    // A null QChar means outside quotes. A doubled quote inside a literal closes it and opens it
    // again at once, so 'a'',b' stays in one piece.
    QChar quote;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == ',' && depth == 0) {
            parts << text.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << text.mid(start);
    return parts;
}

// The condition that a column still holds the value read into the parameter; empty for a type that
// cannot be compared. Times come back truncated to the millisecond while the database keeps tenths of
// one: the stored time is the one read or up to 0.9 ms after it (a difference of TIMEs is exact seconds).
QString unchangedSince(const QString& column, const QString& param, FieldType t) {
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Double:
    case FieldType::Date:
    case FieldType::Char:
    case FieldType::VarChar:
    case FieldType::Octets:
    case FieldType::Boolean:
    case FieldType::TextBlob:
    case FieldType::BinaryBlob:
        // Two NULLs count as equal here; with a plain = the comparison would be unknown and the
        // update would miss the row.
        return column + " IS NOT DISTINCT FROM :" + param;
    // With 10:15:30.123 read, a stored 10:15:30.1234 differs by 0.0004 and passes, while
    // 10:15:30.124 differs by 0.001 and does not. The outer parentheses hold the OR together when
    // the guards are joined with AND.
    case FieldType::Time: {
        const QString old = "CAST(:" + param + " AS TIME)";
        return "(" + column + " IS NULL AND " + old + " IS NULL OR " + column + " - " + old +
               " BETWEEN 0 AND 0.0009)";
    }
    // Date and time are compared apart because the difference of two TIMESTAMPs counts in days,
    // while that of two TIMEs is in seconds, which the 0.0009 limit relies on.
    case FieldType::Timestamp: {
        const QString old = "CAST(:" + param + " AS TIMESTAMP)";
        return "(" + column + " IS NULL AND " + old + " IS NULL OR CAST(" + column + " AS DATE) = CAST(" +
               old + " AS DATE) AND CAST(" + column + " AS TIME) - CAST(" + old +
               " AS TIME) BETWEEN 0 AND 0.0009)";
    }
    default:
        return {};
    }
}

} // namespace

QString UpdateSql::restrictAssignments(const QString& sql, const QStringList& changed) {
    // Captures the head up to SET, the assignments, and the rest from WHERE on. The middle is
    // lazy, so it ends at the first WHERE standing between blanks. A text of another shape is
    // returned whole.
    static const QRegularExpression re(R"(^\s*(update\s+\S+\s+set\s+)(.*?)(\s+where\s+.*)?$)",
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch()) return sql;
    QStringList changedUpper;
    for (const QString& c : changed)
        changedUpper << c.toUpper();
    QStringList kept;
    for (const QString& assignment : splitTopLevel(m.captured(2))) {
        const ParsedSql p = parseParams(assignment);
        bool hasField = false, anyChanged = false;
        for (const QString& n : p.paramOrder) {
            // An :OLD_ parameter carries the value read, so it does not tie the assignment to a
            // field that may have changed.
            if (n.startsWith("OLD_")) continue;
            hasField = true;
            anyChanged |= changedUpper.contains(n);
        }
        // With only A changed, "a = :A, b = :B, d = CURRENT_DATE" keeps a and d.
        if (!hasField || anyChanged) kept << assignment.trimmed();
    }
    // Constants alone are no reason to write the row. An assignment with only :OLD_ parameters
    // does not count as a constant, so it still produces an update.
    bool onlyConstants = true;
    for (const QString& a : kept)
        onlyConstants &= parseParams(a).paramOrder.isEmpty();
    if (kept.isEmpty() || onlyConstants) return {};
    return m.captured(1) + kept.join(",\n  ") + m.captured(3);
}

QStringList UpdateSql::writableFields(Query& q) const {
    QStringList out;
    for (int i = 0; i < q.FieldCount(); ++i) {
        Field& f = q.Fields(i);
        // Fields from a joined table, or without a column behind them, stay out of the generated
        // statements.
        if (f.Origin().compare(table_, Qt::CaseInsensitive) == 0 && !f.OriginField().isEmpty() && !f.ReadOnly)
            out << f.FieldName();
    }
    return out;
}

// Uses the key as read, so a row whose key was edited is still found: keys A and B give "A =
// :OLD_A AND B = :OLD_B".
QString UpdateSql::keyCondition() const {
    QStringList parts;
    for (const QString& k : keys_)
        parts << k + " = :OLD_" + k;
    return parts.join(" AND ");
}

QString UpdateSql::modifyStatement(Query& q, const QStringList& changed) const {
    if (!ModifySQL.isEmpty()) return restrictAssignments(ModifySQL, changed);
    if (table_.isEmpty()) throw DbError("Comando de alteração não definido.");
    QStringList sets, guards;
    const QStringList writable = writableFields(q);
    for (const QString& c : changed) {
        // A changed field that cannot be written is passed over without an error; when no other is
        // left, the result is empty.
        if (!writable.contains(c, Qt::CaseInsensitive)) continue;
        Field& f = q.FieldByName(c);
        // The column goes by its name in the table and the parameter by its name in the query; the
        // two differ when the select gives the column an alias.
        sets << f.OriginField() + " = :" + c;
        // A column another workstation changed since it was read is not saved over: the update then
        // touches no row and the save is refused.
        const QString guard = unchangedSince(f.OriginField(), "OLD_" + c, f.DataType());
        if (!guard.isEmpty()) guards << guard;
    }
    if (sets.isEmpty()) return {};
    QString where = keyCondition();
    if (!guards.isEmpty()) where += " AND " + guards.join(" AND ");
    return "UPDATE " + table_ + " SET " + sets.join(", ") + " WHERE " + where;
}

QString UpdateSql::insertStatement(Query& q) const {
    if (!InsertSQL.isEmpty()) return InsertSQL;
    if (table_.isEmpty()) throw DbError("Comando de inclusão não definido.");
    QStringList cols, vals;
    for (const QString& f : writableFields(q)) {
        // Columns left empty are not written, so the database's defaults and triggers apply.
        if (q.FieldByName(f).IsNull()) continue;
        cols << q.FieldByName(f).OriginField();
        vals << ":" + f;
    }
    if (cols.isEmpty()) throw DbError("Nenhum campo preenchido para incluir.");
    QString sql = "INSERT INTO " + table_ + " (" + cols.join(", ") + ") VALUES (" + vals.join(", ") + ")";
    // The key comes back as stored, so a key the database assigns reaches the record.
    if (!keys_.isEmpty()) sql += " RETURNING " + keys_.join(", ");
    return sql;
}

QString UpdateSql::deleteStatement(Query& q) const {
    (void)q;
    if (!DeleteSQL.isEmpty()) return DeleteSQL;
    if (table_.isEmpty()) throw DbError("Comando de exclusão não definido.");
    return "DELETE FROM " + table_ + " WHERE " + keyCondition();
}

QString UpdateSql::existsStatement() const {
    if (table_.isEmpty() || keys_.isEmpty()) return {};
    return "SELECT 1 FROM " + table_ + " WHERE " + keyCondition();
}

QString UpdateSql::refreshStatement(Query& q) const {
    if (!RefreshSQL.isEmpty()) return RefreshSQL;
    if (table_.isEmpty()) return {};
    QStringList cols;
    // The alias gives each column the query's field name again, so the values read match the
    // record's fields.
    for (const QString& f : writableFields(q))
        cols << q.FieldByName(f).OriginField() + " AS " + f;
    if (cols.isEmpty()) return {};
    // Bound to :KEY rather than :OLD_KEY, so the row is found under its new key after an insert or
    // a key change.
    QStringList parts;
    for (const QString& k : keys_)
        parts << k + " = :" + k;
    return "SELECT " + cols.join(", ") + " FROM " + table_ + " WHERE " + parts.join(" AND ");
}

} // namespace db
