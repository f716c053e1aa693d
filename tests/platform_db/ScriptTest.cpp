/*
 * Exercises script splitting, script execution, stored procedure calls and backup with restore
 * against real Firebird databases, and checks that the runner behaves as isql does. Split turns
 * text into statements with their starting lines, and those lines then come back through the
 * OnStatement and OnError callbacks during execution. The checks mostly read results back with a
 * separate query after the script has ended, so they see what was kept and not just what ran. The
 * last test runs each script twice, through the runner and through isql, on separate copies of one
 * empty database, and holds both to the same expected failures and rows.
 */
#include "Script.h"
#include "DbFixture.h"
#include "Isql.h"
#include "QtPrinters.h"
#include "QueryRows.h"
#include "Services.h"
#include "StoredProc.h"

#include <QFile>

using namespace db;

TEST(ScriptSplit, TerminatorsCommentsAndLines) {
    const QString text = "-- header comment\n"
                         "CREATE TABLE A (X INTEGER); /* between */\n"
                         "INSERT INTO A VALUES (';');\n"
                         "SET TERM ^ ;\n"
                         "CREATE PROCEDURE P AS\nBEGIN\n  EXIT; -- inside\nEND^\n"
                         "SET TERM ; ^\n"
                         "COMMIT;\n";
    const auto s = Script::Split(text);
    // An ASSERT, because the indexing below would run past the end if fewer statements came back.
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].text, QString("CREATE TABLE A (X INTEGER)"));
    EXPECT_EQ(s[0].line, 2);
    // A semicolon inside quotes is data and must not end the statement.
    EXPECT_EQ(s[1].text, QString("INSERT INTO A VALUES (';')"));
    // SET TERM is itself ended by the terminator still in force, so "SET TERM ^ ;" loses its
    // semicolon here, and the later "SET TERM ; ^" loses its caret.
    EXPECT_EQ(s[2].text, QString("SET TERM ^"));
    EXPECT_TRUE(s[3].text.startsWith("CREATE PROCEDURE P AS"));
    // With ^ in force, the semicolons of the body stay in the text, so the whole procedure is one
    // statement.
    EXPECT_TRUE(s[3].text.contains("EXIT;"));
    EXPECT_EQ(s[3].line, 5);
    EXPECT_EQ(s[4].text, QString("SET TERM ;"));
    EXPECT_EQ(s[5].text, QString("COMMIT"));
}

class ScriptTest : public DbTest {};

TEST_F(ScriptTest, CreatesProcedureAndTriggerWithSetTerm) {
    const QString path = tmp.file("VELK-1.sql");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The %1 takes the path of the fixture's database, so the script's CONNECT names the same
    // database that params describes. The text is written as UTF-8, which the check on NOME
    // further down depends on.
    f.write(
        QString("SET SQL DIALECT 3;\n"
                "CONNECT '%1' USER 'SYSDBA' PASSWORD 'masterkey';\n"
                "CREATE GENERATOR GEN_COD_ITEM;\n"
                "CREATE TABLE ITEM (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), DOBRO INTEGER);\n"
                "SET TERM ^ ;\n"
                "CREATE TRIGGER ITEM_BI FOR ITEM ACTIVE BEFORE INSERT POSITION 0 AS\n"
                "BEGIN\n"
                "  IF (NEW.CODIGO IS NULL OR NEW.CODIGO = 0) THEN NEW.CODIGO = GEN_ID(GEN_COD_ITEM, 1);\n"
                "  NEW.DOBRO = NEW.CODIGO * 2;\n"
                "END^\n"
                "CREATE PROCEDURE SOMA (A INTEGER, B INTEGER) RETURNS (TOTAL INTEGER) AS\n"
                "BEGIN\n  TOTAL = A + B;\n  SUSPEND;\nEND^\n"
                "SET TERM ; ^\n"
                "INSERT INTO ITEM (NOME) VALUES ('AÇÃO');\n"
                "COMMIT WORK;\n")
            .arg(params.database)
            .toUtf8());
    // Closing flushes the buffered text; ExecuteFile opens the same path by name and could
    // otherwise read a short file.
    f.close();

    Script script(&db);
    QList<int> lines;
    script.OnStatement = [&](const ScriptStatement& s) { lines << s.line; };
    EXPECT_EQ(script.ExecuteFile(path), 0);
    EXPECT_EQ(lines.first(), 1);

    Transaction t(&db);
    Query q(&db, &t);
    q.setSQL("SELECT CODIGO, NOME, DOBRO FROM ITEM");
    q.Open();
    // The INSERT gives no CODIGO, so the trigger draws 1 from the new generator and sets DOBRO to
    // 1 * 2 = 2. Both values show that the trigger body was created whole.
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("DOBRO").AsInteger(), 2);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), QString("AÇÃO"));

    StoredProc sp(&db, &t);
    // Lower case on purpose: the procedure was created unquoted, so Firebird stores it as SOMA and
    // the name must still find it.
    sp.setStoredProcName("soma");
    sp.ParamByName("A").setAsInteger(2);
    sp.ParamByName("B").setAsInteger(40);
    sp.ExecProc();
    EXPECT_EQ(sp.FieldByName("TOTAL").AsInteger(), 42);
    // SUSPEND makes the procedure selectable too, so the same parameters, 2 and 40, must give 42
    // through Open as well as through ExecProc.
    sp.Open();
    EXPECT_EQ(sp.FieldByName("TOTAL").AsInteger(), 42);
    // The setter itself must refuse text that is not a plain name, before any ExecProc or Open.
    EXPECT_THROW(sp.setStoredProcName("X; DROP TABLE ITEM"), DbError);
}

