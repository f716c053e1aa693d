#include "../core_main/MainFixture.h"

#include "AtualizacaoU.h"
#include "BackupGeralU.h"
#include "RegistraUsuariosU.h"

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
    // A driver that waits for the backup window to close by itself.
    static auto closesItself() {
        return [](QDialog* d) {
            EXPECT_NE(qobject_cast<TFBackupGeral*>(d), nullptr);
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

TEST_F(ManutPrincipalTest, WeeklyCloseCountsTheBackupOnlyWhenItWasMade) {
    QFile bloqueio(copy.file("bloqueio"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const struct {
        bool writable;
        QString backupAuto;
    } cases[] = {{false, "24/04/2026"}, {true, "04/05/2026"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writable);
        writeConfig("LOGIN=Sim\nDESC_COMP=SERVIDOR\n");
        setBackupFolder(c.writable ? pasta : copy.file("bloqueio"));
        setConfigItem("BACKUP_AUTO", QString());
        auto w = create();
        ASSERT_NE(w, nullptr);
        prompter.expect("Será executado agora algumas rotinas de segurança do sistema");
        if (c.writable)
            prompter.expect("Rotinas executadas com sucesso!!!");
        else
            prompter.expect("Não foi possível gerar o backup");
        {
            ModalScript script;
            script.then(closesItself()).then(closes("TFRotDiversa"));
            w->close();
        }
        EXPECT_EQ(configItem("BACKUP_AUTO"), c.backupAuto);
        EXPECT_EQ(backups(), c.writable ? QStringList{"back_040526_103000.gbk"} : QStringList{});
        EXPECT_EQ(Rotina_Selecionada, "");
    }
}
