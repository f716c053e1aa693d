#include "AtualizacaoU.h"
#include "CoreFixture.h"
#include "Cp1252.h"
#include "FixedClock.h"
#include "OwnLockFolder.h"
#include "Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

namespace {

struct ChildEnd {
    bool killed = false;
    QString output;
};

// Runs the helper that is killed mid-way; the database must not be attached here meanwhile.
ChildEnd runChild(const QStringList& args) {
    QProcess p;
    const OwnLockFolder locks;
    locks.give(p);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(VELK_UPDATE_CHILD, args);
    if (!p.waitForFinished(120000)) p.kill();
    return {p.exitStatus() == QProcess::CrashExit, QString::fromLocal8Bit(p.readAll())};
}

// One value read on an attachment of its own.
QVariant readFresh(const QString& database, const QString& sql) {
    db::Database d;
    d.Open(TModulo::connectParams(database));
    db::Transaction t(&d);
    db::Query q(&d, &t);
    q.setSQL(sql);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}

int backupState(const QString& database) {
    return readFresh(database, "SELECT MON$BACKUP_STATE FROM MON$DATABASE").toInt();
}

} // namespace

class CopyTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Caminho_Banco = copy.mainPath();
        Conexao_Banco = copy.mainPath();
        Servidor_Banco.clear();
        copies = copy.folder() + "/VELKORA/database";
    }
    void releaseDatabase() {
        Modulo->Conect.Close();
        Modulo->ConectCEP.Close();
    }
    QStringList copiesFolder() const {
        return QDir(copies).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    QString copies;
};

TEST_F(CopyTest, CopyKilledMidWayIsFollowedByACopyThatSucceeds) {
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('ANTES_DO_CORTE', 'S')");
    releaseDatabase();
    // On a busy machine the kill may land after the locked phase (or the child may find what such a late
    // kill left and fail): the child runs again, on a clean copies folder, until it is caught locked.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QDir(copies).removeRecursively();
        const ChildEnd end = runChild({"copy", copy.mainPath(), copy.folder()});
        if (end.killed && backupState(copy.mainPath()) == 1) break;
    }
    // what the kill leaves: the database locked for backup, its writes going to a .delta file
    ASSERT_EQ(backupState(copy.mainPath()), 1);
    EXPECT_TRUE(QFile::exists(copy.mainPath() + ".delta"));

    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('DEPOIS_DO_CORTE', 'S')");
    const QString path = Copia_Banco();
    ASSERT_FALSE(path.isEmpty());

    EXPECT_EQ(backupState(copy.mainPath()), 0);
    EXPECT_FALSE(QFile::exists(copy.mainPath() + ".delta"));
    // the piece of the killed copy is gone; only the whole copy is left
    EXPECT_EQ(copiesFolder(), QStringList{QFileInfo(path).fileName()});
    const QString both =
        "SELECT COUNT(*) FROM TBL_CONFIG WHERE ITEM_CONFIG IN ('ANTES_DO_CORTE', 'DEPOIS_DO_CORTE')";
    EXPECT_EQ(readFresh(path, both).toInt(), 2);
    EXPECT_EQ(scalar(both).toInt(), 2);
    EXPECT_FALSE(Encerra_Modo_Copia(copy.mainPath()));
}

TEST_F(CopyTest, FailedCopyIsReportedAndLeavesNeitherLockNorPartialFile) {
    os::FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7)));
    const QString target = copies + "/bkp_VELKORAuso12-12-2026_090507.gdb";
    struct stat entrada {};
    ASSERT_EQ(::fstat(0, &entrada), 0) << "the test runs with a standard input";
    // a folder in the way of the backup file, then of the restored file
    for (const QString& blocked : {target + ".parcial.nbk", target + ".parcial"}) {
        SCOPED_TRACE(blocked.toStdString());
        ASSERT_TRUE(QDir().mkpath(blocked));
        try {
            Copia_Banco();
            ADD_FAILURE() << "the copy was reported as made";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().startsWith("Não foi possível fazer a cópia do banco de dados " +
                                               copy.mainPath() + " em " + target))
                << e.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(copiesFolder(), QStringList{QFileInfo(blocked).fileName()});
        EXPECT_EQ(backupState(copy.mainPath()), 0);
        // The engine's nbackup that cannot create its file closes a descriptor of the process that is
        // not its own (a server's listening socket, here the program's input): never started so.
        EXPECT_EQ(::fstat(0, &entrada), 0) << "the program's standard input was closed";
        QDir(blocked).removeRecursively();
    }
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('DEPOIS_DA_FALHA', 'S')");
    EXPECT_FALSE(Copia_Banco().isEmpty());
}

