#include "DbFixture.h"
#include "UpdateSql.h"

#include <QStringList>
#include <optional>
#include <vector>

using namespace db;

// A transaction's guard answers for every write of its datasets, each asked once with the query and what it
// writes; a statement written by hand and a procedure that writes are asked by their kind before they run; a
// guard that may write nothing makes the transaction read-only. A transaction with no guard of its own
// answers to the window acting, unless it is the program's own.

namespace {

class Guard : public WriteGuard {
public:
    bool insert = false, modify = false, remove = false;
    std::vector<std::pair<const Query*, WriteKind>> asked;

    bool mayWrite() const override { return insert || modify || remove; }
    void checkWrite(const Query* q, WriteKind kind) override {
        asked.emplace_back(q, kind);
        const bool ok = kind == WriteKind::Insert ? insert : kind == WriteKind::Modify ? modify : remove;
        if (!ok) Abort();
    }
};

class WriteGuardTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        exec("CREATE TABLE T (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))");
        exec("INSERT INTO T VALUES (1, 'A')");
    }
    QStringList names() {
        Transaction t(&db);
        Query q(&db, &t);
        q.setSQL("SELECT NOME FROM T ORDER BY CODIGO");
        QStringList out;
        for (q.Open(); !q.Eof(); q.Next())
            out << q.Fields(0).AsString();
        return out;
    }
};

} // namespace

TEST_F(WriteGuardTest, EachDatasetWriteAsksItsRightBeforeAnythingChanges) {
    Guard guard;
    guard.modify = true;
    Transaction t(&db);
    t.setGuard(&guard);
    Query q(&db, &t);
    UpdateSql up("T", {"CODIGO"});
    q.setUpdateObject(&up);
    q.setSQL("SELECT CODIGO, NOME FROM T");
    q.Open();
    EXPECT_THROW(q.Append(), EAbort);
    EXPECT_EQ(q.State(), DataSetState::Browse);
    EXPECT_THROW(q.Delete(), EAbort);
    q.Edit();
    q.FieldByName("NOME").setAsString("B");
    q.Post();
    t.Commit();
    EXPECT_EQ(names(), QStringList{"B"});
    const std::vector<std::pair<const Query*, WriteKind>> expected{
        {&q, WriteKind::Insert}, {&q, WriteKind::Delete}, {&q, WriteKind::Modify}};
    EXPECT_EQ(guard.asked, expected);
}

TEST_F(WriteGuardTest, AViewOnlyTransactionIsReadOnlyAndItsStatementsAreRefusedAsRights) {
    Guard guard;
    Transaction t(&db);
    t.setGuard(&guard);
    Query q(&db, &t);
    q.setSQL("SELECT NOME FROM T");
    q.Open();
    EXPECT_TRUE(t.ReadOnly());
    const struct {
        const char* sql;
        WriteKind kind;
    } casos[] = {{"INSERT INTO T VALUES (2, 'C')", WriteKind::Insert},
                 {"UPDATE T SET NOME = 'D'", WriteKind::Modify},
                 {"DELETE FROM T", WriteKind::Delete},
                 {"EXECUTE BLOCK AS BEGIN UPDATE T SET NOME = 'E'; END", WriteKind::Modify}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        guard.asked.clear();
        Query w(&db, &t);
        w.setSQL(c.sql);
        EXPECT_THROW(w.ExecSQL(), EAbort);
        const std::vector<std::pair<const Query*, WriteKind>> expected{{&w, c.kind}};
        EXPECT_EQ(guard.asked, expected);
    }
    t.Commit();
    EXPECT_EQ(names(), QStringList{"A"});
}

TEST_F(WriteGuardTest, ATransactionStartedBeforeItsGuardStartsAgainInTheGuardsMode) {
    Transaction t(&db);
    Query q(&db, &t);
    q.setSQL("SELECT NOME FROM T");
    q.Prepare();
    ASSERT_TRUE(t.InTransaction());
    EXPECT_FALSE(t.ReadOnly());
    Guard guard;
    t.setGuard(&guard);
    q.Open();
    EXPECT_TRUE(t.ReadOnly());
    // with rows open it keeps running as it is: the datasets' own checks still hold
    guard.modify = true;
    t.setGuard(&guard);
    EXPECT_TRUE(t.ReadOnly());
    EXPECT_TRUE(q.Active());
}

