#include "DbError.h"
#include "Isql.h"
#include "QtPrinters.h"
#include "QueryRows.h"
#include "SchemaBuilder.h"
#include "SchemaObjects.h"
#include "SchemaRoutines.h"
#include "Script.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Writes the files of a schema folder: {"core/10-tables.sql", text}, ...
void writeSchema(const QString& root, const QList<std::pair<QString, QString>>& files) {
    for (const auto& [name, text] : files) {
        QDir().mkpath(QFileInfo(root + "/" + name).absolutePath());
        QFile f(root + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
}

const QStringList kFolders = {"core", "registries"};

QMap<QString, QString> objectsOfFile(const QString& path) {
    db::Database d;
    db::ConnectParams p;
    p.database = path;
    d.Open(p);
    return schemaObjects(d);
}

const QString kTables = "CREATE TABLE T (A INTEGER, B INTEGER);\nCOMMIT;\n";

// A schema as a past level had it: DOBRO(X) gives Y, USA reads it, T's trigger fills B with it.
const QList<std::pair<QString, QString>> kPast = {
    {"core/10-tables.sql", kTables},
    {"core/30-procedures.sql",
     "SET TERM ^ ;\n"
     "CREATE PROCEDURE DOBRO (X INTEGER) RETURNS (Y INTEGER) AS BEGIN Y = 2 * X; SUSPEND; END^\n"
     "CREATE PROCEDURE USA (X INTEGER) RETURNS (Y INTEGER) AS\n"
     "BEGIN\n  SELECT Y FROM DOBRO(:X) INTO :Y;\n  SUSPEND;\nEND^\n"
     "SET TERM ; ^\n"},
    {"core/40-triggers.sql", "SET TERM ^ ;\n"
                             "CREATE TRIGGER T_BI FOR T ACTIVE BEFORE INSERT POSITION 0 AS\n"
                             "BEGIN\n  SELECT Y FROM DOBRO(NEW.A) INTO NEW.B;\nEND^\n"
                             "SET TERM ; ^\n"},
};

// The level after it: DOBRO takes a factor and gives R, and moved to a folder that runs after USA's,
// which reads it through a view; the trigger calls it with its new parameters.
const QList<std::pair<QString, QString>> kNow = {
    {"core/10-tables.sql", kTables},
    {"core/25-views.sql", "CREATE VIEW V_DOBRO (X, R) AS SELECT 5, R FROM DOBRO(5, 3);\nCOMMIT;\n"},
    {"core/30-procedures.sql", "SET TERM ^ ;\n"
                               "-- reads the view\n"
                               "CREATE PROCEDURE USA (X INTEGER) RETURNS (Y INTEGER) AS\n"
                               "BEGIN\n"
                               "  SELECT R FROM V_DOBRO WHERE X = :X INTO :Y; -- through the view\n"
                               "  SUSPEND;\n"
                               "END^\n"
                               "SET TERM ; ^\n"},
    {"registries/30-procedures.sql",
     "SET TERM ^ ;\n"
     "CREATE PROCEDURE DOBRO (X INTEGER, F INTEGER = 2) RETURNS (R INTEGER) AS\nBEGIN\n  R = F * X;\n  "
     "SUSPEND;\nEND^\n"
     "SET TERM ; ^\n"},
    {"core/40-triggers.sql", "SET TERM ^ ;\n"
                             "CREATE TRIGGER T_BI FOR T ACTIVE BEFORE INSERT POSITION 0 AS\n"
                             "BEGIN\n  SELECT R FROM DOBRO(NEW.A, 10) INTO NEW.B;\nEND^\n"
                             "SET TERM ; ^\n"},
};

} // namespace

// The routines' script brings a database of a past level to the routines of the files, whatever their
// order and the parameters they changed (each procedure first gets its new parameters with an empty
// body), through the program's runner (run twice) and through isql: it then holds what a new database
// built from the same files holds, and works as one.
TEST(SchemaRoutinesScript, RemakesTheRoutinesOfAPastLevel) {
    TempDir tmp;
    writeSchema(tmp.file("past"), kPast);
    writeSchema(tmp.file("now"), kNow);
    const db::SchemaRoutines routines = db::SchemaRoutines::read(tmp.file("now"), kFolders);
    db::SchemaBuilder::create(tmp.file("new.fdb"), tmp.file("now"), kFolders);
    const QMap<QString, QString> expected = objectsOfFile(tmp.file("new.fdb"));
    ASSERT_TRUE(expected.contains("table V_DOBRO") && expected.contains("procedure DOBRO"));

    db::SchemaBuilder::create(tmp.file("past.fdb"), tmp.file("past"), kFolders);
    for (const bool isql : {false, true}) {
        SCOPED_TRACE(isql ? "isql" : "runner");
        const QString path = tmp.file(isql ? "isql.fdb" : "runner.fdb");
        ASSERT_TRUE(QFile::copy(tmp.file("past.fdb"), path));
        if (isql) {
            const IsqlRun run = runIsql(path, routines.script(), db::DefaultLogin::user);
            ASSERT_TRUE(run.started) << run.errors.toStdString();
            EXPECT_EQ(run.failures, 0) << run.errors.toStdString();
        } else {
            for (int run = 1; run <= 2; ++run) {
                db::Database d;
                d.Open({path});
                db::Script script(&d);
                QStringList failures;
                script.OnError = [&](const db::ScriptError& e) {
                    failures << routines.describe(e.line) + ": " + e.message;
                    return true;
                };
                script.Execute(routines.script());
                EXPECT_EQ(failures, QStringList{}) << "run " << run;
            }
        }
        const QStringList differences = schemaDifferences(expected, objectsOfFile(path));
        EXPECT_TRUE(differences.isEmpty()) << differences.join('\n').toStdString();

        db::Database d;
        d.Open({path});
        db::Transaction t(&d);
        db::Query q(&d, &t);
        q.setSQL("INSERT INTO T (A) VALUES (4)");
        q.ExecSQL();
        t.Commit();
        EXPECT_EQ(queryRows(d, "SELECT B FROM T"), QStringList{"40"});
        EXPECT_EQ(queryRows(d, "SELECT Y FROM USA(5)"), QStringList{"15"});
    }
}

// The routine files hold views, procedures and triggers alone, each once: anything else, or a name
// defined twice, is refused naming the file and the line, before any database is made.
TEST(SchemaRoutinesScript, RefusesAnythingElseInTheRoutineFiles) {
    const struct {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"core/30-procedures.sql",
         "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN END^\nSET TERM ; ^\n\nINSERT INTO T VALUES (1);\n",
         "core/30-procedures.sql, linha 5: este arquivo só cria visões, procedimentos e gatilhos."},
        {"core/40-triggers.sql", "ALTER TABLE T ADD C INTEGER;\n",
         "core/40-triggers.sql, linha 1: este arquivo só cria visões, procedimentos e gatilhos."},
        {"registries/30-procedures.sql", "SET TERM ^ ;\nCREATE PROCEDURE p AS BEGIN EXIT; END^\n",
         "registries/30-procedures.sql, linha 2: procedimento P criado mais de uma vez."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir tmp;
        writeSchema(tmp.path(), {{"core/10-tables.sql", kTables},
                                 {"core/30-procedures.sql",
                                  "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN END^\nSET TERM ; ^\n"},
                                 {c.file, c.text}});
        try {
            db::SchemaBuilder::create(tmp.file("new.fdb"), tmp.path(), kFolders);
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QString(c.message));
        }
        EXPECT_FALSE(QFile::exists(tmp.file("new.fdb")));
    }
}
