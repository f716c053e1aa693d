#include "../users_maintenance/BackupGeralFixture.h"

#include "OtherWorkstation.h"
#include "QueryRows.h"
#include "Services.h"
#include "TempDir.h"
#include "Workstations.h"

#include <QDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <pwd.h>
#include <unistd.h>

// The backup window with SERVIDOR set, over a copy of the test database on the server; the backups and
// the dated copies of the database file go to the backup folder, which the server writes (the user's
// home it cannot).
class ServerRestoreTest : public ManutBackupTest {
protected:
    void SetUp() override {
        ManutBackupTest::SetUp();
        if (const QString skip = serverSkipReason(); !skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
        database = std::make_unique<ServerDatabase>();
        const QString grant = grantCreateDatabase(database->connection());
        if (!grant.isEmpty()) GTEST_SKIP() << grant.toStdString();
        caminho = database->connection().section(':', 1);
        pasta = serverFolder("backup");
        useServer("localhost");
    }
    void TearDown() override {
        ManutBackupTest::TearDown();
        database.reset();
        for (const QString& folder : folders)
            QDir(folder).removeRecursively();
    }

    // The program set up for the database on the server named so.
    void useServer(const QString& server) {
        Caminho_Banco = caminho;
        Servidor_Banco = server;
        if (Modulo->Conect.Connected()) Modulo->Conect.Close();
        Modulo->Conect.Open(TModulo::connectParams(server + ":" + caminho));
        writeConfig("SERVIDOR=" + server + "\nBACKUP=" + pasta + "\n", caminho);
    }
    // A restore through the server creates a database: the program's user needs that right, which a
    // server set up for restores grants it through the server's administrator. Empty when granted.
    static QString grantCreateDatabase(const QString& connection) {
        QFile f("/etc/firebird/3.0/SYSDBA.password");
        if (!f.open(QIODevice::ReadOnly)) return "sem a senha do administrador do servidor";
        QString password;
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
            if (line.startsWith("ISC_PASSWORD=")) password = line.mid(13).trimmed().remove('"');
        db::ConnectParams admin = TModulo::connectParams(connection);
        const QString user = admin.user;
        admin.user = "SYSDBA";
        admin.password = password;
        try {
            db::Database d;
            d.Open(admin);
            d.ExecuteImmediate("GRANT CREATE DATABASE TO USER " + user);
        } catch (const db::DbError& e) {
            return "o administrador do servidor não concedeu a criação de bancos: " + e.message();
        }
        return {};
    }
    // A folder beside the server's databases that the server's user owns.
    QString serverFolder(const QString& name) {
        const QString path = QString("%1/velk-test-%2-%3").arg(kServerDataFolder).arg(::getpid()).arg(name);
        QDir(path).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(path));
        if (const passwd* pw = ::getpwnam("firebird"))
            EXPECT_EQ(::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid), 0);
        folders << path;
        return path;
    }
    // Files the restores left beside the database.
    QStringList leftovers() const {
        return QDir(kServerDataFolder).entryList({QFileInfo(caminho).fileName() + "?*"}, QDir::Files);
    }
    // A table of many rows and the group 7, then a backup of it all.
    QString wholeBackup(TFBackupGeral* w) {
        Modulo->Conect.ExecuteImmediate("CREATE TABLE T_LINHAS (K INTEGER, NOME VARCHAR(200))");
        Modulo->Conect.ExecuteImmediate(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20000) DO BEGIN "
            "INSERT INTO T_LINHAS VALUES (:I, LPAD('', 150, 'X')); I = I + 1; END END");
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'OFICINA', 'F')");
        manualBackup(w);
        return backupFile("back_");
    }

    // The whole backup as an older one: the engine's data alone, without the check.
    QString olderBackup(const QString& whole) {
        QFile in(whole);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        const QString file = pasta + "/antigo.gbk";
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.read(db::ReadBackupCheck(whole).dataSize));
        return file;
    }
    // The Config.ini of another program on this machine that restores through the server, its backup
    // folder `backupFolder`.
    void workstationConfig(const TempDir& estacao, const QString& backupFolder) {
        QFile config(estacao.file("Config.ini"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(("[DATABASE]\r\nPATH=" + caminho + "\r\nSERVIDOR=localhost\r\nBACKUP=" + backupFolder +
                      "\r\nPATH_CEP=" + copy.cepPath() + "\r\n")
                         .toUtf8());
    }
    // The copies restores make on this machine before a server gets an older backup.
    QStringList proofs(const QString& folder) const {
        return QDir(folder).entryList({"velkora-prova-*"}, QDir::Files);
    }

    // The database as the whole backup holds it, nothing left beside it.
    void expectBackedUpState() {
        EXPECT_EQ(leftovers(), QStringList());
        Modulo->Conect.Open(TModulo::connectParams(database->connection()));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_LINHAS").toInt(), 20000);
        EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO IN (7, 8) ORDER BY 1"), QStringList{"7"});
    }

    std::unique_ptr<ServerDatabase> database;
    QString caminho; // the database's path on the server
    QStringList folders;
};

// A cut backup, or a restore cancelled while the server restores beside the database (the server's run is
// let end, its file removed), leaves the database whole and in use; then a whole backup replaces it.
TEST_F(ServerRestoreTest, ACutBackupOrACancelLeavesTheServersDatabaseWholeAndAWholeOneReplacesIt) {
    openWindow([&](TFBackupGeral* w) {
        EXPECT_EQ(w->StatusBar1->text(), "Servidor: localhost - Base de dados: " + caminho);
        const QString whole = wholeBackup(w);
        const QString cut = cutInHalf(whole, pasta + "/cortado.gbk");
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");

        choose(w, cut);
        prompter.expect("O banco de dados não foi alterado.");
        click(w->Restaura);
        EXPECT_TRUE(Modulo->Conect.Connected());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_LINHAS").toInt(), 20000);
        EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO IN (7, 8) ORDER BY 1"),
                  (QStringList{"7", "8"}));
        EXPECT_EQ(leftovers(), QStringList());

        choose(w, whole);
        bool pedido = false;
        const auto cancela = QObject::connect(w->log_rest, &QPlainTextEdit::textChanged, w, [&] {
            if (pedido) return;
            pedido = true;
            QTimer::singleShot(0, w, [&] { click(w->Cancelar); });
        });
        prompter.expect("A restauração foi cancelada. O banco de dados não foi alterado.");
        click(w->Restaura);
        QObject::disconnect(cancela);
        EXPECT_TRUE(pedido);
        EXPECT_TRUE(Modulo->Conect.Connected());
        EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO IN (7, 8) ORDER BY 1"),
                  (QStringList{"7", "8"}));
        EXPECT_EQ(leftovers(), QStringList());

        choose(w, whole);
        prompter.expect(kManutRestaurado);
        click(w->Restaura);
        EXPECT_FALSE(Modulo->Conect.Connected());
    });
    expectBackedUpState();
    EXPECT_EQ(backups(),
              (QStringList{"back_101226_143507.gbk", "back_Restore101226_143507.gbk", "cortado.gbk"}));
}