TEST_F(CopyTest, CopyOfADatabaseOnAnotherServerIsRefused) {
    Servidor_Banco = "servidor-da-oficina";
    try {
        Copia_Banco();
        ADD_FAILURE() << "the copy was reported as made";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("servidor-da-oficina")) << e.message().toStdString();
    }
    prompter.expect("só pode ser feita no próprio servidor");
    EXPECT_FALSE(Copia_Banco_Com_Aviso());
}

// A database another machine's maintenance took out of use: the copy is told in Portuguese, nothing of it
// is left, and the database stays as the maintenance left it.
TEST_F(CopyTest, CopyOfADatabaseOutOfUseElsewhereIsToldAndLeavesNothing) {
    releaseDatabase();
    db::Services().Shutdown(copy.mainPath(), db::ShutdownMode::Full);
    prompter.expect(
        "O banco de dados está fora de uso por uma manutenção (uma restauração de backup em outra "
        "máquina, por exemplo); a cópia do banco não foi feita.");
    EXPECT_FALSE(Copia_Banco_Com_Aviso());
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_FALSE(prompter.shown.last().contains("shutdown", Qt::CaseInsensitive))
        << prompter.shown.last().toStdString();
    EXPECT_TRUE(copiesFolder().isEmpty()) << copiesFolder().join(", ").toStdString();
    EXPECT_TRUE(db::Services().Online(copy.mainPath())) << "left out of use as it was";
}

