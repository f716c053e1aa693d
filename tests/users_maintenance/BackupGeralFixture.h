#pragma once

#include "BackupGeralU.h"
#include "Clock.h"
#include "ConfiguracaoU.h"
#include "CoreFixture.h"
#include "Database.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModalScript.h"
#include "OtherWorkstation.h"
#include "PrincipalU.h"
#include "RegistraUsuariosU.h"
#include "TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <memory>

inline const QString kManutPergunta = "Encontra-se no servidor?";
inline const QString kManutConcluido = "Backup concluído. Grave o arquivo gerado em um CD-Rom ou disquete!";
inline const QString kManutRestaurado = "Restore concluído! O sistema será encerrado.";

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
        ASSERT_NE(Abre_Form("TFBackupGeral", 2, nullptr), nullptr);
    }
    // An automatic run: the window is opened without a driver and closes by itself. `falha` gets what it
    // leaves for the main window to tell.
    bool openAutomatic(bool preUpdate, QString* falha = nullptr) {
        auto* f = qobject_cast<TFBackupGeral*>(FormRegistry::create("TFBackupGeral", nullptr));
        EXPECT_NE(f, nullptr);
        if (!f) return false;
        f->setProperty("Backup_Automatico", preUpdate);
        QPointer<TForm> w = Abre_Form(f, 2);
        EXPECT_TRUE(w);
        EXPECT_FALSE(w && w->isVisible());
        if (falha) *falha = w ? w->property("Falha_Rotinas").toString() : QString();
        return w && w->property("Backup_Realizado").toBool();
    }
    QString backupFile(const QString& prefix) const { return pasta + "/" + prefix + "101226_143507.gbk"; }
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
    // While the restore runs, a workstation arrives at `connection` once in each of its phases (the
    // restore beside the database, the backup of the database as it is, a restore over it) and saves a
    // group (codes from 101): the codes saved go to `salvos`, the refusals' texts to `recusas`.
    static void arrivesWhileRestoring(TFBackupGeral* w, const QString& connection, QStringList& salvos,
                                      QStringList& recusas) {
        auto fase = std::make_shared<QString>();
        auto chegadas = std::make_shared<int>(0);
        QObject::connect(w->log_rest, &QPlainTextEdit::textChanged, w, [=, &salvos, &recusas] {
            const QString linha = w->log_rest->document()->lastBlock().text();
            const QString agora = linha.contains("restoring") ? "restore"
                                  : linha.contains("writing") ? "backup"
                                                              : QString();
            if (agora.isEmpty() || agora == *fase) return;
            *fase = agora;
            const QString codigo = QString::number(101 + (*chegadas)++);
            try {
                otherWorkstationExec(connection, "INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (" +
                                                     codigo + ", 'CHEGOU', 'F')");
                salvos << codigo;
            } catch (const db::DbError& e) {
                recusas << e.message();
            }
        });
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

// Half of a backup file, as a copy cut short leaves it.
inline QString cutInHalf(const QString& whole, const QString& cut) {
    QFile in(whole);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QFile out(cut);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(in.read(in.size() / 2));
    return cut;
}
