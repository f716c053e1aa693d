/*
 * Lets a test drive several workstation processes against one Firebird database. A test asks
 * serverSkipReason first, then creates a ServerDatabase, may fill it with prepare, and passes its
 * connection string to one WorkstationProcess per station. Commands travel as text lines on the
 * child's standard input, and a reply is read from its standard output up to a line END. The
 * database file must outlive the processes attached to it, because its destructor deletes the
 * file.
 */
#pragma once

#include "Database.h"
#include "ModuloU.h"
#include "OwnLockFolder.h"
#include "Query.h"
#include "Transaction.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

// The server that scripts/server-setup.sh starts, and its data folder.
inline const char* const kServerDataFolder = "/var/lib/firebird/3.0/data";
// The skip message in serverUnavailableReason spells this number out, so both must change
// together.
inline const quint16 kServerPort = 3050;

// Why the server cannot be used from here; empty when it can.
inline QString serverUnavailableReason() {
    // A failed socket call gives -1; the connect is then skipped by the short circuit, the close
    // as well, and the server counts as not listening.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kServerPort);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool listening = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (s >= 0) ::close(s);
    if (!listening) return "nenhum servidor Firebird escuta em localhost:3050";
    // A listening server is not enough: the test process itself copies the template into this
    // folder, so it needs write access there.
    if (::access(kServerDataFolder, W_OK) != 0)
        return QString("sem permissão de escrita em ") + kServerDataFolder;
    return {};
}

// The reason a server test is skipped, empty when the server can be used.
inline QString serverSkipReason() {
    const QString reason = serverUnavailableReason();
    if (reason.isEmpty()) return {};
    return "Servidor Firebird indisponível (" + reason +
           "): rode sudo scripts/server-setup.sh para testar várias estações.";
}

