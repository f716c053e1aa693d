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
    void checkWrite(const Write& w) override {
        asked.emplace_back(w.query, w.kind);
        if (ActionScope::covered(w.screen, w.kind)) return;
        const bool ok = w.kind == WriteKind::Insert ? insert : w.kind == WriteKind::Modify ? modify : remove;
        if (!ok) Abort();
    }
};

// An action that declared one kind of write, on screen 0.
class Acao : public ActionScope {
public:
    Acao(WriteGuard* janela, WriteKind kind) : ActionScope(janela), kind_(kind) {}
    bool declares(int screen, WriteKind kind) const override { return screen == 0 && kind == kind_; }

private:
    WriteKind kind_;
};

// The writes told as undeclared while it lives.
class Undeclared {
public:
    Undeclared() {
        setUndeclaredWriteHandler([this](const QString& w) { told << w; });
    }
    ~Undeclared() {
        setUndeclaredWriteHandler(
            [](const QString& what) { ADD_FAILURE() << "escrita não declarada: " << what.toStdString(); });
    }
    QStringList told;
};

class WriteGuardTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db.setAnswersToWindows(true);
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
    Undeclared blocoSemDeclarar;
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

// Each statement is asked by the kind the engine prepared it as, or the kind its own code declared; a
// procedure or block that says nothing of what it writes is asked as a change and told as undeclared. A
// refusal leaves every row as it was, and a read asks nothing.
TEST_F(WriteGuardTest, StatementsAreAskedByTheirPreparedOrDeclaredKindBeforeTheyRun) {
    exec("CREATE PROCEDURE INCLUI AS BEGIN INSERT INTO T VALUES (9, 'I'); END");
    exec("CREATE PROCEDURE APAGA RETURNS (N INTEGER) AS BEGIN DELETE FROM T; N = 1; SUSPEND; END");
    const struct {
        const char* sql;
        std::optional<WriteKind> declared;
        std::optional<WriteKind> kind;
        bool undeclared;
    } casos[] = {
        {"INSERT INTO T VALUES (2, 'C')", {}, WriteKind::Insert, false},
        {"INSERT INTO T VALUES (3, 'R') RETURNING CODIGO", {}, WriteKind::Insert, false},
        {"UPDATE T SET NOME = 'D' WHERE CODIGO = 1", {}, WriteKind::Modify, false},
        {"DELETE FROM T", {}, WriteKind::Delete, false},
        {"DELETE FROM T WHERE CODIGO = 1 RETURNING NOME", {}, WriteKind::Delete, false},
        // prepared as an insert: a row kept up to date declares itself a change
        {"/* o dono */ UPDATE OR INSERT INTO T (CODIGO, NOME) VALUES (1, 'U') MATCHING (CODIGO)",
         {},
         WriteKind::Insert,
         false},
        {"UPDATE OR INSERT INTO T (CODIGO, NOME) VALUES (1, 'U') MATCHING (CODIGO)", WriteKind::Modify,
         WriteKind::Modify, false},
        // a soft deletion says so
        {"UPDATE T SET NOME = 'EXCLUIDO' WHERE CODIGO = 1", WriteKind::Delete, WriteKind::Delete, false},
        {"EXECUTE PROCEDURE INCLUI", WriteKind::Insert, WriteKind::Insert, false},
        {"EXECUTE PROCEDURE INCLUI", {}, WriteKind::Modify, true},
        {"EXECUTE BLOCK AS BEGIN DELETE FROM T; END", {}, WriteKind::Modify, true},
        {"SELECT N FROM APAGA", WriteKind::Delete, WriteKind::Delete, false},
        {"SELECT CODIGO FROM T FOR UPDATE WITH LOCK", {}, {}, false},
        {"SELECT CODIGO FROM T WHERE NOME <> 'UPDATE T SET'", {}, {}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        Undeclared told;
        // every right but the statement's own: the transaction runs read-write, so only the asking refuses
        Guard guard;
        guard.insert = c.kind != WriteKind::Insert;
        guard.modify = c.kind != WriteKind::Modify;
        guard.remove = c.kind != WriteKind::Delete;
        Transaction t(&db);
        t.setGuard(&guard);
        Query w(&db, &t);
        w.setSQL(c.sql);
        if (c.declared) w.declareWrite(*c.declared);
        const bool leitura = QString(c.sql).startsWith("SELECT");
        if (c.kind) {
            EXPECT_THROW(leitura ? w.Open() : w.ExecSQL(), EAbort);
            const std::vector<std::pair<const Query*, WriteKind>> expected{{&w, *c.kind}};
            EXPECT_EQ(guard.asked, expected);
        } else {
            EXPECT_NO_THROW(leitura ? w.Open() : w.ExecSQL());
            EXPECT_TRUE(guard.asked.empty());
        }
        EXPECT_EQ(told.told.size(), c.undeclared ? 1 : 0);
        t.Rollback();
        EXPECT_EQ(names(), QStringList{"A"});
    }
}

// A transaction that names no guard answers to the window of the action running, which lets through what it
// declared; outside any action it answers to the window acting, and that write is told as undeclared; an
// event of a loop the action opens sees none of it; the program's own writes ask nobody.
TEST_F(WriteGuardTest, ATransactionWithNoGuardAnswersToTheActionRunningAndNeverToAnOuterEvent) {
    Undeclared told;
    Guard janela; // may only view
    {
        ActingGuard evento(&janela);
        const Acao acao(&janela, WriteKind::Insert);
        Transaction livre(&db);
        Query w(&db, &livre);
        w.setSQL("INSERT INTO T VALUES (2, 'C')");
        w.ExecSQL(); // declared
        w.setSQL("DELETE FROM T WHERE CODIGO = 1");
        EXPECT_THROW(w.ExecSQL(), EAbort); // not declared: asked by its own kind
        {
            // a timer's event inside the action's loop: no window acts, no action is seen
            ActingGuard timer(nullptr);
            EXPECT_EQ(ActionScope::current(), nullptr);
            Query m(&db, &livre);
            m.setSQL("INSERT INTO T VALUES (5, 'M')");
            m.ExecSQL();
        }
        livre.Commit();

        Transaction programa(&db);
        programa.setProgramOwn(true);
        Query p(&db, &programa);
        p.setSQL("UPDATE T SET NOME = 'P' WHERE CODIGO = 1");
        p.ExecSQL();
        programa.Commit();
    }
    EXPECT_EQ(janela.asked.size(), 2u);
    EXPECT_TRUE(told.told.isEmpty());
    {
        // a window's event with no action: its window answers, and the write is told as undeclared
        ActingGuard evento(&janela);
        Transaction livre(&db);
        Query w(&db, &livre);
        w.setSQL("INSERT INTO T VALUES (4, 'D')");
        EXPECT_THROW(w.ExecSQL(), EAbort);
        EXPECT_EQ(told.told.size(), 1);
    }
    EXPECT_EQ(names(), (QStringList{"P", "C", "M"}));
}
