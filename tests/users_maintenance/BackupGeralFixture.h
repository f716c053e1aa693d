#pragma once

#include "BackupCheck.h"
#include "BackupGeralU.h"
#include "Clock.h"
#include "ConfiguracaoU.h"
#include "CoreFixture.h"
#include "Database.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModalScript.h"
#include "OtherWorkstation.h"
#include "OwnLockFolder.h"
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
#include <QProcess>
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

// The text of a note (a BLOB column) the engine's restore crashes on once its number of pieces is raised.
inline const QByteArray kNotaDanificavel = "NOTA DE SERVICO DA OFICINA";

// An older backup (the engine's data alone, as every backup before the check and any plain gbak file) of
// the program's backup `whole`, written to `file`, damaged where the text kNotaDanificavel says how many
// pieces it has (one, in four bytes): raised past what the file holds, the engine's restore crashes.
inline void writeCrashingOlderBackup(const QString& whole, const QString& file) {
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.read(db::ReadBackupCheck(whole).dataSize);
    const qsizetype texto = bytes.indexOf(kNotaDanificavel);
    ASSERT_GT(texto, 15);
    ASSERT_EQ(bytes.mid(texto - 15, 6).toHex(), QByteArray("050401000000"));
    bytes[texto - 12] = char(0xFF);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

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
    // A note kNotaDanificavel in a table T_NOTAS, a manual backup, then the group 8 added: the older backup
    // of that one on which the engine's restore crashes (writeCrashingOlderBackup).
    QString crashingOlderBackup(TFBackupGeral* w) {
        exec("CREATE TABLE T_NOTAS (K INTEGER NOT NULL PRIMARY KEY, TEXTO BLOB SUB_TYPE TEXT)");
        exec("INSERT INTO T_NOTAS VALUES (1, '" + QString::fromLatin1(kNotaDanificavel) + "')");
        manualBackup(w);
        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (8, 'DEPOIS', 'F')");
        const QString file = pasta + "/nota_danificada.gbk";
        writeCrashingOlderBackup(backupFile("back_"), file);
        return file;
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

// A restore through the window in a process of its own (child/RestoreChild.cpp, its arguments `args`), with
// a lock folder of its own; started by the command `through` when given (the child's command line after
// it).
class RestoreChild {
public:
    explicit RestoreChild(const QStringList& args, const QStringList& through = {}) {
        locks_.give(process_);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        if (through.isEmpty())
            process_.start(VELK_RESTORE_CHILD, args);
        else
            process_.start(through.first(), through.mid(1) + QStringList{VELK_RESTORE_CHILD} + args);
    }
    // Waits for its end: true when it was killed.
    bool killed() {
        if (!process_.waitForFinished(120000)) process_.kill();
        output += QString::fromLocal8Bit(process_.readAll());
        return process_.exitStatus() == QProcess::CrashExit;
    }
    // In "pausa": waits until it stops; false when it ended first.
    bool stopped() {
        while (!output.contains("PAUSA") && process_.waitForReadyRead(120000))
            output += QString::fromLocal8Bit(process_.readAll());
        return output.contains("PAUSA");
    }
    // Lets it go on from its stop and waits for its end: true when it restored.
    bool restored() {
        process_.write("segue\n");
        if (!process_.waitForFinished(120000)) process_.kill();
        output += QString::fromLocal8Bit(process_.readAll());
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

    QString output;

private:
    OwnLockFolder locks_;
    QProcess process_;
};