// Pending scripts and the update run, applied level 126.
class ScriptRunTest : public CopyTest {
protected:
    void SetUp() override {
        CopyTest::SetUp();
        scripts = copy.file("Scripts/");
        QDir().mkpath(scripts);
        Caminho_Scripts = scripts;
        // A level of the tests' own: the cases hold whatever level the program is at.
        Arquivo_Nivel_Script = "VELK-127.SQL";
        exec("DELETE FROM TBL_SCRIPTS");
        exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-126.SQL', 126)");
    }
    void writeBytes(const QString& name, const QByteArray& bytes) {
        QFile f(scripts + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void write(const QString& name, const QString& text) { writeBytes(name, text.toUtf8()); }
    // The row a script writes for itself; written again when the script is run again.
    static QString record(int n) {
        return QString("UPDATE OR INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-%1.SQL', %1) "
                       "MATCHING (ARQUIVO);\n")
            .arg(n);
    }
    QVariant fresh(const QString& sql) { return readFresh(Conexao_Banco, sql); }
    bool tableExists(const QString& table) {
        return fresh("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + table + "'")
                   .toInt() == 1;
    }
    QString scripts;
};

TEST_F(ScriptRunTest, UpdateKilledMidScriptRunsItAgainAtTheNextStart) {
    write("VELK-127.SQL",
          "RECREATE TABLE T1 (A INTEGER);\n" + record(127) +
              "RECREATE TABLE T2 (A INTEGER);\n"
              "SET TERM ^ ;\n"
              "EXECUTE BLOCK AS BEGIN\n"
              "  WHILE (EXISTS(SELECT 1 FROM TBL_CONFIG WHERE ITEM_CONFIG = 'ESPERA')) DO BEGIN END\n"
              "END^\n"
              "SET TERM ; ^\n"
              "RECREATE TABLE T3 (A INTEGER);\n");
    // the script waits here while this row exists: the child is killed inside it
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('ESPERA', 'S')");
    releaseDatabase();
    const ChildEnd end = runChild({"update", copy.mainPath(), copy.folder(), scripts, "T2"});
    ASSERT_TRUE(end.killed) << end.output.toStdString();
    // the script's own row was written before the kill
    ASSERT_EQ(fresh("SELECT COUNT(*) FROM TBL_SCRIPTS WHERE NR_SCRIPT = 127").toInt(), 1);
    EXPECT_FALSE(tableExists("T3"));

    // the next start
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'ESPERA'");
    ASSERT_TRUE(Verifica_Scripts());
    EXPECT_EQ(Lista_Scripts, QStringList{"0127VELK-127.SQL"});
    prompter.expect("Atualização concluída com sucesso.");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Concluida);
    EXPECT_TRUE(tableExists("T3"));
    EXPECT_EQ(
        fresh("SELECT COUNT(*) FROM TBL_CONFIG WHERE ITEM_CONFIG = '" + kScriptEmExecucao + "'").toInt(), 0);

    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    EXPECT_FALSE(Verifica_Scripts());
}

// A script that reached its end with a failing statement (its own level row written after it) does not
// count: the user is told the statement and that the next start tries again, and the next start runs
// the whole script once what made it fail is gone.
TEST_F(ScriptRunTest, ScriptWithAFailingStatementRunsWholeAgainAtTheNextStart) {
    write("VELK-127.SQL", "RECREATE TABLE T1 (A INTEGER);\nINSERT INTO T_FALTA VALUES (1);\n"
                          "RECREATE TABLE T2 (A INTEGER);\n" +
                              record(127));
    ASSERT_TRUE(Verifica_Scripts());
    prompter.expect("Houve erro na atualização!!\rFalhou o comando da linha 2 do script VELK-127.SQL (INSERT "
                    "INTO T_FALTA VALUES (1)):\r");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Erro);
    EXPECT_TRUE(prompter.shown.last().contains(
        "na próxima vez que o VELKORA for aberto, a atualização será feita de novo."))
        << prompter.shown.last().toStdString();
    EXPECT_TRUE(tableExists("T2"));
    // the script stays marked as running until it runs to its end
    EXPECT_EQ(fresh("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = '" + kScriptEmExecucao + "'")
                  .toString(),
              "VELK-127.SQL");

    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    EXPECT_EQ(Nivel_Aplicado(), 126);
    ASSERT_TRUE(Verifica_Scripts());
    EXPECT_EQ(Lista_Scripts, QStringList{"0127VELK-127.SQL"});
    exec("CREATE TABLE T_FALTA (A INTEGER)");
    prompter.expect("Atualização concluída com sucesso.");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Concluida);
    EXPECT_EQ(fresh("SELECT COUNT(*) FROM T_FALTA").toInt(), 1);
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    EXPECT_EQ(Nivel_Aplicado(), 127);
    EXPECT_FALSE(Verifica_Scripts());
}

namespace {

// The start check of the program one level below, as it shipped: the database's level is the highest
// script recorded in TBL_SCRIPTS or the script recorded as running, whichever is higher, and a database
// above its own level is refused before anyone logs in. True when it lets its users in.
bool previousProgramLetsIn(const QString& database, int previousLevel) {
    int level = 0;
    db::Database d;
    d.Open(TModulo::connectParams(database));
    db::Transaction t(&d);
    db::Query q(&d, &t);
    q.setSQL("SELECT ARQUIVO FROM TBL_SCRIPTS");
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        level = std::max(level, Numero_Script(q.Fields(0).AsString()));
    q.Close();
    q.setSQL("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = 'SCRIPT_EM_EXECUCAO'");
    q.Open();
    if (!q.IsEmpty()) level = std::max(level, Numero_Script(q.Fields(0).AsString()));
    return level <= previousLevel;
}

} // namespace

