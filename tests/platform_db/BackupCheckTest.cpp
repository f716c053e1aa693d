#include "BackupCheck.h"
#include "DbFixture.h"
#include "OwnLockFolder.h"
#include "Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kDanificado = "o backup está incompleto ou danificado.";

QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

qint64 count(const QString& database, const QString& table) {
    db::Database d;
    db::ConnectParams p;
    p.database = database;
    d.Open(p);
    db::Transaction t(&d);
    db::Query q(&d, &t);
    q.setSQL("SELECT COUNT(*) FROM " + table);
    q.Open();
    return q.Fields(0).AsLargeInt();
}

} // namespace

// What gbak's lines tell: each table's rows (the last count after its data line), its errors, the signs
// of damage it goes on after, and whether it reached its end.
TEST(GbakRunLines, RowsErrorsDamageAndTheEnd) {
    db::GbakRun backup;
    for (const char* line :
         {"gbak:    writing data for table T_A", "gbak:10000 records written", "gbak:12000 records written",
          "gbak:    writing data for table \"x y\"", "gbak:0 records written",
          "gbak:closing file, committing, and finishing. 9 bytes"})
        backup.line(line);
    EXPECT_EQ(backup.rows, (QMap<QString, qint64>{{"T_A", 12000}, {"\"x y\"", 0}}));
    EXPECT_TRUE(backup.backupFinished);
    EXPECT_TRUE(backup.errors.isEmpty());
    EXPECT_TRUE(backup.damage.isEmpty());

    const struct {
        const char* line;
        bool error, damage;
    } cases[] = {
        {"gbak:adjusting an invalid decompression length from 111 to 65", false, true},
        {"gbak:skipped 12 bytes after reading a bad attribute 7", false, true},
        {"gbak: ERROR:string truncated", true, false},
        {"gbak: ERROR:Invalid metadata detected. Use -FIX_FSS_METADATA option.", true, false},
        {"gbak:restoring data for table TBL_ERROS", false, false},
        {"gbak:adjusting the ONLINE and FORCED WRITES flags", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        db::GbakRun run;
        run.line(c.line);
        EXPECT_EQ(run.errors.size(), c.error ? 1 : 0);
        EXPECT_EQ(run.damage.size(), c.damage ? 1 : 0);
        EXPECT_EQ(db::TellsOfDamage(c.line), c.error || c.damage);
    }

    // A table whose data comes a second time: the engine misread the file.
    db::GbakRun restore;
    for (const char* line : {"gbak:restoring data for table T_A", "gbak:   20000 records restored",
                             "gbak:restoring data for table T_B", "gbak:restoring data for table T_A",
                             "gbak:   133 records restored", "gbak:finishing, closing, and going home"})
        restore.line(line);
    EXPECT_EQ(restore.damage, QStringList{"gbak:restoring data for table T_A"});
    EXPECT_EQ(restore.rows.value("T_A"), 133);
    EXPECT_TRUE(restore.restoreFinished);
}

class BackupCheckTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        exec("CREATE TABLE T_LINHAS (K INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(200))");
        exec("CREATE TABLE T_VAZIA (K INTEGER)");
        exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
             "INSERT INTO T_LINHAS VALUES (:I, 'linha ' || :I); I = I + 1; END END");
        db.Close();
        backup = tmp.file("copia.gbk");
        db::Services().Backup(params.database, backup);
    }
    // Restores `file` into a new database; the failure's text, empty when restored.
    QString restore(const QString& file, const QString& target) {
        try {
            db::Services().Restore(file, target);
        } catch (const db::RestoreError& e) {
            EXPECT_TRUE(e.databaseUnchanged());
            EXPECT_FALSE(QFileInfo::exists(target));
            return e.message();
        }
        return {};
    }
    QString backup;
};

