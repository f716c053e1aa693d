#include "Script.h"

#include "Database.h"
#include "DbError.h"
#include "FbApi.h"
#include "Statement.h"
#include "StatementPool.h"
#include "Transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <exception>
#include <memory>

namespace db {

using namespace Firebird;

namespace {

// Runs a prepared statement on `tra` as isql does, a select's rows fetched and left unread.
void run(Statement& s, ITransaction* tra) {
    fb::guarded([&] {
        fb::Status st;
        std::vector<unsigned char> row(std::max(s.output()->getMessageLength(&st), 1u));
        if (!s.isSelect()) {
            s.handle()->execute(&st, tra, s.input(), nullptr, s.output(), row.data());
            return;
        }
        IResultSet* rows = s.handle()->openCursor(&st, tra, s.input(), nullptr, s.output(), 0);
        try {
            while (rows->fetchNext(&st, row.data()) == IStatus::RESULT_OK) {
            }
            rows->close(&st);
        } catch (...) {
            rows->release();
            throw;
        }
    });
}

} // namespace

std::vector<ScriptStatement> Script::Split(const QString& text) {
    std::vector<ScriptStatement> out;
    QString term = ";";
    QString current;
    int line = 1;
    int startLine = 0;
    const int n = int(text.size());
    static const QRegularExpression setTerm(R"(^\s*SET\s+TERM\s+(\S+)\s*$)",
                                            QRegularExpression::CaseInsensitiveOption);
    auto flush = [&]() {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty()) return;
        out.push_back({stmt, startLine, line});
        const auto m = setTerm.match(stmt);
        if (m.hasMatch()) term = m.captured(1);
    };
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == '\n') ++line;
        if (current.trimmed().isEmpty() && !c.isSpace() && !(c == '-' && i + 1 < n && text[i + 1] == '-') &&
            !(c == '/' && i + 1 < n && text[i + 1] == '*'))
            startLine = line;
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n) {
                if (text[j] == '\n') ++line;
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += text.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            int j = text.indexOf('\n', i);
            if (j < 0) j = n;
            // kept inside a statement, as isql sends it (a body's source keeps its comments)
            if (!current.trimmed().isEmpty()) current += text.mid(i, j - i);
            i = j; // the line break itself is read next
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            int j = text.indexOf("*/", i + 2);
            j = j < 0 ? n : j + 2;
            line += int(text.mid(i, j - i).count('\n'));
            // comments inside a procedure body are kept; those between statements are dropped
            if (!current.trimmed().isEmpty()) current += text.mid(i, j - i);
            i = j;
            continue;
        }
        if (text.mid(i, term.size()) == term) {
            flush();
            i += int(term.size());
            continue;
        }
        current += c;
        ++i;
    }
    flush();
    return out;
}

int Script::ExecuteFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw DbError("Não foi possível abrir o arquivo " + path + ".");
    return Execute(QString::fromUtf8(f.readAll()));
}