// A server name the program does not know for this machine: the database file is out of its reach,
// so the restored file takes the database's place by a second restore through the server. No dated
// copy of the file can be made from here either.
TEST_F(ServerRestoreTest, OutOfReachTheWholeBackupIsRestoredAgainOverTheDatabase) {
    useServer("0.0.0.0");
    const QString semCopia = "só pode ser feita no próprio servidor";
    openWindow([&](TFBackupGeral* w) {
        prompter.expect(semCopia);
        const QString whole = wholeBackup(w);
        const QString cut = cutInHalf(whole, pasta + "/cortado.gbk");
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");

        os::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(14, 36, 7)));
        choose(w, cut);
        prompter.expect(semCopia).expect("O banco de dados não foi alterado.");
        click(w->Restaura);
        EXPECT_TRUE(Modulo->Conect.Connected());
        EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO IN (7, 8) ORDER BY 1"),
                  (QStringList{"7", "8"}));
        EXPECT_EQ(leftovers(), QStringList());

        os::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(14, 37, 7)));
        choose(w, whole);
        prompter.expect(semCopia).expect(kManutRestaurado);
        click(w->Restaura);
        EXPECT_FALSE(Modulo->Conect.Connected());
    });
    expectBackedUpState();
    EXPECT_EQ(backups(),
              (QStringList{"back_101226_143507.gbk", "back_Restore101226_143707.gbk", "cortado.gbk"}));
}