namespace {

class StatementWritesTest : public WriteGuardTest {
protected:
    void SetUp() override {
        WriteGuardTest::SetUp();
        exec("CREATE GLOBAL TEMPORARY TABLE RASCUNHO (N INTEGER) ON COMMIT DELETE ROWS");
        exec("CREATE PROCEDURE MUDA AS BEGIN UPDATE T SET NOME = 'M'; END");
        exec("CREATE PROCEDURE INCLUI AS BEGIN INSERT INTO T VALUES (9, 'I'); END");
        exec("CREATE PROCEDURE CHAMA AS BEGIN EXECUTE PROCEDURE INCLUI; END");
        exec("CREATE PROCEDURE APAGA RETURNS (N INTEGER) AS BEGIN DELETE FROM T; N = 1; SUSPEND; END");
        exec("CREATE PROCEDURE SO_RASCUNHO AS BEGIN INSERT INTO RASCUNHO VALUES (1); END");
        exec("CREATE PROCEDURE LE RETURNS (N INTEGER) AS BEGIN "
             "/* UPDATE T SET NOME = 'X' */ -- DELETE FROM T\n"
             "FOR SELECT CODIGO FROM T WHERE NOME <> 'UPDATE T SET' INTO :N DO SUSPEND; END");
    }
};

} // namespace

// Each statement is asked by what it writes before it runs; a refusal leaves every row as it was, and what
// writes only temporary rows or reads asks nothing.
TEST_F(StatementWritesTest, StatementsAndProceduresAreAskedByTheirKindBeforeTheyRun) {
    const struct {
        const char* sql;
        std::optional<WriteKind> kind;
    } casos[] = {
        {"INSERT INTO T VALUES (2, 'C')", WriteKind::Insert},
        {"INSERT INTO T VALUES (3, 'R') RETURNING CODIGO", WriteKind::Insert},
        {"UPDATE T SET NOME = 'D' WHERE CODIGO = 1", WriteKind::Modify},
        {"UPDATE OR INSERT INTO T (CODIGO, NOME) VALUES (1, 'U')", WriteKind::Modify},
        {"DELETE FROM T", WriteKind::Delete},
        {"EXECUTE PROCEDURE MUDA", WriteKind::Modify},
        {"EXECUTE PROCEDURE CHAMA", WriteKind::Insert},
        {"SELECT N FROM APAGA", WriteKind::Delete},
        {"EXECUTE PROCEDURE SO_RASCUNHO", std::nullopt},
        {"INSERT INTO RASCUNHO VALUES (5)", std::nullopt},
        {"SELECT N FROM LE", std::nullopt},
        {"SELECT CODIGO FROM T FOR UPDATE WITH LOCK", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        // every right but the statement's own: the transaction runs read-write, so only the asking refuses
        Guard guard;
        guard.insert = c.kind != WriteKind::Insert;
        guard.modify = c.kind != WriteKind::Modify;
        guard.remove = c.kind != WriteKind::Delete;
        Transaction t(&db);
        t.setGuard(&guard);
        Query w(&db, &t);
        w.setSQL(c.sql);
        if (c.kind) {
            EXPECT_THROW(QString(c.sql).startsWith("SELECT") ? w.Open() : w.ExecSQL(), EAbort);
            const std::vector<std::pair<const Query*, WriteKind>> expected{{&w, *c.kind}};
            EXPECT_EQ(guard.asked, expected);
        } else {
            EXPECT_NO_THROW(QString(c.sql).startsWith("SELECT") ? w.Open() : w.ExecSQL());
            EXPECT_TRUE(guard.asked.empty());
        }
        t.Rollback();
        EXPECT_EQ(names(), QStringList{"A"});
    }
}

// The window acting answers for a transaction that names no guard; the transaction's own guard and the
// program's own writes do not ask it.
TEST_F(StatementWritesTest, ATransactionWithNoGuardAnswersToTheWindowActing) {
    Guard janela; // may only view
    Guard propria;
    propria.insert = true;
    {
        ActingGuard acting(&janela);
        Transaction livre(&db);
        Query w(&db, &livre);
        w.setSQL("INSERT INTO T VALUES (2, 'C')");
        EXPECT_THROW(w.ExecSQL(), EAbort);
        EXPECT_EQ(janela.asked.size(), 1u);

        Transaction guardada(&db);
        guardada.setGuard(&propria);
        Query g(&db, &guardada);
        g.setSQL("INSERT INTO T VALUES (3, 'G')");
        g.ExecSQL();
        guardada.Commit();

        Transaction programa(&db);
        programa.setProgramOwn(true);
        Query p(&db, &programa);
        p.setSQL("UPDATE T SET NOME = 'P' WHERE CODIGO = 1");
        p.ExecSQL();
        programa.Commit();
    }
    EXPECT_EQ(janela.asked.size(), 1u);
    EXPECT_EQ(propria.asked.size(), 1u);
    // once the window's event ends, no window acts
    Transaction depois(&db);
    Query d(&db, &depois);
    d.setSQL("INSERT INTO T VALUES (4, 'D')");
    d.ExecSQL();
    depois.Commit();
    EXPECT_EQ(names(), (QStringList{"P", "G", "D"}));
}
