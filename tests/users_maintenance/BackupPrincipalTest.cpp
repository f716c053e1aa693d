#include "../core_main/MainFixture.h"

#include "AtualizacaoU.h"
#include "BackupGeralU.h"
#include "Query.h"
#include "RegistraUsuariosU.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The main window with the real backup window registered and a backup folder of the test's own; the
// clock is on 04/05/2026 10:30.
class ManutPrincipalTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        Registra_Usuarios();
        pasta = copy.file("backup");
        QDir().mkpath(pasta);
    }
    void setBackupFolder(const QString& folder) { Grava_Ini("DATABASE", "BACKUP", folder); }
    QStringList backups() const { return QDir(pasta).entryList({"*.gbk"}, QDir::Files, QDir::Name); }
    // A driver that waits for the window of that class (the backup window unless named) to close by
    // itself.
    static auto closesItself(const char* className = "TFBackupGeral") {
        return [className](QDialog* d) {
            EXPECT_STREQ(d->metaObject()->className(), className);
            EXPECT_TRUE(QTest::qWaitFor([d] { return !d->isVisible(); }, 60000));
        };
    }

    QString pasta;
};

TEST_F(ManutPrincipalTest, PendingUpdateMakesTheBackupBeforeTheScripts) {
    const QString scripts = copy.file("Scripts/");
    QDir().mkpath(scripts);
    setBackupFolder(pasta);
    // A level of the test's own: the case holds whatever level the program is at.
    Arquivo_Nivel_Script = "VELK-127.SQL";
    exec("DELETE FROM TBL_SCRIPTS");
    exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-126.SQL', 126)");
    QFile f(scripts + "VELK-127.SQL");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-127.SQL', 127);\n");
    f.close();

    prompter.expect("Foram detectadas atualizações para o sistema.")
        .expect("Encontra-se no servidor?", "Sim")
        .expect("Atualização concluída com sucesso.");
    EXPECT_EQ(create(), nullptr);
    EXPECT_EQ(backups(), QStringList{"back_Script040526_103000.gbk"});
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    EXPECT_EQ(Nivel_Aplicado(), 127);
}

// Each step of the server's weekly routines that fails is told with its error; the routines are then
// due again at the next close, and the one that works says so.
TEST_F(ManutPrincipalTest, WeeklyCloseTellsTheFailedStepAndStaysDue) {
    QFile bloqueio(copy.file("bloqueio"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    // A file where the dated copies' folder would be made.
    const QString pastaCopias = copy.file(Nome_Sistema_Curto);
    const struct {
        bool backupOk, copiaOk;
        QString falha, backupAuto;
        QStringList backups;
    } cases[] = {
        {false,
         true,
         "Falhou o backup do banco de dados:\rNão foi possível gerar o backup",
         "24/04/2026",
         {}},
        {true,
         false,
         "Falhou a cópia do banco de dados:\rNão foi possível criar a pasta " + pastaCopias,
         "24/04/2026",
         {"back_040526_103000.gbk"}},
        {true, true, "", "04/05/2026", {"back_040526_103000.gbk", "back_040526_103000_2.gbk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.falha.toStdString());
        writeConfig("LOGIN=Sim\nDESC_COMP=SERVIDOR\n");
        setBackupFolder(c.backupOk ? pasta : copy.file("bloqueio"));
        QDir(pastaCopias).removeRecursively();
        QFile::remove(pastaCopias);
        if (!c.copiaOk) QFile::copy(copy.file("bloqueio"), pastaCopias);
        setConfigItem("BACKUP_AUTO", QString());
        auto w = create();
        ASSERT_NE(w, nullptr);
        prompter.expect("Será executado agora algumas rotinas de segurança do sistema");
        if (c.falha.isEmpty())
            prompter.expect("Rotinas executadas com sucesso!!! O Sistema será encerrado!!!");
        else
            prompter.expect("As rotinas de segurança do sistema não foram concluídas!!!\r\r" + c.falha);
        {
            ModalScript script;
            script.then(closesItself()).then(closes("TFRotDiversa"));
            w->close();
        }
        EXPECT_EQ(prompter.pending(), 0);
        if (!c.falha.isEmpty())
            EXPECT_TRUE(prompter.shown.constLast().endsWith("\r\rAs rotinas serão executadas novamente no "
                                                            "próximo encerramento do sistema. O Sistema será "
                                                            "encerrado!!!"))
                << prompter.shown.constLast().toStdString();
        EXPECT_EQ(configItem("BACKUP_AUTO"), c.backupAuto);
        EXPECT_EQ(backups(), c.backups);
        EXPECT_EQ(Rotina_Selecionada, "");
    }
}

// A product row another workstation holds stops the recount of that product only: the others are
// counted, the user is told which step failed and why, and the routines stay due.
TEST_F(ManutPrincipalTest, WeeklyCloseWithAProductRowHeldElsewhereSaysSoAndStaysDue) {
    writeConfig("LOGIN=Sim\nDESC_COMP=SERVIDOR\n");
    setBackupFolder(pasta);
    setConfigItem("BACKUP_AUTO", "20/04/2026");
    for (const char* produto : {"9001, 'FILTRO', 'F-1'", "9002, 'OLEO', 'O-1'"})
        exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (%1, 1)")
                 .arg(produto));
    exec("UPDATE TBL_PRODUTO SET ESTFISICO = 77 WHERE CODIGO > 9000");
    db::Database outra;
    outra.Open(TModulo::connectParams(copy.mainPath()));
    db::Transaction edicao(&outra);
    db::Query q(&outra, &edicao);
    q.setSQL("UPDATE TBL_PRODUTO SET NOME = 'FILTRO DE AR' WHERE CODIGO = 9001");
    q.ExecSQL();

    auto w = create();
    ASSERT_NE(w, nullptr);
    prompter.expect("Será executado agora algumas rotinas de segurança do sistema")
        .expect(
            "As rotinas de segurança do sistema não foram concluídas!!!\r\rFalhou o ajuste do estoque dos "
            "produtos:\rO estoque do produto 9001 não foi recalculado: o registro está sendo alterado em "
            "outra estação.\r\rAs rotinas serão executadas novamente no próximo encerramento do sistema.");
    {
        ModalScript script;
        script.then(closesItself()).then(closesItself("TFRotDiversa"));
        w->close();
    }
    EXPECT_EQ(prompter.pending(), 0);
    edicao.Rollback();
    EXPECT_EQ(configItem("BACKUP_AUTO"), "20/04/2026");
    EXPECT_EQ(rows("SELECT CODIGO, ESTFISICO FROM TBL_PRODUTO WHERE CODIGO > 9000 ORDER BY 1"),
              (QStringList{"9001|77", "9002|0"}));
    EXPECT_EQ(backups(), QStringList{"back_040526_103000.gbk"});
}