TEST_F(ScriptTest, FailingStatementIsReportedWithItsLineAndTheCallerChoosesToGoOn) {
    const QString text = "CREATE TABLE T1 (A INTEGER);\n"
                         "INSERT INTO NAO_EXISTE VALUES (1);\n"
                         "\n"
                         "INSERT INTO T1 VALUES (7);\n";
    Script goOn(&db);
    QList<ScriptError> errors;
    goOn.OnError = [&](const ScriptError& e) {
        errors << e;
        return true;
    };
    EXPECT_EQ(goOn.Execute(text), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_TRUE(errors[0].message.contains("NAO_EXISTE"));

    Transaction t(&db);
    Query q(&db, &t);
    q.setSQL("SELECT A FROM T1");
    q.Open();
    EXPECT_EQ(q.FieldByName("A").AsInteger(), 7);
    q.Close();
    // Ends the reading transaction before the next script runs, so that the later Open of q does
    // not read through the old one.
    t.Commit();

    // With no OnError set, the first failure throws. The row 8 inserted before it is undone and
    // the 9 after it is never reached, leaving only the 7 from the first script.
    Script stop(&db);
    try {
        stop.Execute("INSERT INTO T1 VALUES (8);\nBAD STATEMENT;\nINSERT INTO T1 VALUES (9);");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("Linha 2:"));
    }
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1); // nothing of the stopped script stays
}

TEST_F(ScriptTest, BackupThenRestoreGivesTheSameRows) {
    db.ExecuteImmediate("CREATE TABLE B (K INTEGER, NOME VARCHAR(30))");
    Transaction t(&db);
    Query ins(&db, &t);
    ins.setSQL("INSERT INTO B VALUES (:K, :N)");
    for (int i = 0; i < 50; ++i) {
        ins.ParamByName("K").setAsInteger(i);
        ins.ParamByName("N").setAsString(QString("NOME %1 ÇÃ").arg(i));
        ins.ExecSQL();
    }
    // The backup reads through its own connection, so rows not yet committed would be missing from
    // it.
    t.Commit();

    Services svc;
    QStringList lines;
    svc.OnLine = [&](const QString& l) { lines << l; };
    const QString gbk = tmp.file("copia.gbk");
    svc.Backup(params.database, gbk);
    EXPECT_TRUE(QFile::exists(gbk));
    EXPECT_FALSE(lines.isEmpty());

    const QString restored = tmp.file("restaurado.fdb");
    lines.clear();
    svc.Restore(gbk, restored);
    EXPECT_FALSE(lines.isEmpty());
    EXPECT_THROW(svc.Restore(gbk, restored), DbError); // exists, not replaced

    Database other;
    ConnectParams p = params;
    p.database = restored;
    other.Open(p);
    Transaction t2(&other);
    Query q(&other, &t2);
    q.setSQL("SELECT COUNT(*) AS N, MAX(NOME) AS M FROM B");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 50);
    // MAX compares text, not numbers: "NOME 9" sorts after "NOME 49" because 9 is greater than 4
    // at the first differing character.
    EXPECT_EQ(q.FieldByName("M").AsString(), QString("NOME 9 ÇÃ"));
}