// An update that failed halfway leaves statements of its script committed: the program of the level below,
// still installed on the other workstations, must not let its users in onto that schema. Its own start
// check refuses the database until the script has run to its end; the program of the new level runs the
// whole script again at its next start.
TEST_F(ScriptRunTest, FailedUpdateKeepsTheProgramsOfTheLevelBelowOut) {
    write("VELK-127.SQL",
          "RECREATE TABLE T_NOVA (A INTEGER);\nINSERT INTO T_FALTA VALUES (1);\n" + record(127));
    ASSERT_TRUE(Verifica_Scripts());
    ASSERT_TRUE(previousProgramLetsIn(copy.mainPath(), 126));
    prompter.expect("Houve erro na atualização!!");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Erro);
    // The message names the log as it is written.
    EXPECT_TRUE(prompter.shown.last().contains("O arquivo: " + scripts + "Erros.log está sendo gravado."))
        << prompter.shown.last().toStdString();
    EXPECT_TRUE(QFileInfo::exists(scripts + "Erros.log"));
    // what ran before the failure stays: a schema the level below does not know
    EXPECT_TRUE(tableExists("T_NOVA"));
    EXPECT_EQ(fresh("SELECT MAX(NR_SCRIPT) FROM TBL_SCRIPTS").toInt(), 126);
    EXPECT_FALSE(previousProgramLetsIn(copy.mainPath(), 126));

    // The same check as this program makes it for a lower level.
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    {
        ScopedValue<QString> nivel{Arquivo_Nivel_Script};
        Arquivo_Nivel_Script = "VELK-126.SQL";
        EXPECT_EQ(Nivel_Banco_Mais_Novo(), 127);
    }
    // This level's program is not refused, and runs the script again, whole.
    EXPECT_EQ(Nivel_Banco_Mais_Novo(), 0);
    ASSERT_TRUE(Verifica_Scripts());
    EXPECT_EQ(Lista_Scripts, QStringList{"0127VELK-127.SQL"});
    EXPECT_FALSE(previousProgramLetsIn(copy.mainPath(), 126));
    exec("CREATE TABLE T_FALTA (A INTEGER)");
    prompter.expect("Atualização concluída com sucesso.");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Concluida);
    EXPECT_EQ(fresh("SELECT COUNT(*) FROM T_FALTA").toInt(), 1);
    EXPECT_EQ(
        fresh("SELECT COUNT(*) FROM TBL_CONFIG WHERE ITEM_CONFIG = '" + kScriptEmExecucao + "'").toInt(), 0);
    EXPECT_FALSE(previousProgramLetsIn(copy.mainPath(), 126));
    EXPECT_TRUE(previousProgramLetsIn(copy.mainPath(), 127));
}

TEST_F(ScriptRunTest, ScriptTextIsUtf8WhenValidElseWindows1252) {
    const QString accented = "Manutenção “Elétrica” – peças € 10";
    exec("DELETE FROM TBL_SCRIPTS");
    exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-125.SQL', 125)");
    auto insert = [&](const QString& item) {
        return "INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('" + item + "', '" + accented +
               "');\n";
    };
    writeBytes("VELK-126.SQL", os::cp1252::encode(insert("ANSI") + record(126)));
    writeBytes("VELK-127.SQL", (insert("UTF8") + record(127)).toUtf8());
    ASSERT_TRUE(Verifica_Scripts());
    prompter.expect("Atualização concluída com sucesso.");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Concluida);
    EXPECT_EQ(fresh("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = 'ANSI'").toString(), accented);
    EXPECT_EQ(fresh("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = 'UTF8'").toString(), accented);

    EXPECT_EQ(Le_Texto_Script("\xEF\xBB\xBF"
                              "a\xC3\xA7"),
              QString("aç"));
    EXPECT_EQ(Le_Texto_Script("a\xE7\x80"), QString("aç€"));
}

