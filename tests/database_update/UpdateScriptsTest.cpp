#include "ModuloU.h"
#include "QueryRows.h"
#include "ReleasedDatabase.h"
#include "SchemaObjects.h"
#include "TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QMap<QString, QString> objectsOf(const QString& path) {
    db::Database d;
    d.Open(TModulo::connectParams(path));
    return schemaObjects(d);
}

const QString kUpdates = QStringLiteral(VELK_SOURCE_DIR "/database/updates");

// The tables the creation files give rows to (the seed stage of every folder), TBL_SCRIPTS aside: its
// rows name the levels, compared on their own.
QStringList seededTables() {
    static const QRegularExpression write(
        R"(^\s*(?:UPDATE\s+OR\s+)?INSERT\s+INTO\s+(\w+)|^\s*UPDATE\s+(\w+)\s+SET)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QSet<QString> tables;
    const QDir database(QStringLiteral(VELK_SOURCE_DIR "/database"));
    for (const QString& folder : database.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder == "cep" || folder == "updates") continue;
        QFile f(database.filePath(folder + "/50-seed.sql"));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto it = write.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            tables << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toUpper();
        }
    }
    tables.remove("TBL_SCRIPTS");
    QStringList out(tables.begin(), tables.end());
    out.sort();
    return out;
}

// Every row of a table, sorted, its columns in order but for the dates and times (when each database was
// made) and for a generated key where a unique key names the row (a row an update script adds gets
// another number than in a new database).
QStringList tableRows(db::Database& d, const QString& table) {
    const QString generatedKey =
        "SELECT 1 FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = "
        "C.RDB$INDEX_NAME WHERE C.RDB$RELATION_NAME = R.RDB$RELATION_NAME AND C.RDB$CONSTRAINT_TYPE = "
        "'PRIMARY KEY' AND S.RDB$FIELD_NAME = R.RDB$FIELD_NAME AND EXISTS (SELECT 1 FROM "
        "RDB$RELATION_CONSTRAINTS U WHERE U.RDB$RELATION_NAME = C.RDB$RELATION_NAME AND "
        "U.RDB$CONSTRAINT_TYPE = 'UNIQUE')";
    const QStringList columns =
        queryRows(d, "SELECT TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                     "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = '" +
                         table + "' AND F.RDB$FIELD_TYPE NOT IN (12, 13, 35) AND NOT EXISTS (" +
                         generatedKey + ") ORDER BY R.RDB$FIELD_POSITION");
    QStringList rows = queryRows(d, "SELECT " + columns.join(", ") + " FROM " + table);
    rows.sort();
    return rows;
}

// The shipped scripts' recorded checksums, by file name.
QMap<QString, QString> recordedChecksums() {
    QMap<QString, QString> out;
    QFile f(kUpdates + "/SHA256SUMS");
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QString hash = line.section(' ', 0, 0);
        out[line.section(' ', 1).trimmed().remove(QRegularExpression("^\\*"))] = hash;
    }
    return out;
}

} // namespace

// A database of each past release kept (level-<n>), brought up by the shipped update scripts (run twice,
// as a kill mid-update makes the program do), holds object for object what a new database holds, and
// the rows a new database starts with. A schema change without its update script fails here, naming
// the object; a seeded row the scripts do not bring, naming its table.
class UpdateScripts : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(KeptLevels, UpdateScripts, ::testing::ValuesIn(ReleasedDatabase::levels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

TEST_P(UpdateScripts, BringADatabaseOfAPastReleaseToANewOne) {
    const int level = GetParam();
    TempDir dir;
    const QString updated = dir.file("ATUALIZADO.FDB");
    ReleasedDatabase::copyTo(updated, level);
    ASSERT_FALSE(ReleasedDatabase::updateFiles(level).isEmpty());
    for (int run = 1; run <= 2; ++run)
        EXPECT_EQ(ReleasedDatabase::runUpdates(updated, level), QStringList{}) << "run " << run;

    const TestDatabase fresh;
    const QMap<QString, QString> expected = objectsOf(fresh.mainPath());
    const QStringList differences = schemaDifferences(expected, objectsOf(updated));
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " objects differ from a new database:\n"
                                       << differences.join('\n').toStdString();

    // Each script recorded itself once, whatever the number of runs.
    QStringList levels{QString("VELK-%1.SQL").arg(level)};
    for (const QString& file : ReleasedDatabase::updateFiles(level))
        levels << file.section('/', -1).toUpper();
    db::Database d;
    d.Open(TModulo::connectParams(updated));
    EXPECT_EQ(queryRows(d, "SELECT ARQUIVO FROM TBL_SCRIPTS ORDER BY NR_SCRIPT"), levels);

    // The settings, accounts and rights a new database starts with, as it has them.
    db::Database n;
    n.Open(TModulo::connectParams(fresh.mainPath()));
    const QStringList tables = seededTables();
    EXPECT_TRUE(tables.contains("TBL_CONFIG") && tables.contains("TBL_PERMISSAO"))
        << tables.join(' ').toStdString();
    for (const QString& table : tables) {
        const QStringList got = tableRows(d, table);
        const QStringList want = tableRows(n, table);
        QStringList differ;
        for (const QString& r : want)
            if (!got.contains(r)) differ << "missing: " + r;
        for (const QString& r : got)
            if (!want.contains(r)) differ << "not in a new database: " + r;
        EXPECT_TRUE(differ.isEmpty()) << table.toStdString() << ":\n" << differ.join('\n').toStdString();
    }
}

// What the comparison sees of a new database: every kind of object, and the columns and sources of the
// changes the scripts bring.
TEST(SchemaComparison, SeesEveryKindOfObject) {
    const TestDatabase fresh;
    const QMap<QString, QString> expected = objectsOf(fresh.mainPath());
    QMap<QString, int> kinds;
    for (const QString& key : expected.keys())
        ++kinds[key.section(' ', 0, 0)];
    for (const char* kind : {"table", "column", "constraint", "index", "trigger", "procedure", "parameter",
                             "exception", "generator"})
        EXPECT_GT(kinds.value(kind), 0) << kind;
    EXPECT_TRUE(expected.value("column TBL_MOVIMENTO.CH_CONDPAG_GERACAO")
                    .startsWith("after: CH_MOV_TRANSFERENCIA\n"));
    EXPECT_TRUE(expected.value("trigger TBL_COMPRA_TOTAIS").contains("P04_VII"));
}

// A script on main is shipped: every run of the program brings a workshop's database to its level, and a
// database at a level never runs that level's script again, so a later change to it would reach none of
// them. Every script has its checksum recorded in database/updates/SHA256SUMS (the one being written on
// a branch records it as it goes), and each file recorded there is as it was recorded.
TEST(ShippedScripts, StayAsTheyWereShipped) {
    QMap<int, QString> scripts;
    for (const QString& name : QDir(kUpdates).entryList({"VELK-*.sql"}, QDir::Files))
        scripts[Numero_Script(name)] = name;
    ASSERT_FALSE(scripts.isEmpty());
    const QMap<QString, QString> recorded = recordedChecksums();
    for (const QString& name : std::as_const(scripts))
        EXPECT_TRUE(recorded.contains(name))
            << name.toStdString() << " has no checksum: record it in SHA256SUMS (sha256sum "
            << name.toStdString() << " >> SHA256SUMS)";
    for (auto it = recorded.cbegin(); it != recorded.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QFile f(kUpdates + "/" + it.key());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "a shipped script was removed";
        EXPECT_EQ(
            QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()),
            it.value())
            << it.key().toStdString() << " changed after it was shipped: put the change in the next level's "
            << "script instead";
    }
}