// The program's backup carries its check: its data intact, the rows of each table as the engine counted
// them; no partial file is left once it has its name.
TEST_F(BackupCheckTest, TheProgramsBackupCarriesTheRowsAndAChecksum) {
    const db::BackupCheck check = db::ReadBackupCheck(backup);
    EXPECT_EQ(check.state, db::BackupCheck::State::Sound);
    EXPECT_EQ(check.rows.value("T_LINHAS"), 3000);
    EXPECT_TRUE(check.rows.contains("T_VAZIA"));
    EXPECT_EQ(check.rows.value("T_VAZIA"), 0);
    EXPECT_GT(check.dataSize, 0);
    EXPECT_LT(check.dataSize, QFileInfo(backup).size());
    EXPECT_EQ(QDir(tmp.path()).entryList({"*.parcial"}, QDir::Files), QStringList());
    EXPECT_EQ(restore(backup, tmp.file("inteiro.fdb")), QString());
    EXPECT_EQ(count(tmp.file("inteiro.fdb"), "T_LINHAS"), 3000);
}

// A byte changed anywhere (in the engine's data or in the check) refuses the restore before the engine
// reads the file; a backup without the check (made before it was written, or elsewhere) restores as
// before, and one whose check was cut away is still refused when the engine tells of damage.
TEST_F(BackupCheckTest, DamageIsFoundByTheCheckAndOlderBackupsStillRestore) {
    const QByteArray whole = readAll(backup);
    const qint64 data = db::ReadBackupCheck(backup).dataSize;
    const struct {
        const char* trace;
        qint64 offset;
        db::BackupCheck::State state;
    } cases[] = {
        {"data, first third", data / 3, db::BackupCheck::State::Damaged},
        {"data, last byte", data - 1, db::BackupCheck::State::Damaged},
        {"check, a row count", data + 40, db::BackupCheck::State::Damaged},
        {"check, its last line", whole.size() - 5, db::BackupCheck::State::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        QByteArray bytes = whole;
        bytes[c.offset] = char(bytes[c.offset] ^ 0x5A);
        const QString file = tmp.file("dano.gbk");
        writeAll(file, bytes);
        EXPECT_EQ(db::ReadBackupCheck(file).state, c.state);
        EXPECT_EQ(restore(file, tmp.file("dano.fdb")),
                  "Falha na restauração do backup " + file + ": " + kDanificado);
    }

    // Without its check: the engine's data alone.
    const QString antigo = tmp.file("antigo.gbk");
    writeAll(antigo, whole.left(data));
    EXPECT_EQ(db::ReadBackupCheck(antigo).state, db::BackupCheck::State::Absent);
    EXPECT_EQ(restore(antigo, tmp.file("antigo.fdb")), QString());
    EXPECT_EQ(count(tmp.file("antigo.fdb"), "T_LINHAS"), 3000);
}

// A backup killed at points spread over its run leaves no file under its name, only a partial one that
// the next backup into that folder removes; the database opens with every row.
TEST_F(BackupCheckTest, AKilledBackupNeverTakesItsName) {
    const struct {
        const char* line;
        int occurrence;
    } points[] = {
        {"readied database", 1}, {"writing data for table T_LINHAS", 1},         {"records written", 1},
        {"writing index", 1},    {"closing file, committing, and finishing", 1},
    };
    const QString folder = tmp.file("backups");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& p : points) {
        SCOPED_TRACE(p.line);
        const QString file = folder + "/back_morto.gbk";
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELK_KILL_AT", p.line);
        env.insert("VELK_KILL_COUNT", QString::number(p.occurrence));
        child.setProcessEnvironment(env);
        const OwnLockFolder locks;
        locks.give(child);
        child.start(VELK_SERVICE_CHILD, {"backup", params.database, file});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"back_morto.gbk.parcial"});
        EXPECT_EQ(count(params.database, "T_LINHAS"), 3000);

        const QString seguinte = folder + "/back_seguinte.gbk";
        db::Services().Backup(params.database, seguinte);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"back_seguinte.gbk"});
        EXPECT_EQ(db::ReadBackupCheck(seguinte).state, db::BackupCheck::State::Sound);
        QFile::remove(seguinte);
    }
}
