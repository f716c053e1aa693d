#include "BackupGeralFixture.h"

#include "BackupCheck.h"
#include "OtherWorkstation.h"
#include "QueryRows.h"
#include "Services.h"

#include <QProcess>

// The test's backup, the live database then changed; Config.ini names both databases.
class RestoreInterrompidoTest : public ManutBackupTest {
protected:
    void SetUp() override {
        ManutBackupTest::SetUp();
        writeConfig("PATH_CEP=" + copy.cepPath() + "\nBACKUP=" + pasta + "\n");
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DO BACKUP', 'F')");
        backup = pasta + "/back_origem.gbk";
        db::Services::BackupOptions opcoes;
        opcoes.ignoreLimbo = opcoes.noGarbageCollect = opcoes.nonTransportable = true;
        db::Services().Backup(copy.mainPath(), backup, opcoes);
        exec("DELETE FROM TBL_GRUPO WHERE CODIGO = 8");
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'ANTES', 'F')");
    }
    // The restore through the window in a process of its own, killed at `point`; true when killed.
    bool restoreKilled(const QStringList& point) {
        Modulo->Conect.Close();
        Modulo->ConectCEP.Close();
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(VELK_RESTORE_CHILD, QStringList{copy.mainPath(), copy.folder(), backup} + point);
        if (!child.waitForFinished(120000)) child.kill();
        output = QString::fromLocal8Bit(child.readAll());
        return child.exitStatus() == QProcess::CrashExit;
    }
    QString backup;
    QString output;
};

// A restore killed at points spread over its run (the engine restoring beside the database, the copy of
// the database as it is made with the database in single-user mode, the database out of use to all
// before the restored file takes its place, the end told): the next start puts the database back in use,
// says what happened, and opens it with every row, the old ones unless the restore had put the restored
// file in place; nothing is left beside it.
TEST_F(RestoreInterrompidoTest, ARestoreKilledAnywhereLeavesADatabaseTheNextStartOpensWhole) {
    const QString interrompida = "A restauração do backup " + backup + " foi interrompida antes de terminar";
    const QString liberado = "O banco de dados tinha ficado fora de uso durante a restauração do backup " +
                             backup + ", que foi interrompida; ele foi liberado para uso novamente.";
    const struct {
        QStringList point;
        QString told;       // empty: nothing to tell
        bool foraDeUso;     // the database was left out of use
        QStringList grupos; // codes 7 and 8 the database holds after the start
    } cases[] = {
        {{"linha", "restoring data for table", "1"}, interrompida, false, {"7"}},
        {{"linha", "restoring data for table", "6"}, interrompida, false, {"7"}},
        // the engine done, the restored file not yet checked
        {{"linha", "finishing, closing, and going home", "1"}, interrompida, false, {"7"}},
        {{"linha", "writing data for table", "3"}, interrompida, true, {"7"}},
        // the copy of the database as it is made, in single-user mode still
        {{"linha", "closing file, committing, and finishing", "1"}, interrompida, true, {"7"}},
        {{"fora-de-uso"}, interrompida, true, {"7"}},
        // the last: the restored file went in place before the kill
        {{"aviso"}, {}, false, {"8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.join(' ').toStdString());
        ASSERT_TRUE(restoreKilled(c.point)) << output.toStdString();

        // the next start
        if (!c.told.isEmpty()) prompter.expect(c.told);
        ASSERT_TRUE(Le_Configuracao(Arquivo_Config));
        EXPECT_EQ(prompter.pending(), 0);
        if (!c.told.isEmpty()) EXPECT_EQ(prompter.shown.last().contains(liberado), c.foraDeUso);
        EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO IN (7, 8) ORDER BY 1"), c.grupos);
        // in use again for everyone
        otherWorkstationExec(copy.mainPath(), "UPDATE TBL_GRUPO SET DESCRICAO = 'EM USO' WHERE CODIGO = 1");
        EXPECT_EQ(QDir(copy.folder()).entryList({"VELKORA.FDB?*"}, QDir::Files), QStringList());
        // no backup under its name but whole ones
        for (const QString& name : backups())
            EXPECT_NE(db::ReadBackupCheck(pasta + "/" + name).state, db::BackupCheck::State::Damaged)
                << name.toStdString();
    }
}