// A private copy of the template database, removed afterwards: in the server's data folder, reached
// through the server, or in a local folder for the embedded engine.
class ServerDatabase {
public:
    // An empty host selects the embedded engine: the file keeps its owner and connection() returns
    // the bare path without a host part.
    explicit ServerDatabase(const QString& folder = kServerDataFolder, const QString& host = "localhost")
        : host_(host) {
        static int count = 0;
        // The process id keeps parallel test runs apart and the static counter separates databases
        // within one run: the second one in process 4711 is velk-test-4711-2.fdb.
        path_ = QString("%1/velk-test-%2-%3.fdb").arg(folder).arg(::getpid()).arg(++count);
        // QFile::copy refuses to overwrite, so a file left by an earlier run with the same process
        // id has to go first.
        QFile::remove(path_);
        if (!QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", path_))
            throw std::runtime_error("cannot copy the template database to " + path_.toStdString());
        // Without a "firebird" account getpwnam returns null, and the copy stays with the user who
        // runs the test.
        const passwd* pw = host_.isEmpty() ? nullptr : ::getpwnam("firebird");
        if (pw) {
            if (::chown(QFile::encodeName(path_).constData(), pw->pw_uid, pw->pw_gid) != 0)
                throw std::runtime_error("cannot hand the database to the server's user");
        }
        QFile::setPermissions(path_,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    }
    ~ServerDatabase() { QFile::remove(path_); }
    QString connection() const { return host_.isEmpty() ? path_ : host_ + ":" + path_; }

    // The scratch table TBL_REGISTRO (key from GEN_COD_REGISTRO; a long text and a time among its
    // columns), every right of group 1 on its editor
    // (screen 900) and a second user.
    void prepare() const {
        db::Database c;
        c.Open(TModulo::connectParams(connection()));
        c.ExecuteImmediate(
            "CREATE TABLE TBL_REGISTRO (CODIGO INTEGER NOT NULL PRIMARY KEY, "
            "NOME VARCHAR(40) NOT NULL, CIDADE VARCHAR(40), OBS BLOB SUB_TYPE TEXT, HORA TIME)");
        c.ExecuteImmediate("CREATE GENERATOR GEN_COD_REGISTRO");
        db::Transaction t(&c);
        db::Query q(&c, &t);
        // The DELETE comes first so that group 1 ends with one row for screen 900, whatever the
        // template held.
        for (const char* sql :
             {"DELETE FROM TBL_PERMISSAO WHERE CH_COD_GRUPO = 1 AND NUM_TELA = 900",
              "INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA, INCLUI, MODIFICA, EXCLUI) "
              "VALUES (1, 900, 'X', 'X', 'X', 'X')",
              "INSERT INTO TBL_USUARIO (CODIGO, LOGIN, NOME, CHGRUPO, ATIVO) VALUES (2, 'JOAO', 'JOAO', 1, "
              "'S')"}) {
            q.Close();
            q.setSQL(sql);
            q.ExecSQL();
        }
        // The rows must be committed before workstations attach, since other connections cannot
        // see uncommitted work.
        t.Commit();
    }

private:
    QString host_;
    QString path_;
};

// One workstation process (velk_workstation) attached to the server's database.
class WorkstationProcess {
public:
    WorkstationProcess(const QString& program, const QString& connection) {
        process_.setProgram(program);
        process_.setArguments({connection});
        // This has to precede start(), as what is set on a QProcess takes effect when the program
        // is launched.
        locks_.give(process_);
        // The child's error output goes straight to the test's own, so it cannot mix with the
        // reply lines read from standard output.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted(30000)) throw std::runtime_error("velk_workstation did not start");
        // The workstation speaks first, without a command: its greeting must hold a READY line and
        // finish with END. If it dies early, reply() returns the error line, which then appears in
        // the exception text.
        const QStringList first = reply(60000);
        if (!first.contains("READY"))
            throw std::runtime_error("workstation did not attach: " + first.join(" / ").toStdString());
    }
    ~WorkstationProcess() {
        if (process_.state() == QProcess::NotRunning) return;
        // A polite quit comes first, so that the workstation can end by itself; it is killed only
        // after ten seconds without an exit.
        process_.write("quit\n");
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Sends one command and returns the reply's lines.
    QStringList run(const QString& command, int timeoutMs = 120000) {
        send(command);
        return reply(timeoutMs);
    }
    // Sending without waiting lets two stations work at the same time. Each send needs its own
    // reply() later, or the next run() would read the earlier command's answer.
    void send(const QString& command) {
        process_.write((command + "\n").toUtf8());
        process_.waitForBytesWritten(5000);
    }
    QStringList reply(int timeoutMs = 120000) {
        QStringList lines;
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // Buffered lines are used up before the process state is looked at, so the last output
            // of a process that has already ended is still returned.
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).chopped(1);
                if (line == "END") return lines;
                lines << line;
            }
            const qint64 left = timeoutMs - timer.elapsed();
            if (left <= 0 || process_.state() == QProcess::NotRunning) break;
            // Waits are cut into slices of at most a second: with 2500 ms left and no output they
            // are about 1000, 1000 and 500 ms, with time and process state checked between them.
            process_.waitForReadyRead(int(std::min<qint64>(left, 1000)));
        }
        // On a timeout or a dead process the lines received so far are kept and this one is added,
        // so callers can tell a cut reply from a complete one.
        lines << "ERROR no reply";
        return lines;
    }
    void kill() {
        ::kill(pid_t(process_.processId()), SIGKILL);
        // Waiting here lets QProcess notice the end, so the destructor finds NotRunning and sends
        // no quit.
        process_.waitForFinished(10000);
    }

    // Lines beginning with `prefix` (the prefix removed).
    static QStringList with(const QStringList& lines, const QString& prefix) {
        // The prefix must be followed by a space: with "ROW", the line "ROW 1|2" gives "1|2",
        // while "ROWS 3" and a bare "ROW" are passed over.
        QStringList found;
        for (const QString& l : lines)
            if (l.startsWith(prefix + " ")) found << l.mid(prefix.size() + 1);
        return found;
    }
    static QString last(const QStringList& lines, const QString& prefix) {
        const QStringList found = with(lines, prefix);
        return found.isEmpty() ? QString() : found.last();
    }

private:
    // Declared before process_ and therefore destroyed after it, so the lock folder object
    // outlives the process that was given it.
    OwnLockFolder locks_;
    QProcess process_;
};
