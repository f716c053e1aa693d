#include "BackupCheck.h"
#include "Database.h"
#include "Login.h"
#include "OwnLockFolder.h"
#include "RestoreTool.h"
#include "Services.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// What `program` printed, run with `arguments` until it ended.
QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(300000)) p.kill();
    return QString::fromLocal8Bit(p.readAll()) +
           (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : QString("\nFALHOU"));
}

} // namespace

// `cmake --install` into a new folder gives a program that runs from there: the program and its restore
// tool, side by side, load the program's libraries from that folder (never from the build), the program
// starts, and the tool restores a backup.
TEST(Install, TheInstalledProgramRunsAndRestoresFromItsFolder) {
    const TempDir tmp;
    const QString prefix = QFileInfo(tmp.file("velkora")).absoluteFilePath();
    const QString installed =
        run(VELK_CMAKE, {"--install", QDir(VELK_BINARY_DIR).absolutePath(), "--prefix", prefix});
    ASSERT_FALSE(installed.contains("FALHOU")) << installed.toStdString();
    const QString bin = prefix + "/bin/";
    for (const QString& program : {"velkora", db::restore_tool::kName}) {
        SCOPED_TRACE(program.toStdString());
        ASSERT_TRUE(QFileInfo(bin + program).isExecutable());
        const QStringList libraries = run("ldd", {bin + program}).split('\n').filter("libvelk_");
        EXPECT_FALSE(libraries.isEmpty());
        for (const QString& library : libraries)
            EXPECT_TRUE(library.contains("=> " + bin + "../lib/velkora/")) << library.toStdString();
    }

    // The program starts: it writes its Config.ini beside it before it asks anything.
    QProcess program;
    const OwnLockFolder locks;
    locks.give(program);
    QProcessEnvironment env = program.processEnvironment();
    env.insert("HOME", tmp.file("casa"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(bin + "velkora");
    ASSERT_TRUE(program.waitForStarted());
    for (int i = 0; i < 600 && program.state() == QProcess::Running && !QFile::exists(bin + "Config.ini");
         ++i)
        program.waitForFinished(100);
    EXPECT_TRUE(QFile::exists(bin + "Config.ini"))
        << program.exitCode() << " " << program.readAll().toStdString();
    program.kill();
    program.waitForFinished();

    // The installed tool restores a backup of the test database into a new file that opens.
    const QString database = tmp.file("origem.fdb");
    ASSERT_TRUE(QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", database));
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    db::Services().Backup(database, tmp.file("origem.gbk"));
    const QString target = tmp.file("restaurado.fdb");
    const QString said =
        run(bin + db::restore_tool::kName,
            db::restore_tool::Arguments(tmp.file("origem.gbk"), target, db::DefaultLogin::user));
    EXPECT_TRUE(said.endsWith(QString(db::restore_tool::kWhole) + "\n")) << said.right(500).toStdString();
    db::Database d;
    db::ConnectParams p;
    p.database = target;
    d.Open(p);
    d.Close();
}
