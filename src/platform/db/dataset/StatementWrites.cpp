/*
 * Works out from a statement's text whether it inserts, modifies or deletes rows, following the
 * procedures it calls. statementWrite answers from its cache or loads the procedure sources and
 * temporary table names once, reduces the text with writeScanText and passes it to scan. scan and
 * procedureWrites call each other down the chain of calls, and Writes::kind folds the collected
 * flags into one answer.
 */
#include "StatementWrites.h"

#include "Database.h"
#include "Query.h"

#include <QRegularExpression>

namespace db {

QString writeScanText(const QString& sql) {
    QString out;
    out.reserve(sql.size());
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == '-' && i + 1 < sql.size() && sql.at(i + 1) == '-') {
            // Stops on the newline, which the loop's own ++i then skips; the space added below
            // keeps the words on either side apart.
            while (i < sql.size() && sql.at(i) != '\n')
                ++i;
            out += ' ';
        } else if (c == '/' && i + 1 < sql.size() && sql.at(i + 1) == '*') {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? int(sql.size()) : end + 1;
            out += ' ';
        } else if (c == '\'') {
            // '' inside a literal continues it
            ++i;
            // Stops at a quote not followed by another one. Emptying the literal keeps words such
            // as 'DELETE FROM X' in data from matching as statements.
            while (i < sql.size() && !(sql.at(i) == '\'' && (i + 1 >= sql.size() || sql.at(i + 1) != '\'')))
                i += sql.at(i) == '\'' ? 2 : 1;
            out += QLatin1String("''");
        } else {
            out += c.toUpper();
        }
    }
    return out;
}

// A mix counts as Modify: text that both inserts and deletes sets two flags and fails both
// single-kind tests. No flag at all gives nullopt.
std::optional<WriteKind> WriteCatalog::Writes::kind() const {
    if (!insert && !modify && !remove) return std::nullopt;
    if (insert && !modify && !remove) return WriteKind::Insert;
    if (remove && !insert && !modify) return WriteKind::Delete;
    return WriteKind::Modify;
}

// The cached answers rest on the loaded sources, so they are dropped together; the next uncached
// statementWrite loads again.
void WriteCatalog::clear() {
    loaded_ = false;
    procedures_.clear();
    procedureWrites_.clear();
    temporaryTables_.clear();
    statements_.clear();
}

void WriteCatalog::load(Database& database) {
    loaded_ = true;
    Transaction t(&database, Isolation::ReadOnlyReadCommitted);
    t.setProgramOwn(true);
    Query q(&database, &t);
    q.setSQL("SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    // Sources are stored already reduced and names upper-cased, the form scan() matches against.
    for (q.Open(); !q.Eof(); q.Next())
        procedures_.insert(q.Fields(0).AsString().toUpper(), writeScanText(q.Fields(1).AsString()));
    q.Close();
    q.setSQL("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_TYPE IN (4, 5)");
    for (q.Open(); !q.Eof(); q.Next())
        temporaryTables_.insert(q.Fields(0).AsString().toUpper());
    q.Close();
    t.Commit();
}

WriteCatalog::Writes WriteCatalog::procedureWrites(const QString& name, QSet<QString>& seen) {
    // A finished procedure is answered from the cache; one still being scanned is in `seen` and
    // yields no writes, which ends recursion.
    if (auto it = procedureWrites_.constFind(name); it != procedureWrites_.constEnd()) return *it;
    if (seen.contains(name) || !procedures_.contains(name)) return {};
    seen.insert(name);
    const Writes w = scan(procedures_.value(name), seen);
    procedureWrites_.insert(name, w);
    return w;
}

WriteCatalog::Writes WriteCatalog::scan(const QString& text, QSet<QString>& seen) {
    // UPDATE OR INSERT stands before plain UPDATE in the alternation; otherwise OR would be
    // captured as the table name.
    static const QRegularExpression dml(
        R"re(\b(UPDATE\s+OR\s+INSERT\s+INTO|INSERT\s+INTO|MERGE\s+INTO|DELETE\s+FROM|UPDATE)\s+"?([A-Z0-9_$]+)"?)re");
    static const QRegularExpression forUpdate(R"re(\bFOR\s*$)re");
    static const QRegularExpression call(R"re(\b(?:EXECUTE\s+PROCEDURE|FROM|JOIN)\s+"?([A-Z0-9_$]+)"?)re");
    Writes w;
    for (auto it = dml.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString verb = m.captured(1);
        const QString table = m.captured(2);
        // SELECT ... FOR UPDATE [OF ...] locks and writes nothing
        if (verb == QLatin1String("UPDATE") &&
            (forUpdate.match(text.left(m.capturedStart(1))).hasMatch() || table == QLatin1String("OF") ||
             table == QLatin1String("WITH")))
            continue;
        // Writes to temporary tables set no flag.
        if (temporaryTables_.contains(table)) continue;
        if (verb.startsWith(QLatin1String("DELETE")))
            w.remove = true;
        else if (verb == QLatin1String("INSERT INTO") || verb.startsWith(QLatin1String("INSERT")))
            w.insert = true;
        else
            w.modify = true;
    }
    // FROM and JOIN also name ordinary tables, so only names found in procedures_ are followed.
    for (auto it = call.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (procedures_.contains(name)) w.add(procedureWrites(name, seen));
    }
    return w;
}

std::optional<WriteKind> WriteCatalog::statementWrite(Database& database, const QString& sql) {
    if (auto it = statements_.constFind(sql); it != statements_.constEnd()) return *it;
    if (!loaded_) load(database);
    QSet<QString> seen;
    const std::optional<WriteKind> kind = scan(writeScanText(sql), seen).kind();
    // Keyed by the exact text; a nullopt answer is cached too, so statements that write nothing
    // are not scanned again.
    statements_.insert(sql, kind);
    return kind;
}

} // namespace db