namespace {

// One script with the outcome expected of isql; the runner is held to the same failures and rows.
struct IsqlCase {
    const char* what;
    const char* script;
    int failures; // under isql
    const char* probe;
    QStringList rows; // the probe's rows after the script, under isql
};

// A copy of an empty database, each case's own.
QString emptyCopy(const QString& empty, const QString& path) {
    // QFile::copy does not overwrite, so a path already in use yields an empty string.
    if (!QFile::copy(empty, path)) return {};
    // The copy takes over the source's permissions, so the owner's read and write access is set
    // explicitly.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// The script run by the program's runner on the database: the failures, then the probe's rows.
std::pair<int, QStringList> runnerRun(const QString& path, const QString& script, const QString& probe,
                                      ScriptTransactions transactions = ScriptTransactions::Isql) {
    ConnectParams p;
    p.database = path;
    Database d;
    d.Open(p);
    Script runner(&d, transactions);
    int failures = 0;
    runner.OnError = [&](const ScriptError&) {
        ++failures;
        // Always goes on, so that the count covers the whole script, as the expected isql count
        // does.
        return true;
    };
    runner.Execute(script);
    return {failures, queryRows(d, probe)};
}

} // namespace

// The runner takes its transactions as isql takes them: what isql refuses of a script the program refuses
// too (a block that changes metadata on the transaction begun before DDL committed apart), what it sees
// and keeps is what the program sees and keeps. The scripts shipped up to level 130 keep the runner they
// were written for, which takes that block.
TEST(ScriptAsIsql, FailsAndKeepsWhatIsqlDoes) {
    // In the third case the first INSERT counts 0 because its transaction began before T1 was
    // committed, and the one after COMMIT counts 1. In the fourth, row 1 and T3 are rolled back,
    // while T2 and row 2 stay. The order of the first two entries matters, as the final check
    // picks them by index.
    const IsqlCase cases[] = {
        {"a block altering a table created after the transaction began",
         "CREATE TABLE T1 (A INTEGER);\n"
         "SET TERM ^ ;\n"
         "EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'ALTER TABLE T1 ADD B INTEGER'; END^\n"
         "SET TERM ; ^\n",
         1,
         "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'T1'",
         {"A"}},
        {"the same block after a COMMIT",
         "CREATE TABLE T1 (A INTEGER);\n"
         "COMMIT;\n"
         "SET TERM ^ ;\n"
         "EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'ALTER TABLE T1 ADD B INTEGER'; END^\n"
         "SET TERM ; ^\n",
         0,
         "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'T1' ORDER BY 1",
         {"A", "B"}},
        {"a statement sees the system tables as they were when its transaction began",
         "CREATE TABLE T1 (A INTEGER);\n"
         "INSERT INTO T1 SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T1';\n"
         "COMMIT;\n"
         "INSERT INTO T1 SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T1';\n",
         0,
         "SELECT A FROM T1 ORDER BY A",
         {"0", "1"}},
        {"a ROLLBACK takes rows back and DDL run with AUTODDL off, the end of the text commits",
         "CREATE TABLE T1 (A INTEGER);\n"
         "COMMIT;\n"
         "INSERT INTO T1 VALUES (1);\n"
         "ROLLBACK;\n"
         "SET AUTODDL OFF;\n"
         "CREATE TABLE T3 (A INTEGER);\n"
         "ROLLBACK;\n"
         "SET AUTODDL ON;\n"
         "CREATE TABLE T2 (A INTEGER);\n"
         "INSERT INTO T1 VALUES (2);\n",
         0,
         "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'T' UNION "
         "ALL SELECT CAST(A AS VARCHAR(10)) FROM T1 ORDER BY 1",
         {"2", "T1", "T2"}},
        {"a body keeps its comments in its source",
         "SET TERM ^ ;\n"
         "CREATE PROCEDURE P (X INTEGER -- the value\n"
         ") RETURNS (Y INTEGER) AS\n"
         "BEGIN\n"
         "  -- doubled\n"
         "  Y = 2 * X; /* once */ SUSPEND;\n"
         "END^\n"
         "SET TERM ; ^\n",
         0,
         "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'P'",
         {"BEGIN\n  -- doubled\n  Y = 2 * X; /* once */ SUSPEND;\nEND"}},
    };
    TempDir tmp;
    ConnectParams p;
    p.database = tmp.file("vazio.fdb");
    Database d;
    d.Create(p);
    // Closed before any copying, so the file is complete and no longer in use by this connection.
    d.Close();
    int n = 0;
    for (const IsqlCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Numbers the file names so that no case meets a database left by an earlier one.
        ++n;
        const auto [failures, rows] =
            runnerRun(emptyCopy(p.database, tmp.file(QString("runner%1.fdb").arg(n))), c.script, c.probe);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(rows, c.rows);

        ConnectParams isqlDatabase = p;
        isqlDatabase.database = emptyCopy(p.database, tmp.file(QString("isql%1.fdb").arg(n)));
        const IsqlRun isql = runIsql(isqlDatabase.database, c.script, p.user, p.password);
        // Stops the whole test, remaining cases included, since without isql there is nothing to
        // compare with.
        ASSERT_TRUE(isql.started) << isql.errors.toStdString();
        EXPECT_EQ(isql.failures, c.failures) << isql.errors.toStdString();
        Database after;
        after.Open(isqlDatabase);
        EXPECT_EQ(queryRows(after, c.probe), c.rows);
    }

    // The first case's script under Shared transactions: the block that fails under Isql now
    // succeeds and adds column B. The second case's probe is used because its ORDER BY fixes the
    // order of the two rows.
    const auto [failures, rows] = runnerRun(emptyCopy(p.database, tmp.file("shipped.fdb")), cases[0].script,
                                            cases[1].probe, ScriptTransactions::Shared);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(rows, (QStringList{"A", "B"}));
}
