#include "Script.h"

#include "Database.h"
#include "DbError.h"
#include "FbApi.h"
#include "StatementPool.h"
#include "Transaction.h"

#include <QFile>
#include <QRegularExpression>
#include <memory>

namespace db {

using namespace Firebird;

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

    bool autoCommitDdl = true;
    int failures = 0;
    std::unique_ptr<Transaction> tr;
    auto transaction = [&]() -> Transaction& {
        if (!tr || tr->database() != database_) tr = std::make_unique<Transaction>(database_);
        tr->ensureStarted();
        return *tr;
    };
    auto finish = [&](bool ok) {
        if (tr && tr->InTransaction()) {
            if (ok)
                tr->Commit();
            else
                tr->Rollback();
        }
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
            if (commit.match(simple).hasMatch()) {
                if (tr && tr->InTransaction()) tr->Commit();
                continue;
            }
            if (rollback.match(simple).hasMatch()) {
                if (tr && tr->InTransaction()) tr->Rollback();
                continue;
            }
            if (connectRe.match(simple).hasMatch()) {
                finish(true);
                tr.reset();
                connect(stmt);
                continue;
            }
            if (!database_->Connected()) throw DbError("Banco de dados não conectado.");
            Transaction& t = transaction();
            // Scripts run DDL: no cached statement may hold what it changes.
            database_->statements().clear();
            fb::guarded([&] {
                fb::Status st;
                const QByteArray sql = stmt.toUtf8();
                database_->handle()->execute(&st, t.handle(), 0, sql.constData(), 3, nullptr, nullptr,
                                             nullptr, nullptr);
            });
            if (autoCommitDdl && ddl.match(simple).hasMatch()) t.Commit();
        } catch (const DbError& e) {
            ++failures;
            const ScriptError err{stmt, s.line, s.endLine, e.message(), e.sqlCode()};
            const bool goOn = OnError ? OnError(err) : false;
            if (!goOn) {
                finish(false);
                throw DbError(QString("Linha %1: %2").arg(s.line).arg(e.message()), e.sqlCode(), e.gdsCode(),
                              e.sqlState());
            }
        }
    }
    showLinesTo(int(lines.size()));
    finish(true);
    return failures;
}

} // namespace db