void Script::connect(const QString& statement) {
    static const QRegularExpression re(
        R"re(^CONNECT\s+(?:'((?:[^']|'')*)'|"([^"]*)"|(\S+))(?:\s+USER\s+(?:'((?:[^']|'')*)'|(\S+)))?(?:\s+PASSWORD\s+(?:'((?:[^']|'')*)'|(\S+)))?(?:\s+ROLE\s+(?:'((?:[^']|'')*)'|(\S+)))?\s*$)re",
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(statement.simplified());
    if (!m.hasMatch()) throw DbError("Comando CONNECT inválido.");
    auto pick = [&](int a, int b, int c = -1) {
        // Single-quoted: a doubled quote stands for one.
        QString v = m.captured(a).replace("''", "'");
        if (v.isEmpty()) v = m.captured(b);
        if (v.isEmpty() && c > 0) v = m.captured(c);
        return v;
    };
    QString path = pick(1, 2, 3);
    QString user = pick(4, 5);
    QString password = pick(6, 7);
    const QString role = pick(8, 9);
    if (OnConnect) OnConnect(path, user, password);
    if (database_->Connected() && database_->params().database == path) return;
    ConnectParams p = database_->params();
    p.database = path;
    if (!user.isEmpty()) p.user = user;
    if (!password.isEmpty()) p.password = password;
    p.role = role;
    database_->Open(p);
}

int Script::Execute(const QString& text) {
    static const QRegularExpression setTerm(R"(^SET\s+TERM\s)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dialect(R"(^SET\s+SQL\s+DIALECT\s+(\d+)$)",
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression setNames(R"(^SET\s+NAMES\s)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression autoDdl(R"(^SET\s+AUTODDL\s+(ON|OFF)$)",
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(R"(^COMMIT(\s+WORK)?$)",
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollback(R"(^ROLLBACK(\s+WORK)?$)",
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression connectRe(R"(^CONNECT\s)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ddl(
        R"(^(CREATE|ALTER|DROP|RECREATE|DECLARE|GRANT|REVOKE|COMMENT|SET\s+GENERATOR|SET\s+STATISTICS)\b)",
        QRegularExpression::CaseInsensitiveOption);

    const bool asIsql = transactions_ == ScriptTransactions::Isql;
    bool autoCommitDdl = true;
    int failures = 0;
    // The script's transaction and, as isql runs a script, the one its statements are prepared on and its
    // DDL runs on (AUTODDL on): read committed without record versions, so a row another transaction of
    // the script changed and has not committed is a conflict; kept until a DDL statement, a COMMIT or a
    // ROLLBACK commits it. Neither waits: a conflict within the script, where isql waits until the engine
    // finds the deadlock, fails at once.
    std::unique_ptr<Transaction> tr;
    std::unique_ptr<Transaction> ddlTr;
    auto started = [&](std::unique_ptr<Transaction>& t, Isolation isolation) -> Transaction& {
        if (!t || t->database() != database_) {
            t = std::make_unique<Transaction>(database_, isolation);
            if (asIsql) t->setLockTimeout(0);
        }
        t->ensureStarted();
        return *t;
    };
    auto transaction = [&]() -> Transaction& {
        return started(tr, asIsql ? Isolation::Snapshot : Isolation::ReadCommitted);
    };
    // Commits the DDL transaction; a commit that fails is rolled back, as isql does, and still throws.
    auto commitDdl = [&]() {
        if (!ddlTr || !ddlTr->InTransaction()) return;
        try {
            ddlTr->Commit();
        } catch (const DbError&) {
            try {
                ddlTr->Rollback();
            } catch (const DbError&) {
            }
            throw;
        }
    };
    auto finish = [&](bool ok) {
        // isql commits at the end of its input (EXIT), its DDL transaction first
        try {
            if (ok)
                commitDdl();
            else if (ddlTr && ddlTr->InTransaction())
                ddlTr->Rollback();
        } catch (const DbError&) {
            if (tr && tr->InTransaction()) tr->Rollback();
            throw;
        }
        if (tr && tr->InTransaction()) {
            if (ok)
                tr->Commit();
            else
                tr->Rollback();
        }
    };

    // Counts a failing statement and tells it; false when the caller stops the script, which is then
    // rolled back.
    auto fail = [&](const QString& statement, int line, int endLine, const DbError& e) {
        ++failures;
        QString message = e.message();
        // the engine's "deadlock": within a script, a conflict between its own transactions
        if (message == QString::fromUtf8(DbError::kRecordLockedText))
            message =
                "Conflito com o que outro comando do script alterou (deadlock): como no isql, os comandos "
                "correm numa transação aberta desde o último COMMIT e a DDL em outra; falta um COMMIT "
                "antes deste comando ou do bloco que o precede.";
        const ScriptError err{statement, line, endLine, message, e.sqlCode()};
        if (OnError && OnError(err)) return true;
        try {
            finish(false);
        } catch (const DbError&) {
        }
        return false;
    };

    const QStringList lines = text.split('\n');
    int linesShown = 0;
    auto showLinesTo = [&](int last) {
        if (!OnLine) return;
        for (; linesShown < last && linesShown < lines.size(); ++linesShown) {
            QString l = lines[linesShown];
            if (l.endsWith('\r')) l.chop(1);
            OnLine(l, linesShown + 1);
        }
    };
    for (const ScriptStatement& s : Split(text)) {
        const QString stmt = s.text.trimmed();
        const QString simple = stmt.simplified();
        showLinesTo(s.endLine);
        if (OnStatement) OnStatement(s);
        try {
            if (setTerm.match(simple).hasMatch() || setNames.match(simple).hasMatch()) continue;
            if (auto m = dialect.match(simple); m.hasMatch()) {
                if (m.captured(1) != "3") throw DbError("Somente o dialeto SQL 3 é aceito.");
                continue;
            }
            if (auto m = autoDdl.match(simple); m.hasMatch()) {
                autoCommitDdl = m.captured(1).toUpper() == "ON";
                continue;
            }
            const bool isCommit = commit.match(simple).hasMatch();
            if (isCommit || rollback.match(simple).hasMatch()) {
                std::exception_ptr failed;
                try {
                    if (tr && tr->InTransaction()) {
                        if (isCommit)
                            tr->Commit();
                        else
                            tr->Rollback();
                    }
                } catch (const DbError&) {
                    // as under isql, a transaction whose COMMIT failed goes on, its changes held
                    failed = std::current_exception();
                }
                // isql commits its DDL transaction either way
                commitDdl();
                if (failed) std::rethrow_exception(failed);
                continue;
            }
            if (connectRe.match(simple).hasMatch()) {
                finish(true);
                tr.reset();
                ddlTr.reset();
                connect(stmt);
                continue;
            }
            if (!database_->Connected()) throw DbError("Banco de dados não conectado.");
            // isql begins the script's transaction at the first statement after a COMMIT or ROLLBACK: what
            // DDL commits apart afterwards is not seen on it.
            Transaction& t = transaction();
            // Scripts run DDL: no cached statement may hold what it changes.
            database_->statements().clear();
            const QByteArray sql = stmt.toUtf8();
            if (asIsql) {
                // With AUTODDL on, a statement is prepared on the DDL transaction, which sees the metadata
                // committed when it began; a DDL statement runs there and commits it, failed or not.
                Transaction* ddlT =
                    autoCommitDdl ? &started(ddlTr, Isolation::ReadCommittedNoRecVersion) : nullptr;
                Statement prepared(database_->handle(), (ddlT ? ddlT : &t)->handle(), sql, 0);
                if (ddlT && (prepared.type() == isc_info_sql_stmt_ddl ||
                             prepared.type() == isc_info_sql_stmt_set_generator)) {
                    std::exception_ptr failed;
                    try {
                        run(prepared, ddlT->handle());
                    } catch (const DbError&) {
                        failed = std::current_exception();
                    }
                    commitDdl();
                    if (failed) std::rethrow_exception(failed);
                } else {
                    run(prepared, t.handle());
                }
                continue;
            }
            fb::guarded([&] {
                fb::Status st;
                database_->handle()->execute(&st, t.handle(), 0, sql.constData(), 3, nullptr, nullptr,
                                             nullptr, nullptr);
            });
            if (autoCommitDdl && ddl.match(simple).hasMatch()) t.Commit();
        } catch (const DbError& e) {
            if (!fail(stmt, s.line, s.endLine, e))
                throw DbError(QString("Linha %1: %2").arg(s.line).arg(e.message()), e.sqlCode(), e.gdsCode(),
                              e.sqlState());
        }
    }
    showLinesTo(int(lines.size()));
    // the end of the text commits, as isql's end of input does
    try {
        finish(true);
    } catch (const DbError& e) {
        const int last = int(lines.size());
        if (!fail("COMMIT", last, last, e))
            throw DbError(QString("Linha %1: %2").arg(last).arg(e.message()), e.sqlCode(), e.gdsCode(),
                          e.sqlState());
    }
    return failures;
}

} // namespace db
