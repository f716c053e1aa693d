#include "AtualizacaoU.h"
#include "BackupGeralU.h"
#include "Clock.h"
#include "ConfiguracaoU.h"
#include "CoreFixture.h"
#include "Database.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModalScript.h"
#include "PrincipalU.h"
#include "RegistraUsuariosU.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
const QString kManutPergunta = "Encontra-se no servidor?";
const QString kManutConcluido = "Backup concluído. Grave o arquivo gerado em um CD-Rom ou disquete!";
const QString kManutRestaurado = "Restore concluído! O sistema será encerrado.";
} // namespace

// The test database named by Config.ini beside the program with a backup folder of its own, and a
// fixed clock on 10/12/2026 14:35.
class ManutBackupTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Registra_Usuarios();
        os::Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(14, 35, 7)));
        Caminho_Banco = copy.mainPath();
        Servidor_Banco.clear();
        Rotina_Selecionada.clear();
        pasta = copy.file("backup");
        QDir().mkpath(pasta);
        writeConfig("BACKUP=" + pasta + "\n");
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        os::Clock::reset();
        CoreTest::TearDown();
    }
    void writeConfig(const QString& database, const QString& path = {}) {
        QFile f(copy.file("Config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString text = "[DATABASE]\nPATH=" + (path.isNull() ? copy.mainPath() : path) + "\n" + database;
        f.write(text.replace("\n", "\r\n").toUtf8());
        f.close();
        Arquivo_Config = copy.file("Config.ini");
    }

    // The window shown modally; `drive` works it, then it is closed unless it closed itself.
    void openWindow(const std::function<void(TFBackupGeral*)>& drive) {
        ModalScript script;
        script.then([&](QDialog* d) {
            auto* w = qobject_cast<TFBackupGeral*>(d);
            ASSERT_NE(w, nullptr);
            drive(w);
        });
        ASSERT_NE(Abre_Form("TFBackupGeral", 2), nullptr);
    }
    // An automatic run: the window is opened without a driver and closes by itself.
    bool openAutomatic(bool preUpdate) {
        auto* f = qobject_cast<TFBackupGeral*>(FormRegistry::create("TFBackupGeral"));
        EXPECT_NE(f, nullptr);
        if (!f) return false;
        f->setProperty("Backup_Automatico", preUpdate);
        QPointer<TForm> w = Abre_Form(f, 2);
        EXPECT_TRUE(w);
        EXPECT_FALSE(w && w->isVisible());
        return w && w->property("Backup_Realizado").toBool();
    }
    QString backupFile(const QString& prefix) const { return pasta + "/" + prefix + "101226_1435.gbk"; }
    QStringList backups() const { return QDir(pasta).entryList({"*.gbk"}, QDir::Files, QDir::Name); }

    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // "Procurar ..." with the file picked in its dialog.
    static void choose(TFBackupGeral* w, const QString& file) {
        ModalScript script;
        script.then([file](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Arquivo para restaurar");
            EXPECT_EQ(dialog->nameFilters(),
                      (QStringList{"Arquivos de Backup (*.gbk)", "Todos os arquivos (*)"}));
            dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        click(w->BitBtn1);
    }
    // A manual backup answered "Sim".
    void manualBackup(TFBackupGeral* w) {
        prompter.expect(kManutPergunta, "Sim").expect(kManutConcluido);
        click(w->ExecBack);
    }

    QString pasta;
    ScopedValue<QString> savedPath{Caminho_Banco};
    ScopedValue<QString> savedServer{Servidor_Banco};
    ScopedValue<QString> savedRoutine{Rotina_Selecionada};
};

TEST_F(ManutBackupTest, DatabasePathAsTheServerSeesIt) {
    const struct {
        QString path, expected;
    } cases[] = {{"C:\\x", "C:\\x"},
                 {"localhost:C:\\x", "C:\\x"},
                 {"server:/x", "/x"},
                 {"localhost:/x", "/x"},
                 {"/x", "/x"},
                 {"servidor/3051:D:\\b.gdb", "D:\\b.gdb"},
                 {"base.gdb", "base.gdb"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(TFBackupGeral::Caminho_No_Servidor(c.path), c.expected);
    }
}

TEST_F(ManutBackupTest, StatusBarNamesTheServerAndTheDatabase) {
    const struct {
        QString line, server;
    } cases[] = {{"", "Localhost"}, {"SERVIDOR=\n", "localhost"}, {"SERVIDOR=  \n", "localhost"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        writeConfig(c.line, "localhost:C:\\VELKORA\\VELKORA.GDB");
        std::unique_ptr<TFBackupGeral> w(createForm<TFBackupGeral>());
        w->setFreeOnClose(false);
        EXPECT_EQ(w->StatusBar1->text(),
                  "Servidor: " + c.server + " - Base de dados: C:\\VELKORA\\VELKORA.GDB");
    }
}

TEST_F(ManutBackupTest, ManualBackupWritesTheDatedFileAndLogsTheServiceLines) {
    Modulo->RxTimerList1.setActive(true);
    openWindow([&](TFBackupGeral* w) {
        EXPECT_FALSE(Modulo->RxTimerList1.Active());
        manualBackup(w);
        EXPECT_TRUE(w->ExecBack->isEnabled());
        EXPECT_EQ(w->pnl_backup->text(), " Gerando Backup: " + backupFile("back_"));
        EXPECT_TRUE(w->log_back->toPlainText().contains("closing file, committing, and finishing"))
            << w->log_back->toPlainText().right(300).toStdString();
        EXPECT_TRUE(w->Backup_Realizado());
    });
    EXPECT_TRUE(Modulo->RxTimerList1.Active());
    EXPECT_EQ(backups(), QStringList{"back_101226_1435.gbk"});
    // The file copy came first.
    EXPECT_TRUE(QFile::exists(copy.file("VELKORA/database/bkp_VELKORAuso10-12-2026_143507.gdb")));
}

TEST_F(ManutBackupTest, AnsweringNoOrASecondAttachmentMakesNoBackup) {
    openWindow([&](TFBackupGeral* w) {
        prompter.expect(kManutPergunta, "Não");
        click(w->ExecBack);
        db::Database outra;
        outra.Open(TModulo::connectParams(copy.mainPath()));
        prompter.expect("Outros usuários estão utilizando o sistema (verifique se o sistema não está aberto");
        click(w->ExecBack);
        choose(w, copy.mainPath());
        prompter.expect("Outros usuários estão utilizando o sistema. Feche antes de prosseguir.");
        click(w->Restaura);
        EXPECT_TRUE(Modulo->Conect.Connected());
    });
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(ManutBackupTest, PreUpdateBackupAsksRunsOnceAndCloses) {
    prompter.expect(kManutPergunta, "Sim");
    EXPECT_TRUE(openAutomatic(true));
    EXPECT_EQ(backups(), QStringList{"back_Script101226_1435.gbk"});
    EXPECT_FALSE(Modulo->RxTimerList1.Active());
}

TEST_F(ManutBackupTest, WeeklyBackupAsksNothingAndCloses) {
    Rotina_Selecionada = "S";
    db::Database outra; // the weekly run does not count attachments
    outra.Open(TModulo::connectParams(copy.mainPath()));
    EXPECT_TRUE(openAutomatic(false));
    EXPECT_EQ(backups(), QStringList{"back_101226_1435.gbk"});
}

TEST_F(ManutBackupTest, FailedBackupIsShownAndNeverReportedDone) {
    // The backup folder is a file: the server cannot write there.
    QFile bloqueio(copy.file("bloqueio"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    writeConfig("BACKUP=" + copy.file("bloqueio") + "\n");
    openWindow([&](TFBackupGeral* w) {
        prompter.expect(kManutPergunta, "Sim").expect("Não foi possível gerar o backup");
        click(w->ExecBack);
        EXPECT_TRUE(w->ExecBack->isEnabled());
        EXPECT_FALSE(w->Backup_Realizado());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
    Rotina_Selecionada = "S";
    prompter.expect("Não foi possível gerar o backup");
    EXPECT_FALSE(openAutomatic(false));
}

TEST_F(ManutBackupTest, RestoreBringsBackTheBackedUpRowsAfterBackingUpTheCurrentDatabase) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'OFICINA', 'F')");
    openWindow([&](TFBackupGeral* w) {
        manualBackup(w);
        exec("DELETE FROM TBL_GRUPO WHERE CODIGO = 7");
        w->PageControl1->setCurrentIndex(1);
        prompter.expect("Informe o arquivo a restaurar através do botão Procurar ...");
        click(w->Restaura);
        choose(w, backupFile("back_"));
        EXPECT_EQ(w->pnl_rest->text(), " Restaurar Backup: " + backupFile("back_"));
        prompter.expect(kManutRestaurado);
        click(w->Restaura);
        EXPECT_FALSE(Modulo->Conect.Connected());
        EXPECT_TRUE(w->log_rest->toPlainText().contains("finishing, closing, and going home"));
        EXPECT_TRUE(w->Arquivo_Restaurar.isEmpty());
    });
    EXPECT_EQ(backups(), (QStringList{"back_101226_1435.gbk", "back_Restore101226_1435.gbk"}));
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    EXPECT_EQ(scalar("SELECT DESCRICAO FROM TBL_GRUPO WHERE CODIGO = 7").toString(), "OFICINA");
}

TEST_F(ManutBackupTest, RestoreWhosePreviousBackupFailsLeavesTheDatabaseUntouched) {
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (7, 'OFICINA', 'F')");
    openWindow([&](TFBackupGeral* w) {
        manualBackup(w);
        exec("DELETE FROM TBL_GRUPO WHERE CODIGO = 7");
        QFile bloqueio(copy.file("bloqueio"));
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        writeConfig("BACKUP=" + copy.file("bloqueio") + "\n");
        choose(w, backupFile("back_"));
        prompter.expect("nada foi restaurado");
        click(w->Restaura);
        EXPECT_TRUE(Modulo->Conect.Connected());
        EXPECT_TRUE(w->Restaura->isEnabled());
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_GRUPO WHERE CODIGO = 7").toInt(), 0);
}
