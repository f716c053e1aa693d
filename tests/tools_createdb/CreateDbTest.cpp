/*
 * Runs the database creation tool as a separate process and checks what it leaves on disk. One
 * test kills it partway, then creates again and compares the number of tables with the templates;
 * the other points it at a file that already exists. Both work in a temporary folder and read the
 * outcome from the exit code, the error output and the folder's listing.
 */
#include "Database.h"
#include "OwnLockFolder.h"
#include "Query.h"
#include "TempDir.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString kSchema = VELK_SOURCE_DIR "/database";

int userTables(const QString& database) {
    // Attaching writes the header: the shared template is counted on a copy.
    TempDir tmp;
    const QString copy = tmp.file("contagem.fdb");
    if (!QFile::copy(database, copy)) return -1;
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    db::ConnectParams p;
    p.database = copy;
    p.user = "OJLVGQ";
    d.Open(p);
    db::Transaction t(&d);
    db::Query q(&d, &t);
    // A null system flag is counted as 0, so such a relation is taken as a user's.
    q.setSQL("SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    q.Open();
    return q.Fields(0).AsInteger();
}

} // namespace

TEST(CreateDb, CreationKilledMidWayLeavesNoDatabaseAndTheNextOneIsWhole) {
    TempDir tmp;
    const QString main = tmp.file("DataBase/VELKORA.gdb");
    const QString cep = tmp.file("DataBase/CEPS.GDB");

    QProcess first;
    const OwnLockFolder locks;
    locks.give(first);
    first.start(VELK_CREATEDB, {"--main", main, "--cep", cep, "--schema", kSchema});
    // killed while it runs its second schema file
    int filesStarted = 0;
    // The wait gives false on a timeout or when the process ends, so a tool that stops early fails
    // the assertion below instead of hanging the test.
    while (filesStarted < 2 && first.waitForReadyRead(120000))
        while (first.canReadLine())
            if (first.readLine().startsWith("  ")) ++filesStarted;
    ASSERT_EQ(filesStarted, 2) << first.readAllStandardError().toStdString();
    first.kill();
    first.waitForFinished();
    // Shows that the kill hit a running process; after a normal end the two checks below would
    // prove nothing about an interrupted creation.
    ASSERT_EQ(first.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(QFile::exists(main));
    EXPECT_FALSE(QFile::exists(cep));

    // the next creation, as ./run.sh makes it when the files are missing
    QProcess second;
    second.start(VELK_CREATEDB, {"--main", main, "--cep", cep, "--schema", kSchema, "--quiet"});
    ASSERT_TRUE(second.waitForFinished(300000));
    ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    // The exact listing also fails on a leftover of the killed run beside the two databases.
    EXPECT_EQ(QDir(tmp.file("DataBase")).entryList(QDir::Files), (QStringList{"CEPS.GDB", "VELKORA.gdb"}));
    EXPECT_EQ(userTables(main), userTables(VELK_TEMPLATE_DIR "/main.fdb"));
    EXPECT_EQ(userTables(cep), userTables(VELK_TEMPLATE_DIR "/cep.fdb"));
}

TEST(CreateDb, ExistingDatabaseIsNeverReplaced) {
    TempDir tmp;
    const QString cep = tmp.file("CEPS.GDB");
    QFile f(cep);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("dados da oficina");
    f.close();
    QProcess p;
    p.start(VELK_CREATEDB, {"--cep", cep, "--schema", kSchema, "--quiet"});
    ASSERT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("já existe"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("dados da oficina"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"CEPS.GDB"});
}
