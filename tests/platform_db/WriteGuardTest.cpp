#include "DbFixture.h"
#include "UpdateSql.h"

#include <QStringList>
#include <vector>

using namespace db;

// A transaction's guard answers for every write of its datasets, each asked once with the query and what it
// writes; a guard that may write nothing makes the transaction read-only, and a statement the database then
// refuses comes to the guard as a refused write of its kind.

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
        const std::vector<std::pair<const Query*, WriteKind>> expected{{nullptr, c.kind}};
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
