#include "AtualizacaoU.h"
#include "Clock.h"
#include "ConfiguracaoU.h"
#include "FixedClock.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "InicioU.h"
#include "ModuloU.h"
#include "OsServicesOverride.h"
#include "QueryRows.h"
#include "RecordingOs.h"
#include "RegionalDateFormat.h"
#include "Registro.h"
#include "ScopedState.h"
#include "ScriptedPrompter.h"
#include "StartLogin.h"
#include "TempDir.h"
#include "Workstations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

namespace {

// The folder scripts/server-setup.sh makes for the server's backups and copies (Config.ini's BACKUP).
const QString kServerBackupFolder = "/var/backups/velkora";

// True when the user named can write into `path` (its own bits, its group's or the others').
bool writableBy(const char* user, const QString& path) {
    const passwd* pw = ::getpwnam(user);
    struct stat st {};
    if (!pw || ::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    if (st.st_uid == pw->pw_uid) return st.st_mode & S_IWUSR;
    if (st.st_gid == pw->pw_gid) return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
}

} // namespace

// A workshop's database of the last release on the server that scripts/server-setup.sh set up, and the
// program on the server itself set up as the README says (SERVIDOR, PATH, PATH_CEP and BACKUP), its
// user's home a folder the server cannot write.
class ServerUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString skip = serverSkipReason(); !skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
        if (!writableBy("firebird", kServerBackupFolder))
            GTEST_SKIP() << "O servidor não grava em " << kServerBackupFolder.toStdString()
                         << ": rode sudo scripts/server-setup.sh de novo.";
        os.setProgramFolder(dir.path());
        os.setTempFolder(dir.path());
        os.setHomeFolder(dir.file("home"));
        QDir().mkpath(dir.file("home"));
        os.setProcessNames({"/usr/sbin/firebird"});
        ASSERT_FALSE(writableBy("firebird", dir.file("home")));
        os::RegionalDateFormat::setOverride("dd/MM/yyyy");
        Registra_Programa();

        // The database on the server, the server's own file.
        database = QString("%1/velk-test-%2-atualiza.fdb").arg(kServerDataFolder).arg(::getpid());
        QFile::remove(database);
        ASSERT_TRUE(QFile::copy(VELK_TEMPLATE_DIR "/level127.fdb", database));
        handToServer(database, 0660);
        // A folder of this run inside the one server-setup.sh made, as that one is.
        backups = kServerBackupFolder + QString("/velk-test-%1").arg(::getpid());
        QDir(backups).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(backups));
        handToServer(backups, 02770);

        QDir().mkpath(dir.file("Scripts"));
        const QDir updates(VELK_SOURCE_DIR "/database/updates");
        for (const QString& file : updates.entryList({"VELK-*.sql"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(updates.filePath(file), dir.file("Scripts/") + file));
        QFile config(dir.file("Config.ini"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(
            QString("[DATABASE]\nSERVIDOR=localhost\nPATH=" + database +
                    "\nPATH_CEP=localhost:" + kServerDataFolder + "/CEP.FDB\nBACKUP=" + backups +
                    "\nPATH_SCRIPT=" + dir.file("Scripts/") +
                    "\n[IMPRESSAO]\nPAPEL=2\nORC_NEGRITO=0\n[DIVERSOS]\nLOGIN_INICIAL=ADMINISTRADOR\n"
                    "LOGIN=Sim\n")
                .replace("\n", "\r\n")
                .toUtf8());
    }
    void TearDown() override {
        os::RegionalDateFormat::reset();
        if (!backups.isEmpty()) QDir(backups).removeRecursively();
        if (!database.isEmpty()) QFile::remove(database);
    }

    static void handToServer(const QString& path, mode_t mode) {
        const passwd* pw = ::getpwnam("firebird");
        struct stat parent {};
        ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &parent);
        EXPECT_EQ(
            ::chown(QFile::encodeName(path).constData(), pw ? pw->pw_uid : parent.st_uid, parent.st_gid), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    QStringList rows(const QString& sql, const QString& path = {}) {
        db::Database d;
        d.Open(TModulo::connectParams("localhost:" + (path.isEmpty() ? database : path)));
        return queryRows(d, sql);
    }
    int level(const QString& path = {}) {
        return rows("SELECT MAX(NR_SCRIPT) FROM TBL_SCRIPTS", path).value(0).toInt();
    }
    QStringList inBackups() const { return QDir(backups).entryList(QDir::Files, QDir::Name); }
    // Every file under the home folder.
    QStringList inHome() const {
        QStringList files;
        for (QDirIterator it(dir.file("home"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        return files;
    }

    TempDir dir;
    os::RecordingOs os;
    os::OsServicesOverride useOs{os};
    os::FixedClock clock{QDateTime(QDate(2026, 5, 4), QTime(10, 30))};
    ScriptedPrompter prompter;
    ScopedValue<QString> savedConfig{Arquivo_Config};
    ScopeExit restoreRegistrations{[saved = FormRegistry::save()] { FormRegistry::restore(saved); }};
    QString database;
    QString backups;
};

// The first start on the server backs the database up and copies it into BACKUP, through the server,
// runs the scripts and says where the copy is; the next start works and its close runs the weekly
// routine, copy and backup again there. The server accepts connections all along.
TEST_F(ServerUpdateTest, TheUpdateAndTheWeeklyRoutineRunOnTheServerAsTheReadmeSetsItUp) {
    const QString copia = backups + "/bkp_VELKORAuso04-05-2026_103000.gdb";
    prompter.expect("Foram detectadas atualizações para o sistema.")
        .expect("Encontra-se no servidor?", "Sim")
        .expect(
            "Atualização concluída com sucesso.\rO sistema VELKORA será encerrado, favor reinicialize-o.\rA "
            "cópia do banco de dados de antes da atualização está em " +
            copia + ".");
    EXPECT_FALSE(Inicia_Sistema());
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(level(), Numero_Script(Nivel_Script + ".SQL"));
    EXPECT_EQ(inBackups(), (QStringList{"back_Script040526_103000.gbk", QFileInfo(copia).fileName()}));
    EXPECT_EQ(level(copia), 127);
    EXPECT_EQ(inHome(), QStringList());
    EXPECT_EQ(serverUnavailableReason(), QString());

    // A week later the program opens, and closing it runs the routines of the server machine.
    os::Clock::setFixed(QDateTime(QDate(2026, 5, 11), QTime(8, 0)));
    StartedSystem started = Inicia_Sistema();
    ASSERT_TRUE(started);
    logInAtStart("ADMINISTRADOR", "TORVE");
    ASSERT_TRUE(started.mainWindow->isVisible());
    prompter.expect("Será executado agora algumas rotinas de segurança do sistema")
        .expect("Rotinas executadas com sucesso!!! O Sistema será encerrado!!!");
    started.mainWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = 'BACKUP_AUTO'"),
              QStringList{"11/05/2026"});
    EXPECT_EQ(inBackups(), (QStringList{"back_110526_080000.gbk", "back_Script040526_103000.gbk",
                                        QFileInfo(copia).fileName(), "bkp_VELKORAuso11-05-2026_080000.gdb"}));
    EXPECT_EQ(level(backups + "/bkp_VELKORAuso11-05-2026_080000.gdb"), Numero_Script(Nivel_Script + ".SQL"));
    EXPECT_EQ(inHome(), QStringList());
    EXPECT_EQ(serverUnavailableReason(), QString());
}