// Through the server as well: a workstation attached that the count at the click did not see (this
// program's own connection was lost) refuses the restore, and what workstations arriving while it runs
// save is either refused or kept in the copy made just ahead of the replacement.
TEST_F(ServerRestoreTest, AnUnseenWorkstationRefusesTheRestoreAndWhatArrivesIsRefusedOrKept) {
    QStringList recusas, salvos;
    openWindow([&](TFBackupGeral* w) {
        const QString whole = wholeBackup(w);
        choose(w, whole);
        Modulo->Conect.Close();
        {
            db::Database outra;
            outra.Open(TModulo::connectParams(database->connection()));
            prompter.expect("Outros usuários estão utilizando o sistema. Feche antes de prosseguir.");
            click(w->Restaura);
            otherWorkstationExec(database->connection(),
                                 "INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");
        }
        arrivesWhileRestoring(w, database->connection(), salvos, recusas);
        prompter.expect(kManutRestaurado);
        click(w->Restaura);
    });
    ASSERT_FALSE(recusas.isEmpty());
    expectBackedUpState();
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO > 100"), QStringList());

    // The copy made before the replacement, restored through the server, holds every row saved.
    const QString conferencia = pasta + "/conferencia.fdb";
    db::ServiceParams p;
    const db::ConnectParams login = TModulo::connectParams(database->connection());
    p.server = "localhost";
    p.user = login.user;
    p.password = login.password;
    db::Services(p).Restore(backupFile("back_Restore"), conferencia);
    db::Database d;
    d.Open(TModulo::connectParams("localhost:" + conferencia));
    EXPECT_EQ(queryRows(d, "SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO = 8 OR CODIGO > 100 ORDER BY 1"),
              QStringList{"8"} + salvos);
    d.Drop();
}

// An older backup (the engine's data alone) damaged where a note's text says how many pieces it has, on
// which the engine's restore crashes: through the server it is tried on this machine first, in a process
// of its own, and refused. The server never gets it and still serves every workstation; the database is
// untouched.
TEST_F(ServerRestoreTest, AnOlderBackupThatCrashesTheEngineNeverReachesTheServer) {
    openWindow([&](TFBackupGeral* w) {
        const QString file = crashingOlderBackup(w);
        choose(w, file);
        prompter.expect("Falha na restauração do backup " + file +
                        ": o backup está incompleto ou danificado.\rO banco de dados não foi alterado.");
        click(w->Restaura);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_TRUE(Modulo->Conect.Connected());
        otherWorkstationExec(database->connection(),
                             "UPDATE TBL_GRUPO SET DESCRICAO = 'EM USO' WHERE CODIGO = 8");
        EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO = 8"), QStringList{"8"});
        EXPECT_EQ(rows("SELECT TEXTO FROM T_NOTAS"), QStringList{QString::fromLatin1(kNotaDanificavel)});
        EXPECT_EQ(leftovers(), QStringList());
    });
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QString("velkora-prova-%1-*").arg(::getpid())}),
              QStringList());
    EXPECT_EQ(proofs(pasta), QStringList());
}

// A program killed on the server machine left its mark of the database out of use. Another workstation
// then restores through the server; a start on the server machine meanwhile, while the database is in
// single-user mode for the copy of it as it is or while the backup is restored over it, says the database
// is out of use for work on another machine, to wait for it, and leaves that work alone. Once it ended,
// the next start opens the restored database in use, nothing left beside it.
TEST_F(ServerRestoreTest, AStartDuringAnotherWorkstationsRestoreTellsItAndLeavesItAlone) {
    QString whole;
    openWindow([&](TFBackupGeral* w) { whole = wholeBackup(w); });
    // The tables the restore names: those with rows; the second restore over the database names them again.
    const QMap<QString, qint64> linhas = db::ReadBackupCheck(whole).rows;
    const qint64 tabelas = std::count_if(linhas.cbegin(), linhas.cend(), [](qint64 n) { return n > 0; });
    ASSERT_GT(tabelas, 2);
    const struct {
        const char* fase;
        QString linha;
        qint64 vez;
    } cases[] = {
        {"the copy of the database in single-user mode", "writing data for table", 3},
        {"the backup restored over the database", "restoring data for table", tabelas + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fase);
        if (!Modulo->Conect.Connected()) Modulo->Conect.Open(TModulo::connectParams(database->connection()));
        exec("DELETE FROM TBL_GRUPO WHERE CODIGO = 8");
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");
        {
            QFile marca(db::Services::OutOfUseMark(caminho));
            ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
            marca.write("o-que=a restauração do backup " + whole.toUtf8() + "\n");
        }
        writeConfig("SERVIDOR=localhost\nBACKUP=" + pasta + "\nPATH_CEP=" + copy.cepPath() + "\n", caminho);
        os.setProcessNames({"/usr/sbin/firebird"});

        // the other workstation: a server name it does not know for this machine
        const TempDir estacao;
        {
            QFile config(estacao.file("Config.ini"));
            ASSERT_TRUE(config.open(QIODevice::WriteOnly));
            config.write(
                ("[DATABASE]\r\nPATH=" + caminho + "\r\nSERVIDOR=0.0.0.0\r\nBACKUP=" + pasta + "\r\n")
                    .toUtf8());
        }
        Modulo->Conect.Close();
        RestoreChild outra(
            {"0.0.0.0:" + caminho, estacao.path(), whole, "pausa", c.linha, QString::number(c.vez)});
        ASSERT_TRUE(outra.stopped()) << outra.output.toStdString();

        prompter.expect("Aguarde o fim da manutenção");
        EXPECT_FALSE(Le_Configuracao(Arquivo_Config));
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_TRUE(QFileInfo::exists(db::Services::OutOfUseMark(caminho)));

        EXPECT_TRUE(outra.restored()) << outra.output.toStdString();
        EXPECT_TRUE(outra.output.contains(kManutRestaurado)) << outra.output.toStdString();

        // the next start, the other restore ended
        ASSERT_TRUE(Le_Configuracao(Arquivo_Config));
        EXPECT_EQ(prompter.pending(), 0);
        Modulo->Conect.Close();
        expectBackedUpState();
    }
}

