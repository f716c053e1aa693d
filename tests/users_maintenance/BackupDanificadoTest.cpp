#include "BackupGeralFixture.h"

#include "BackupCheck.h"
#include "OtherWorkstation.h"
#include "QueryRows.h"
#include "RestoreTool.h"
#include "Services.h"

#include <csignal>
#include <unistd.h>

namespace {

const QString kDanificado = "o backup está incompleto ou danificado.";

QByteArray conteudo(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The restore tool this process started, 0 when none runs.
pid_t restoreTool() {
    const QByteArray self = QByteArray::number(::getpid());
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ..."
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
        const QList<QByteArray> rest = text.mid(close + 2).split(' ');
        if (text.mid(open + 1, close - open - 1) == db::restore_tool::kName && rest.size() > 1 &&
            rest[1] == self)
            return entry.toInt();
    }
    return 0;
}

} // namespace

// The live database with a table of 30,000 lines beside the workshop's own rows.
class BackupDanificadoTest : public ManutBackupTest {
protected:
    void SetUp() override {
        ManutBackupTest::SetUp();
        exec("CREATE TABLE T_LINHAS (K INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(60), VALOR "
             "NUMERIC(15, 2))");
        Modulo->Conect.ExecuteImmediate(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 30000) DO BEGIN "
            "INSERT INTO T_LINHAS VALUES (:I, 'Peça ' || :I || ' filtro de óleo', :I * 1.5); I = I + 1; "
            "END END");
    }
    // What a restore must never change unless it restores a whole backup.
    QStringList estado() {
        return rows("SELECT COUNT(*), SUM(K) FROM T_LINHAS") +
               rows("SELECT CODIGO FROM TBL_GRUPO ORDER BY 1");
    }
    // `file` restored through the window: refused as damaged (or for `motivo`), the program still
    // attached to the database as it was, in use for everyone.
    void refusedAsDamaged(TFBackupGeral* w, const QString& file, const QString& motivo = kDanificado) {
        const QStringList antes = estado();
        choose(w, file);
        prompter.expect("Falha na restauração do backup " + file + ": " + motivo +
                        "\rO banco de dados não foi alterado.");
        click(w->Restaura);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(prompter.titles.last(), "Erro");
        EXPECT_TRUE(Modulo->Conect.Connected());
        EXPECT_EQ(estado(), antes);
        otherWorkstationExec(copy.mainPath(), "UPDATE TBL_GRUPO SET DESCRICAO = 'EM USO' WHERE CODIGO = 8");
    }
};

// A backup damaged in its middle (4 KB of zeros, as a bad sector or a damaged pen drive leaves it) is
// never restored: the program's own backup is refused by its check before the engine reads it; one
// without the check (an older backup) by the engine's words of damage or the rows it lost. Each time the
// user is told the backup is damaged and the live database keeps every row.
TEST_F(BackupDanificadoTest, ADamagedBackupIsNeverRestored) {
    openWindow([&](TFBackupGeral* w) {
        manualBackup(w);
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");
        const QStringList antes = estado();
        const QByteArray inteiro = conteudo(backupFile("back_"));
        const qint64 dados = db::ReadBackupCheck(backupFile("back_")).dataSize;
        ASSERT_GT(dados, 0);
        // Left to itself the engine restores the older backup damaged at 30, 55 or 60 % without an error,
        // rows missing (at 30 % a table's data restored twice); at 45 and 65 % it fails in English.
        const struct {
            int percent;
            bool check; // the program's backup with its check; otherwise the engine's data alone
        } cases[] = {{30, true},  {45, true},  {60, true},  {30, false},
                     {45, false}, {55, false}, {60, false}, {65, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(
                QString("%1% %2").arg(c.percent).arg(c.check ? "with check" : "older").toStdString());
            QByteArray bytes = c.check ? inteiro : inteiro.left(dados);
            bytes.replace(dados * c.percent / 100, 4096, QByteArray(4096, '\0'));
            const QString file = pasta + QString("/dano_%1_%2.gbk").arg(c.percent).arg(c.check);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            refusedAsDamaged(w, file);
            EXPECT_EQ(estado(), antes);
        }
        EXPECT_EQ(QDir(copy.folder()).entryList({"VELKORA.FDB?*"}, QDir::Files), QStringList());
    });
}

// An older backup (the engine's data alone, as every backup made before the check and any plain gbak
// file) damaged where a note's text says how many pieces it has: the engine's restore crashes on it.
// Restored through the window, the program is still there, says the backup is damaged, and the database
// keeps every row, in use for everyone.
TEST_F(BackupDanificadoTest, AnOlderBackupWhoseRestoreCrashesTheEngineIsToldDamaged) {
    openWindow([&](TFBackupGeral* w) {
        refusedAsDamaged(w, crashingOlderBackup(w));
        EXPECT_EQ(rows("SELECT TEXTO FROM T_NOTAS"), QStringList{QString::fromLatin1(kNotaDanificavel)});
    });
    EXPECT_EQ(QDir(copy.folder()).entryList({"VELKORA.FDB?*"}, QDir::Files), QStringList());
}

// The restore tool ends in a crash of the machine's making (a bad memory access, a bus error, an abort)
// while it restores, at its first lines: the program's backup, whose check proves it whole, is told as
// the restore program's failure and never as damaged; an older backup, which nothing vouches for, as
// damaged. The database keeps every row each time, in use for everyone.
TEST_F(BackupDanificadoTest, ACrashOfTheRestoreToolIsToldDamagedOnlyWhenNothingProvesTheBackupWhole) {
    openWindow([&](TFBackupGeral* w) {
        manualBackup(w);
        const QString antigo = pasta + "/antigo.gbk";
        {
            QFile f(antigo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(conteudo(backupFile("back_")).left(db::ReadBackupCheck(backupFile("back_")).dataSize));
        }
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");
        auto falhou = [](int sinal) {
            return QString("o programa velkora-restore, que faz a restauração, falhou antes de concluí-la "
                           "(sinal %1). O backup está inteiro: confere com a verificação gravada nele. Tente "
                           "a restauração de novo.")
                .arg(sinal);
        };
        const struct {
            int sinal;
            QString file, motivo;
        } cases[] = {{SIGSEGV, backupFile("back_"), falhou(SIGSEGV)},
                     {SIGBUS, backupFile("back_"), falhou(SIGBUS)},
                     {SIGABRT, backupFile("back_"), falhou(SIGABRT)},
                     {SIGSEGV, antigo, kDanificado}};
        for (const auto& c : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(c.sinal).arg(c.file).toStdString());
            bool crashed = false;
            const auto crash = QObject::connect(w->log_rest, &QPlainTextEdit::textChanged, w, [&] {
                if (crashed || !w->log_rest->document()->lastBlock().text().contains("restoring")) return;
                const pid_t tool = restoreTool();
                crashed = tool > 0 && ::kill(tool, c.sinal) == 0;
            });
            refusedAsDamaged(w, c.file, c.motivo);
            QObject::disconnect(crash);
            EXPECT_TRUE(crashed);
        }
    });
    EXPECT_EQ(QDir(copy.folder()).entryList({"VELKORA.FDB?*"}, QDir::Files), QStringList());
}
