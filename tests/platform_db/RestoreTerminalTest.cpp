#include "DbFixture.h"
#include "Services.h"

#include <QElapsedTimer>
#include <QFile>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a restore run by the program printed, its input, output and controlling terminal a terminal that
// stays open and never answers; "waited" when it was still running after `seconds`.
QString restoreOnATerminal(const QString& backup, const QString& target, int seconds = 30) {
    int master = -1;
    const QByteArray program = VELK_RESTORE_CHILD;
    const QByteArray b = QFile::encodeName(backup);
    const QByteArray t = QFile::encodeName(target);
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        execl(program.constData(), program.constData(), b.constData(), t.constData(),
              static_cast<char*>(nullptr));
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

} // namespace

// The program started from a terminal: a backup cut short, or a file that is no backup, is told as such
// in Portuguese and no database is made; the engine never waits for an answer on the terminal.
TEST_F(DbTest, RestoreOfACutOrForeignFileIsToldAndNeverWaitsOnTheTerminal) {
    exec("CREATE TABLE T_LINHAS (K INTEGER, NOME VARCHAR(200))");
    exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 5000) DO BEGIN "
         "INSERT INTO T_LINHAS VALUES (:I, LPAD('', 150, 'X')); I = I + 1; END END");
    db.Close();
    const QString whole = tmp.file("inteiro.gbk");
    db::Services().Backup(params.database, whole);
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const struct {
        const char* name;
        QByteArray content;
        QString said;
    } cases[] = {
        {"cortado.gbk", bytes.left(bytes.size() / 2), "o backup está incompleto ou danificado."},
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
        const QString said = restoreOnATerminal(file, target);
        EXPECT_TRUE(said.endsWith("FALHA Falha na restauração do backup " + file + ": " + c.said))
            << said.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
    // A whole backup restores from the terminal as well.
    EXPECT_EQ(restoreOnATerminal(whole, tmp.file("inteiro.fdb")), "RESTAURADO");
}
