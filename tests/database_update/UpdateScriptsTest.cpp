#include "ModuloU.h"
#include "QueryRows.h"
#include "ReleasedDatabase.h"
#include "SchemaObjects.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

QMap<QString, QString> objectsOf(const QString& path) {
    db::Database d;
    d.Open(TModulo::connectParams(path));
    return schemaObjects(d);
}

} // namespace

// A database of the last release, brought up by the shipped update scripts (run twice, as a kill
// mid-update makes the program do), holds object for object what a new database holds. A schema change
// without its update script fails here, naming the object.
TEST(UpdateScripts, BringADatabaseOfTheLastReleaseToTheSchemaOfANewOne) {
    TempDir dir;
    const QString updated = dir.file("ATUALIZADO.FDB");
    ReleasedDatabase::copyTo(updated);
    ASSERT_FALSE(ReleasedDatabase::updateFiles().isEmpty());
    for (int run = 1; run <= 2; ++run)
        EXPECT_EQ(ReleasedDatabase::runUpdates(updated), QStringList{}) << "run " << run;

    const TestDatabase fresh;
    const QMap<QString, QString> expected = objectsOf(fresh.mainPath());
    const QStringList differences = schemaDifferences(expected, objectsOf(updated));
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " objects differ from a new database:\n"
                                       << differences.join('\n').toStdString();

    // Each script recorded itself once, whatever the number of runs.
    QStringList levels{QString("VELK-%1.SQL").arg(ReleasedDatabase::kLevel)};
    for (const QString& file : ReleasedDatabase::updateFiles())
        levels << file.section('/', -1).toUpper();
    db::Database d;
    d.Open(TModulo::connectParams(updated));
    EXPECT_EQ(queryRows(d, "SELECT ARQUIVO FROM TBL_SCRIPTS ORDER BY NR_SCRIPT"), levels);

    // The comparison sees every kind of object a new database holds.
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
