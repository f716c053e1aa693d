#include "ModuloU.h"
#include "QtPrinters.h"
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

// The database of a past release, updated from `level`, holds object for object what a new database
// holds, each script recorded once, and the rows a new database starts with.
void expectAsANewDatabase(const QString& updated, int level) {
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

// The views, procedures and triggers whose body a script's text carries, "PROCEDURE X (line n)": each
// statement that defines one, as it stands or in a string a block runs (EXECUTE STATEMENT), but for an
// empty body, which only lets go of what the body used.
QStringList bodiesIn(const QString& script) {
    static const QRegularExpression define(
        R"(\b(?:CREATE\s+OR\s+ALTER|CREATE|ALTER|RECREATE)\s+(PROCEDURE|TRIGGER|VIEW)\s+("[^"]+"|[\w$]+))",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression as(R"(\bAS\b)", QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const db::ScriptStatement& st : db::Script::Split(script)) {
        for (auto it = define.globalMatch(st.text); it.hasNext();) {
            const auto m = it.next();
            const QString rest = st.text.mid(m.capturedEnd());
            const auto a = as.match(rest);
            if (!a.hasMatch()) continue; // ALTER TRIGGER X INACTIVE and the like
            const QString body = rest.mid(a.capturedEnd()).simplified().toUpper();
            if (m.capturedStart() == 0 && (body == "BEGIN END" || body == "BEGIN SUSPEND; END")) continue;
            out << QString("%1 %2 (line %3)").arg(m.captured(1).toUpper(), m.captured(2)).arg(st.line);
        }
    }
    return out;
}

// The shipped scripts isql cannot run whole: VELK-130.sql changes metadata in blocks run on the
// transaction isql began before DDL it committed apart, and some 20 of its statements fail under isql.
// They run through the program's runner alone, with the transactions they were written for.
const QList<int> kRunnerOnly = {130};

} // namespace

// A database of each past release kept (level-<n>), brought up by the shipped update scripts and the
// views, procedures and triggers remade after them (the scripts run twice, as a kill before the end of
// the update makes the program do), holds object for object what a new database holds, and the rows a new
// database starts with. A schema change without its update script fails here, naming the object; a seeded row
// the scripts do not bring, naming its table.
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
    // the first run killed before the routines, the next start running it all again
    EXPECT_EQ(ReleasedDatabase::runUpdates(updated, level, false), QStringList{});
    EXPECT_EQ(ReleasedDatabase::runUpdates(updated, level), QStringList{});
    expectAsANewDatabase(updated, level);
}

// The same scripts as a person runs them by hand with isql, and the routines' script after them, bring
// the database to a new one's too: a script that only the program's runner takes fails here.
TEST_P(UpdateScripts, RunUnderIsqlAsWell) {
    const int level = GetParam();
    TempDir dir;
    const QString updated = dir.file("ATUALIZADO.FDB");
    ReleasedDatabase::copyTo(updated, level);
    EXPECT_EQ(ReleasedDatabase::runUpdatesWithIsql(updated, level, kRunnerOnly), QStringList{});
    expectAsANewDatabase(updated, level);
}

// The program's runner refuses what isql refuses: VELK-130.sql, run from level 129 as isql runs a
// script, fails from the COMMIT after a block that dropped a trigger on the transaction begun before the
// triggers' DDL committed apart (isql fails the same 14 statements, each after the engine's wait for the
// deadlock), while the runner it was written for takes it whole. So a new script written that way fails
// where it is written, not in a workshop.
TEST(ScriptsUnderIsql, TheRunnerRefusesAScriptOnlyTheOldRunnerTakes) {
    TempDir dir;
    const QString path = kUpdates + QString("/VELK-%1.sql").arg(Nivel_Script_Transacao_Unica);
    const QString text = ReleasedDatabase::read(path);
    QMap<db::ScriptTransactions, QStringList> failures;
    for (const auto transactions : {db::ScriptTransactions::Shared, db::ScriptTransactions::Isql}) {
        const QString database =
            dir.file(transactions == db::ScriptTransactions::Isql ? "ISQL.FDB" : "UM.FDB");
        ReleasedDatabase::copyTo(database, Nivel_Script_Transacao_Unica - 1);
        failures[transactions] =
            ReleasedDatabase::runWithRunner(database, "VELK-130.sql", text, transactions);
    }
    EXPECT_EQ(failures[db::ScriptTransactions::Shared], QStringList{});
    const QStringList& isql = failures[db::ScriptTransactions::Isql];
    EXPECT_EQ(isql.size(), 14) << isql.join('\n').toStdString();
    ASSERT_FALSE(isql.isEmpty());
    EXPECT_TRUE(isql.first().startsWith("VELK-130.sql, line 702: Conflito com o que outro comando do script "
                                        "alterou (deadlock)"))
        << isql.first().toStdString();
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

// A script carries what changes data or structure; the views, procedures and triggers have one source,
// their creation file, which every update applies after its last script. A script above the last level
// written the old way that carries a body fails here, naming it.
TEST(NewScripts, CarryNoViewProcedureOrTriggerBody) {
    const struct {
        const char* script;
        QStringList bodies;
    } cases[] = {
        {"SET TERM ^ ;\nCREATE OR ALTER PROCEDURE P (A INTEGER) AS\nBEGIN\n  A = 1;\nEND^\nSET TERM ; ^\n",
         {"PROCEDURE P (line 2)"}},
        {"SET TERM ^ ;\ncreate trigger t_bi for t before insert as begin new.a = 1; end^\n",
         {"TRIGGER t_bi (line 2)"}},
        {"CREATE VIEW V AS SELECT 1 AS UM FROM RDB$DATABASE;", {"VIEW V (line 1)"}},
        {"SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN\n  EXECUTE STATEMENT 'RECREATE TRIGGER T_BI FOR T AS BEGIN "
         "END';\n"
         "END^\n",
         {"TRIGGER T_BI (line 2)"}},
        // what a script may hold: an empty body that lets go of a column, drops, other objects
        {"SET TERM ^ ;\nCREATE OR ALTER PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS BEGIN SUSPEND; END^\n"
         "CREATE OR ALTER TRIGGER T_BI FOR T BEFORE INSERT AS\nBEGIN\nEND^\nSET TERM ; ^\n"
         "ALTER TRIGGER T_BU INACTIVE;\nDROP TRIGGER T_BU;\nDROP PROCEDURE P;\nDROP VIEW V;\n"
         "CREATE OR ALTER EXCEPTION EX_PROCEDURE 'O procedimento AS falhou';\n"
         "ALTER TABLE T ADD A INTEGER;\n",
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bodiesIn(c.script), c.bodies) << c.script;
    // The scripts written before carry them all.
    QFile shipped(kUpdates + QString("/VELK-%1.sql").arg(Nivel_Script_Transacao_Unica));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_GT(bodiesIn(QString::fromUtf8(shipped.readAll())).size(), 10);

    for (const QString& name : QDir(kUpdates).entryList({"VELK-*.sql"}, QDir::Files)) {
        if (Numero_Script(name) <= Nivel_Script_Transacao_Unica) continue;
        QFile f(kUpdates + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(bodiesIn(Le_Texto_Script(f.readAll())), QStringList{})
            << name.toStdString() << " carries these bodies: write them in their creation files alone "
            << "(database/README.md)";
    }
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
