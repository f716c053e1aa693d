#include "BackupGeralFixture.h"

#include "BackupCheck.h"
#include "OtherWorkstation.h"
#include "QueryRows.h"
#include "Services.h"

#include <vector>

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
        RestoreChild child(QStringList{copy.mainPath(), copy.folder(), backup} + point);
        const bool killed = child.killed();
        output = child.output;
        return killed;
    }
    // The restore through the window in a process of its own, stopped at the `n`-th line of its log
    // holding `text` while `meanwhile` runs, then restoring to its end; true when it restored.
    bool restoreStopped(const QString& text, int n, const std::function<void()>& meanwhile) {
        Modulo->Conect.Close();
        Modulo->ConectCEP.Close();
        RestoreChild child({copy.mainPath(), copy.folder(), backup, "pausa", text, QString::number(n)});
        const bool stopped = child.stopped();
        if (stopped) meanwhile();
        const bool restored = child.restored();
        output = child.output;
        return stopped && restored;
    }
    // The database opened at the next start with the groups `grupos` of codes 7 and 8, in use again for
    // everyone, nothing left beside it and no backup under its name but whole ones.
    void expectWholeAfterStart(const QStringList& grupos) {
        EXPECT_EQ(rows("SELECT CODIGO FROM TBL_GRUPO WHERE CODIGO IN (7, 8) ORDER BY 1"), grupos);
        otherWorkstationExec(copy.mainPath(), "UPDATE TBL_GRUPO SET DESCRICAO = 'EM USO' WHERE CODIGO = 1");
        EXPECT_EQ(QDir(copy.folder()).entryList({"VELKORA.FDB?*"}, QDir::Files), QStringList());
        for (const QString& name : backups())
            EXPECT_NE(db::ReadBackupCheck(pasta + "/" + name).state, db::BackupCheck::State::Damaged)
                << name.toStdString();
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
        expectWholeAfterStart(c.grupos);
    }
}

// Steps in a row with no start of the program in between: restores killed one after another, a restore
// from a program open since before the kill, a start while another restore runs on this machine. Each
// restore first finishes what a killed one left (its copy removed, the database back in use) and tells
// it; the start during a restore says it is running and leaves it alone; the start after the steps opens
// the database in use with every row and nothing beside it.
TEST_F(RestoreInterrompidoTest, WhatAKilledRestoreLeftIsFinishedBeforeAnotherTakesIt) {
    enum class Passo { Morta, Restaura, Partida };
    struct Etapa {
        Passo passo;
        QStringList ponto; // where it is killed or stopped
    };
    const QStringList aoLado{"linha", "restoring data for table", "6"};
    const QStringList copiaAtual{"linha", "writing data for table", "3"};
    const QStringList foraDeUso{"fora-de-uso"};
    const QString interrompida = "A restauração do backup " + backup + " foi interrompida antes de terminar";
    const QString liberado = "ele foi liberado para uso novamente";
    const struct {
        const char* sequencia;
        std::vector<Etapa> etapas;
        QString told;       // at the start after the steps; empty: nothing to tell
        QStringList grupos; // codes 7 and 8 the database holds then
    } cases[] = {
        {"killed in single-user mode, then restored from the open program",
         {{Passo::Morta, copiaAtual}, {Passo::Restaura, {}}},
         {},
         {"8"}},
        {"killed twice while restoring beside the database",
         {{Passo::Morta, aoLado}, {Passo::Morta, aoLado}},
         interrompida,
         {"7"}},
        {"killed twice out of use to all",
         {{Passo::Morta, foraDeUso}, {Passo::Morta, foraDeUso}},
         liberado,
         {"7"}},
        {"killed out of use to all, then a start while another restore runs",
         {{Passo::Morta, foraDeUso}, {Passo::Partida, copiaAtual}},
         {},
         {"8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequencia);
        exec("DELETE FROM TBL_GRUPO WHERE CODIGO IN (7, 8)");
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'ANTES', 'F')");
        for (const Etapa& e : c.etapas) {
            switch (e.passo) {
            case Passo::Morta:
                ASSERT_TRUE(restoreKilled(e.ponto)) << output.toStdString();
                break;
            case Passo::Restaura:
                openWindow([&](TFBackupGeral* w) {
                    choose(w, backup);
                    prompter.expect(interrompida).expect(kManutRestaurado);
                    click(w->Restaura);
                    EXPECT_EQ(prompter.pending(), 0);
                    EXPECT_TRUE(prompter.shown.at(prompter.shown.size() - 2).contains(liberado));
                });
                break;
            case Passo::Partida:
                ASSERT_TRUE(restoreStopped(e.ponto[1], e.ponto[2].toInt(), [&] {
                    prompter.expect("uma restauração de backup dele está em andamento neste computador");
                    EXPECT_FALSE(Le_Configuracao(Arquivo_Config));
                    EXPECT_EQ(prompter.pending(), 0);
                })) << output.toStdString();
                EXPECT_TRUE(output.contains(interrompida)) << output.toStdString();
                break;
            }
        }

        // the next start
        if (!c.told.isEmpty()) prompter.expect(c.told);
        ASSERT_TRUE(Le_Configuracao(Arquivo_Config));
        EXPECT_EQ(prompter.pending(), 0);
        expectWholeAfterStart(c.grupos);
    }
}