TEST_F(ScriptRunTest, DatabaseInAFolderNamedWithAnApostrophe) {
    const QString folder = copy.folder() + "/Oficina d'Avila";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString moved = folder + "/VELKORA.FDB";
    releaseDatabase();
    ASSERT_TRUE(QFile::rename(copy.mainPath(), moved));
    Caminho_Banco = moved;
    Conexao_Banco = moved;
    Modulo->Conect.Open(TModulo::connectParams(moved));

    write("VELK-127.SQL", "CREATE TABLE T127 (A INTEGER);\n" + record(127));
    ASSERT_TRUE(Verifica_Scripts());
    prompter.expect("Atualização concluída com sucesso.");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Concluida)
        << Log_Atualizacao.join('\n').toStdString();
    EXPECT_TRUE(tableExists("T127"));
    EXPECT_TRUE(
        Log_Atualizacao.contains("* Conectando ao banco de dados: \"'" + folder.section(' ', 0, 0) + "\""))
        << Log_Atualizacao.join('\n').toStdString();
    // the copy made before the update
    EXPECT_EQ(QDir(copies).entryList({"bkp_*.gdb"}, QDir::Files).size(), 1);
}

TEST_F(ScriptRunTest, PendingScriptsRunInNumericOrderAcrossADigitBoundary) {
    exec("DELETE FROM TBL_SCRIPTS");
    exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-98.SQL', 98)");
    // each script needs the one before it
    write("VELK-100.SQL", "INSERT INTO T_ORDEM VALUES (100);\n" + record(100));
    write("VELK-99.SQL", "CREATE TABLE T_ORDEM (N INTEGER);\n" + record(99));
    write("VELK-0101.SQL", "INSERT INTO T_ORDEM SELECT MAX(N) + 1 FROM T_ORDEM;\n" + record(101));
    ASSERT_TRUE(Verifica_Scripts());
    EXPECT_EQ(Lista_Scripts, (QStringList{"0099VELK-99.SQL", "0100VELK-100.SQL", "0101VELK-0101.SQL"}));
    prompter.expect("Atualização concluída com sucesso.");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Concluida);
    EXPECT_EQ(fresh("SELECT MAX(N) FROM T_ORDEM").toInt(), 101);
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    EXPECT_EQ(Nivel_Aplicado(), 101);
}

TEST_F(ScriptRunTest, UpdateDoesNotStartWithoutItsCopy) {
    write("VELK-127.SQL", "CREATE TABLE T127 (A INTEGER);\n" + record(127));
    ASSERT_TRUE(Verifica_Scripts());
    // the database file is on another machine: no copy can be made here
    Servidor_Banco = "servidor-da-oficina";
    prompter.expect("A atualização do sistema não foi iniciada: não foi possível fazer a cópia de segurança "
                    "do banco de dados.");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::SemCopia);
    EXPECT_FALSE(tableExists("T127"));
    EXPECT_EQ(fresh("SELECT MAX(NR_SCRIPT) FROM TBL_SCRIPTS").toInt(), 126);
    EXPECT_FALSE(QFile::exists(scripts + "Erros.log"));
}

namespace {

const db::SchemaRoutines::Routine& routine(const db::SchemaRoutines& routines, const QString& name) {
    static const db::SchemaRoutines::Routine none;
    for (const db::SchemaRoutines::Routine& r : routines.routines())
        if (r.name == name) return r;
    ADD_FAILURE() << name.toStdString() << " is in no routine file";
    return none;
}

// The source of a procedure or trigger as the database holds it; empty when it has none.
QString sourceOf(const QString& database, const QString& name) {
    return readFresh(database, "SELECT COALESCE((SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE "
                               "RDB$PROCEDURE_NAME = '" +
                                   name +
                                   "'), (SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME "
                                   "= '" +
                                   name + "')) FROM RDB$DATABASE")
        .toString();
}

} // namespace

