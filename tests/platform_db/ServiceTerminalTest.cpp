#include "BackupCheck.h"
#include "DbFixture.h"
#include "OwnLockFolder.h"
#include "Services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What a service run by the program printed (see child/ServiceChild.cpp for `args`), its input, output
// and controlling terminal a terminal that stays open and never answers; "waited" when it was still
// running after `seconds`.
QString onATerminal(const QStringList& args, int seconds = 30) {
    int master = -1;
    std::vector<QByteArray> words{VELK_SERVICE_CHILD};
    for (const QString& arg : args)
        words.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The environment as it is, the engine's lock folder one of the child's own (it may be killed).
    const OwnLockFolder locks;
    std::vector<QByteArray> variables{"FIREBIRD_LOCK=" + QFile::encodeName(locks.path())};
    for (const QString& variable : QProcessEnvironment::systemEnvironment().toStringList())
        if (!variable.startsWith("FIREBIRD_LOCK=")) variables.push_back(variable.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (child < 0) return "no terminal";
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    bool ended = false;
    while (!ended && timer.elapsed() < seconds * 1000) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
            char buf[4096];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) out.append(buf, n);
        }
        ended = waitpid(child, nullptr, WNOHANG) == child;
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(master);
    return ended ? QString::fromUtf8(out).trimmed() : "waited: " + QString::fromUtf8(out).trimmed();
}

// Fills the test's database with `rows` rows of 150 characters, detaches it and returns a whole backup
// of it.
QString wholeBackup(db::Database& db, const db::ConnectParams& params, const TempDir& tmp, int rows) {
    db.ExecuteImmediate("CREATE TABLE T_LINHAS (K INTEGER, NOME VARCHAR(200))");
    db.ExecuteImmediate(QString("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                "INSERT INTO T_LINHAS VALUES (:I, LPAD('', 150, 'X')); I = I + 1; END END")
                            .arg(rows));
    db.Close();
    const QString whole = tmp.file("inteiro.gbk");
    db::Services().Backup(params.database, whole);
    return whole;
}

} // namespace

// The program started from a terminal: a backup cut short (however early), or a file that is no backup,
// is told as such in Portuguese and no database is made; the engine never waits for an answer on the
// terminal.
TEST_F(DbTest, RestoreOfACutOrForeignFileIsToldAndNeverWaitsOnTheTerminal) {
    const QString whole = wholeBackup(db, params, tmp, 5000);
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const struct {
        const char* name;
        QByteArray content;
        QString said;
    } cases[] = {
        {"cortado.gbk", bytes.left(bytes.size() / 2), "o backup está incompleto ou danificado."},
        // cut before the engine's first record: a backup all the same
        {"vazio.gbk", QByteArray(), "o backup está incompleto ou danificado."},
        {"inicio.gbk", bytes.left(2), "o backup está incompleto ou danificado."},
        {"planilha.gbk", QByteArray("CODIGO;NOME\n1;OFICINA\n").repeated(50),
         "o arquivo não é um backup do banco de dados."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = tmp.file(c.name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        out.close();
        const QString target = tmp.file(QString(c.name) + ".fdb");
        const QString said = onATerminal({"restore", file, target});
        EXPECT_TRUE(said.endsWith("FALHA Falha na restauração do backup " + file + ": " + c.said))
            << said.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
    // A whole backup restores from the terminal as well.
    EXPECT_EQ(onATerminal({"restore", whole, tmp.file("inteiro.fdb")}), "FEITO");
}

// The program started from a terminal, a backup of 30,000 lines damaged in its middle (4 KB of zeros, as a
// bad sector or a damaged pen drive leaves it) at offsets spread over it: never restored, told as damaged
// in Portuguese, never waiting on the terminal. The program's backup is refused by its check; the
// engine's data alone (a backup without the check) by the engine's signs of damage or the rows it lost.
TEST_F(DbTest, ADamagedBackupIsRefusedFromATerminal) {
    db.ExecuteImmediate("CREATE TABLE T_LINHAS (K INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(60), "
                        "VALOR NUMERIC(15, 2))");
    db.ExecuteImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 30000) DO BEGIN "
                        "INSERT INTO T_LINHAS VALUES (:I, 'Peça ' || :I || ' filtro de óleo', :I * 1.5); "
                        "I = I + 1; END END");
    db.Close();
    const QString whole = tmp.file("inteiro.gbk");
    db::Services().Backup(params.database, whole);
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();
    const qint64 data = db::ReadBackupCheck(whole).dataSize;
    ASSERT_GT(data, 0);
    const struct {
        int percent;
        bool check; // the program's backup with its check; otherwise the engine's data alone
    } cases[] = {{10, true}, {33, true}, {90, true}, {20, false}, {30, false}, {45, false}, {60, false}};
    for (const auto& c : cases) {
        const QString name = QString("dano_%1_%2.gbk").arg(c.percent).arg(c.check);
        SCOPED_TRACE(name.toStdString());
        QByteArray damaged = c.check ? bytes : bytes.left(data);
        damaged.replace(data * c.percent / 100, 4096, QByteArray(4096, '\0'));
        const QString file = tmp.file(name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(damaged);
        out.close();
        const QString target = tmp.file(name + ".fdb");
        const QString said = onATerminal({"restore", file, target}, 120);
        EXPECT_TRUE(said.endsWith("FALHA Falha na restauração do backup " + file +
                                  ": o backup está incompleto ou danificado."))
            << said.toStdString();
        EXPECT_EQ(QDir(tmp.path()).entryList({name + ".fdb*"}), QStringList());
    }
}

// The program started from a terminal, its disk full: a backup, a dated copy or a restore is told as failed
// in Portuguese, leaves no file under its name and the database as it was, and never waits for an answer
// on the terminal.
TEST_F(DbTest, WriteOntoAFullDiskIsToldAndNeverWaitsOnTheTerminal) {
    // a database of 6 MB whose backup takes nearly 2 MB
    const QString whole = wholeBackup(db, params, tmp, 60000);
    // Room for the engine's own 1 MB files, not for the backup, the copy or the restored database.
    const QString room = QString::number(1536 * 1024);
    const QString cheio = "FALHA Falha na gravação do arquivo: o disco está cheio ou não aceita um arquivo "
                          "desse tamanho.";
    const struct {
        const char* action;
        QString from, to, said;
    } cases[] = {
        {"backup", params.database, tmp.file("backup.gbk"), cheio},
        {"copy", params.database, tmp.file("copia.fdb"), cheio},
        {"restore", whole, tmp.file("restaurado.fdb"),
         "FALHA Falha na restauração do backup " + whole +
             ": o disco está cheio ou não aceita um arquivo desse tamanho."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(onATerminal({c.action, c.from, c.to, room}).toStdString(), c.said.toStdString());
        EXPECT_EQ(QDir(tmp.path()).entryList({QFileInfo(c.to).fileName() + "*"}), QStringList());
    }
    db.Open(params);
    db::Transaction t(&db);
    db::Query q(&db, &t);
    q.setSQL("SELECT COUNT(*), MON$BACKUP_STATE FROM T_LINHAS CROSS JOIN MON$DATABASE GROUP BY 2");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 60000);
    EXPECT_EQ(q.Fields(1).AsInteger(), 0);
    q.Close();
    t.Commit();
}