// An older backup goes to the server only once restored whole on this machine. That copy goes to the
// backup folder; without one on this machine, to the temporary folder, whose room is checked first: too
// little (a small memory disk) refuses the restore before anything is done, saying how much is needed and
// naming the folder. The database is untouched and in use.
TEST_F(ServerRestoreTest, AnOlderBackupIsRefusedFirstWhenTheFolderOfItsCopyHasNoRoom) {
    QString antigo;
    openWindow([&](TFBackupGeral* w) { antigo = olderBackup(wholeBackup(w)); });
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");
    Modulo->Conect.Close();
    const TempDir estacao;
    // a backup folder no folder can be made for on this machine
    workstationConfig(estacao, estacao.file("Config.ini") + "/backup");
    // The other program's temporary folder: a memory disk of 1 MB of its own.
    const TempDir pequena;
    RestoreChild outra({"localhost:" + caminho, estacao.path(), antigo, "pausa", "@nunca@", "1"},
                       {"unshare", "--mount", "--propagation", "private", "sh", "-c",
                        "mount -t tmpfs -o size=1m tmpfs \"$0\" && TMPDIR=\"$0\" exec \"$@\"",
                        pequena.path()});
    const bool ended = outra.restored();
    if (outra.output.contains("unshare:") || outra.output.contains("mount:"))
        GTEST_SKIP() << "sem um disco de memória só do processo: " << outra.output.toStdString();
    EXPECT_TRUE(ended) << outra.output.toStdString();
    const qint64 precisa =
        (3 * QFileInfo(antigo).size() + 16 * 1024 * 1024 + 1024 * 1024 - 1) / (1024 * 1024);
    EXPECT_TRUE(outra.output.contains(
        "Falha na restauração do backup " + antigo +
        ": este backup não traz a verificação que o sistema grava nos seus backups e por isso é restaurado "
        "primeiro neste computador, mas falta espaço para isso: são precisos cerca de " +
        QString::number(precisa) + " MB livres, e há 1 MB livres na pasta " + pequena.path() +
        ".\rO banco de dados não foi alterado."))
        << outra.output.toStdString();
    EXPECT_EQ(leftovers(), QStringList());
    Modulo->Conect.Open(TModulo::connectParams(database->connection()));
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO IN (7, 8) ORDER BY 1"),
              (QStringList{"7", "8"}));
    otherWorkstationExec(database->connection(),
                         "UPDATE TBL_GRUPO SET DESCRICAO = 'EM USO' WHERE CODIGO = 8");
}

// A program killed while it restores an older backup on this machine, before the server gets it: the
// copy it was making (in the backup folder) is gone after the next start, which says the restore was
// interrupted and opens the database as it was.
TEST_F(ServerRestoreTest, TheCopyOfAnOlderBackupAKillLeftGoesAtTheNextStart) {
    QString antigo;
    openWindow([&](TFBackupGeral* w) { antigo = olderBackup(wholeBackup(w)); });
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");
    Modulo->Conect.Close();
    const TempDir estacao;
    workstationConfig(estacao, pasta);
    const QStringList antes = proofs(QDir::tempPath());
    RestoreChild outra({"localhost:" + caminho, estacao.path(), antigo, "linha", "restoring", "1"});
    ASSERT_TRUE(outra.killed()) << outra.output.toStdString();
    auto deixadas = [&] {
        QStringList novas = proofs(pasta);
        for (const QString& name : proofs(QDir::tempPath()))
            if (!antes.contains(name)) novas << name;
        return novas;
    };
    EXPECT_FALSE(deixadas().isEmpty());

    // the next start
    writeConfig("SERVIDOR=localhost\nBACKUP=" + pasta + "\nPATH_CEP=" + copy.cepPath() + "\n", caminho);
    os.setProcessNames({"/usr/sbin/firebird"});
    prompter.expect("A restauração do backup " + antigo + " foi interrompida antes de terminar");
    ASSERT_TRUE(Le_Configuracao(Arquivo_Config));
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(deixadas(), QStringList());
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO IN (7, 8) ORDER BY 1"),
              (QStringList{"7", "8"}));
}