// After its last script the update remakes every view, procedure and trigger from the program's own files,
// whatever the database held: a procedure left with an empty body and a trigger dropped (as a script that
// lets go of a column leaves them) are the program's again, and the scripts in the folder carry none.
TEST_F(ScriptRunTest, TheUpdateRemakesTheRoutinesFromTheProgramsOwnFiles) {
    const TestDatabase original;
    const QString procedure = sourceOf(original.mainPath(), "BAIXA_OS");
    const QString trigger = sourceOf(original.mainPath(), "TBL_GRID_QTDLINHAS_BI");
    ASSERT_TRUE(procedure.contains("UPDATE TBL_OS SET DATAPAG")) << procedure.toStdString();
    exec(routine(Rotinas_Banco(), "BAIXA_OS").emptyDefinition);
    write("VELK-127.SQL", "DROP TRIGGER TBL_GRID_QTDLINHAS_BI;\n" + record(127));
    ASSERT_TRUE(Verifica_Scripts());
    prompter.expect("Atualização concluída com sucesso.");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Concluida)
        << Log_Atualizacao.join('\n').toStdString();
    EXPECT_EQ(sourceOf(copy.mainPath(), "BAIXA_OS"), procedure);
    EXPECT_EQ(sourceOf(copy.mainPath(), "TBL_GRID_QTDLINHAS_BI"), trigger);
    EXPECT_EQ(
        fresh("SELECT COUNT(*) FROM TBL_CONFIG WHERE ITEM_CONFIG = '" + kScriptEmExecucao + "'").toInt(), 0);
}

// A routine that cannot be remade (a script took its generator) fails the update as a failing statement
// does: the user is told the routine and its file, the others are remade all the same (every procedure
// has its body), the last script's level is taken back and the update stays marked as running, so the
// programs of the level below keep out; the next start, the script mended, runs the script and the routines
// again.
TEST_F(ScriptRunTest, ARoutineThatFailsLeavesTheUpdateToRunAgain) {
    const QString procedure = sourceOf(copy.mainPath(), "BAIXA_OS");
    write("VELK-127.SQL",
          "DROP TRIGGER TBL_GRID_QTDLINHAS_BI;\nDROP SEQUENCE GEN_COD_GRID_QTDLINHAS;\n" + record(127));
    const db::SchemaRoutines::Routine& gatilho = routine(Rotinas_Banco(), "TBL_GRID_QTDLINHAS_BI");
    ASSERT_TRUE(Verifica_Scripts());
    prompter.expect(QString("Houve erro na atualização!!\rFalhou a atualização dos procedimentos, visões e "
                            "gatilhos (gatilho TBL_GRID_QTDLINHAS_BI, core/40-triggers.sql, linha %1):\r")
                        .arg(gatilho.line));
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Erro);
    EXPECT_TRUE(prompter.shown.last().contains(
        "na próxima vez que o VELKORA for aberto, a atualização será feita de novo."))
        << prompter.shown.last().toStdString();
    EXPECT_EQ(fresh("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = '" + kScriptEmExecucao + "'")
                  .toString(),
              "VELK-127.SQL");
    EXPECT_EQ(fresh("SELECT MAX(NR_SCRIPT) FROM TBL_SCRIPTS").toInt(), 126);
    EXPECT_FALSE(previousProgramLetsIn(copy.mainPath(), 126));
    EXPECT_EQ(sourceOf(copy.mainPath(), "BAIXA_OS"), procedure);

    write("VELK-127.SQL", record(127));
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    exec("CREATE SEQUENCE GEN_COD_GRID_QTDLINHAS");
    ASSERT_TRUE(Verifica_Scripts());
    EXPECT_EQ(Lista_Scripts, QStringList{"0127VELK-127.SQL"});
    prompter.expect("Atualização concluída com sucesso.");
    EXPECT_EQ(Atualiza_Sistema(), ResultadoAtualizacao::Concluida)
        << Log_Atualizacao.join('\n').toStdString();
    EXPECT_FALSE(sourceOf(copy.mainPath(), "TBL_GRID_QTDLINHAS_BI").isEmpty());
    EXPECT_TRUE(previousProgramLetsIn(copy.mainPath(), 127));
}
