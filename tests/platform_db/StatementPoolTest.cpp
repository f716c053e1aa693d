/*
 * Runs the statement pool of a Database first through Query and UpdateSql, then directly by take
 * and give. Two counters carry the proof: preparedCount grows when a statement is really prepared,
 * and idleCount tells how many wait in the pool to be lent. A statement is lent again for the same
 * text and flags while a transaction runs, and comes back when its user is done. Idle ones are
 * dropped by DDL, by clear and by the end of the transaction, since the engine may refuse to
 * change a table that a prepared statement still uses.
 */
#include "StatementPool.h"
#include "DbFixture.h"
#include "UpdateSql.h"

#include <QVariant>

using namespace db;

// Statements prepared once per attachment and lent again: the same rows and messages as before,
// and no cached statement in the way of DDL here or on another attachment.
class UaStatementPoolTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        exec("CREATE TABLE UA_ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), QTD INTEGER)");
        // Keys 1 to 3 are taken from here on; the tests use 4 as a missing row and insert new ones
        // from 10 up.
        exec("INSERT INTO UA_ITEM VALUES (1, 'UM', 10)");
        exec("INSERT INTO UA_ITEM VALUES (2, 'DOIS', 20)");
        exec("INSERT INTO UA_ITEM VALUES (3, 'TRES', 30)");
    }
    quint64 prepared() { return db.statements().preparedCount(); }
    // The Query lives for this call alone, so its statement is back in the pool for the next one.
    // A missing ID gives an empty string.
    QString nameOf(Transaction& t, int id) {
        Query q(&db, &t);
        q.setSQL("SELECT NOME FROM UA_ITEM WHERE ID = :ID");
        q.ParamByName("ID").setValue(id);
        q.Open();
        return q.IsEmpty() ? QString() : q.FieldByName("NOME").AsString();
    }
};

TEST_F(UaStatementPoolTest, TheSameTextIsPreparedOnceWhileTheTransactionRuns) {
    Transaction t(&db);
    t.StartTransaction();
    const quint64 before = prepared();
    EXPECT_EQ(nameOf(t, 1), "UM");
    EXPECT_EQ(nameOf(t, 2), "DOIS");
    EXPECT_EQ(nameOf(t, 4), "");
    // Three calls with different IDs, one of them finding no row, cost one prepare: the value is a
    // parameter and the text stays the same.
    EXPECT_EQ(prepared(), before + 1);
    // The fields built from a lent statement are those of a fresh one.
    Query q(&db, &t);
    q.setSQL("SELECT ID, NOME AS DESCRICAO, QTD FROM UA_ITEM ORDER BY ID");
    q.Open();
    const QStringList names = q.FieldNames();
    const int size = q.FieldByName("DESCRICAO").Size();
    // Another text in between makes q let go of its statement, so the second Open works on one
    // lent again.
    q.setSQL("SELECT NOME FROM UA_ITEM WHERE ID = :ID");
    q.setSQL("SELECT ID, NOME AS DESCRICAO, QTD FROM UA_ITEM ORDER BY ID");
    q.Open();
    EXPECT_EQ(q.FieldNames(), names);
    EXPECT_EQ(q.FieldByName("DESCRICAO").Size(), size);
    EXPECT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(prepared(), before + 2);

    // Rows posted through an UpdateSql: the insert and the re-read are prepared once, not per row.
    UpdateSql up("UA_ITEM", {"ID"});
    q.setUpdateObject(&up);
    const quint64 beforePosts = prepared();
    for (int id = 10; id < 15; ++id) {
        q.Append();
        q.FieldByName("ID").setValue(id);
        q.FieldByName("DESCRICAO").setValue(QString("N%1").arg(id));
        q.Post();
        // CommitRetaining keeps the transaction running, and with it the idle statements; a Commit
        // here would empty the pool after each row.
        t.CommitRetaining();
    }
    // Five posts with an insert and a re-read each would be ten prepares if nothing were reused.
    EXPECT_LE(prepared(), beforePosts + 2);
    EXPECT_EQ(nameOf(t, 14), "N14");
    t.Commit();
}

TEST_F(UaStatementPoolTest, TwoQueriesWithTheSameTextOpenAtOnceKeepTheirOwnRows) {
    Transaction t(&db);
    Query a(&db, &t), b(&db, &t);
    for (Query* q : {&a, &b})
        q->setSQL("SELECT ID, NOME FROM UA_ITEM WHERE ID >= :DE ORDER BY ID");
    // A lent statement cannot serve a second open query, so b needs one of its own: a reads rows 1
    // to 3 and b only row 3.
    a.ParamByName("DE").setValue(1);
    b.ParamByName("DE").setValue(3);
    a.Open();
    b.Open();
    a.Next();
    EXPECT_EQ(a.RecordCount(), 3);
    EXPECT_EQ(a.FieldByName("NOME").AsString(), "DOIS");
    EXPECT_EQ(b.RecordCount(), 1);
    EXPECT_EQ(b.FieldByName("NOME").AsString(), "TRES");
    // Reopened with other parameters while the other stays open.
    b.Close();
    b.ParamByName("DE").setValue(2);
    b.Open();
    EXPECT_EQ(b.RecordCount(), 2);
    EXPECT_EQ(a.FieldByName("ID").AsInteger(), 2);
    a.Next();
    EXPECT_EQ(a.FieldByName("ID").AsInteger(), 3);
}

TEST_F(UaStatementPoolTest, DdlOnTheSameConnectionIsNotHeldByCachedStatements) {
    Transaction t(&db);
    t.StartTransaction();
    EXPECT_EQ(nameOf(t, 1), "UM"); // its statement stays idle in the pool
    {
        Query star(&db, &t);
        star.setSQL("SELECT * FROM UA_ITEM");
        star.Open();
        EXPECT_EQ(star.FieldCount(), 3);
    }
    // Without an idle statement here, the zero expected after the ALTER would prove nothing.
    ASSERT_GT(db.statements().idleCount(), 0u);
    // ALTER through ExecuteImmediate; the same text afterwards sees the new column.
    exec("ALTER TABLE UA_ITEM ADD OBS VARCHAR(10)");
    EXPECT_EQ(db.statements().idleCount(), 0u);
    {
        Query star(&db, &t);
        star.setSQL("SELECT * FROM UA_ITEM");
        star.Open();
        // A statement kept from before the ALTER would still describe three columns.
        EXPECT_EQ(star.FieldCount(), 4);
    }
    EXPECT_EQ(nameOf(t, 2), "DOIS");
    // DROP prepared and run as a query.
    Query drop(&db, &t);
    drop.setSQL("DROP TABLE UA_ITEM");
    EXPECT_NO_THROW(drop.ExecSQL());
    t.Commit();
    Transaction check(&db);
    // The table is gone, so the text that nameOf ran before must fail and not be answered from a
    // kept statement.
    EXPECT_THROW(nameOf(check, 1), DbError);
}

TEST_F(UaStatementPoolTest, DdlOnAnotherConnectionAfterTheTransactionEnds) {
    {
        Transaction t(&db);
        EXPECT_EQ(nameOf(t, 1), "UM");
        Query q(&db, &t);
        UpdateSql up("UA_ITEM", {"ID"});
        q.setSQL("SELECT ID, NOME, QTD FROM UA_ITEM WHERE ID = 1");
        q.setUpdateObject(&up);
        q.Open();
        q.Edit();
        q.FieldByName("QTD").setValue(11);
        q.Post();
        t.Commit();
        EXPECT_EQ(db.statements().idleCount(), 0u);
        // idleCount leaves out a statement that q itself may still hold, so q gives it up before
        // the other connection changes the table.
        q.Unprepare();
    }
    Database other;
    other.Open(params);
    EXPECT_NO_THROW(other.ExecuteImmediate("ALTER TABLE UA_ITEM ADD OBS VARCHAR(10)"));
    EXPECT_NO_THROW(other.ExecuteImmediate("DROP TABLE UA_ITEM"));
}

TEST_F(UaStatementPoolTest, AFailedExecutionLeavesTheNextOneWorking) {
    Transaction t(&db);
    Query ins(&db, &t);
    ins.setSQL("INSERT INTO UA_ITEM (ID, NOME) VALUES (:ID, :NOME)");
    // The second round shows that a failure after a success does no harm either.
    for (int round = 0; round < 2; ++round) {
        ins.ParamByName("ID").setValue(1); // the key is taken
        ins.ParamByName("NOME").setValue("REPETIDO");
        EXPECT_THROW(ins.ExecSQL(), DbError);
        ins.ParamByName("ID").setValue(20 + round);
        ins.ParamByName("NOME").setValue("NOVO");
        EXPECT_NO_THROW(ins.ExecSQL());
    }
    // The same through the dataset's own insert statement.
    UpdateSql up("UA_ITEM", {"ID"});
    Query q(&db, &t);
    q.setSQL("SELECT ID, NOME FROM UA_ITEM ORDER BY ID");
    q.setUpdateObject(&up);
    q.Open();
    for (int round = 0; round < 2; ++round) {
        q.Append();
        q.FieldByName("ID").setValue(2);
        q.FieldByName("NOME").setValue("REPETIDO");
        EXPECT_THROW(q.Post(), DbError);
        // The failed Post leaves the new row in edit, so a free key is set on it and posted with
        // no second Append.
        q.FieldByName("ID").setValue(30 + round);
        q.FieldByName("NOME").setValue("NOVO");
        EXPECT_NO_THROW(q.Post());
    }
    t.Commit();
    Transaction check(&db);
    EXPECT_EQ(nameOf(check, 21), "NOVO");
    EXPECT_EQ(nameOf(check, 31), "NOVO");
    EXPECT_EQ(nameOf(check, 2), "DOIS");
}

TEST_F(UaStatementPoolTest, ARowDeletedByAnotherConnectionIsStillReported) {
    Transaction t(&db);
    UpdateSql up("UA_ITEM", {"ID"});
    Query q(&db, &t);
    q.setSQL("SELECT ID, NOME, QTD FROM UA_ITEM ORDER BY ID");
    q.setUpdateObject(&up);
    q.Open();
    Database other;
    other.Open(params);
    // q was opened before, so its rows 1 and 2 can still be located; the update then finds no row
    // to change.
    other.ExecuteImmediate("DELETE FROM UA_ITEM WHERE ID IN (1, 2)");
    // Twice: the second update runs on the statement the first one used.
    for (int id : {1, 2}) {
        ASSERT_TRUE(q.Locate("ID", id));
        q.Edit();
        q.FieldByName("QTD").setValue(99);
        try {
            q.Post();
            ADD_FAILURE() << "a deleted row was saved over";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("Registro alterado ou excluído por outro usuário!"));
        }
        // The refused row is still being edited; Cancel drops the change before the next Locate.
        q.Cancel();
    }
    ASSERT_TRUE(q.Locate("ID", 3));
    q.Edit();
    q.FieldByName("QTD").setValue(33);
    EXPECT_NO_THROW(q.Post());
}

TEST(UaStatementPoolUnit, LeastRecentlyUsedIdleStatementsGoPastTheCapacity) {
    TempDir tmp;
    ConnectParams params;
    params.database = tmp.file("pool.fdb");
    Database db;
    db.Create(params);
    Transaction t(&db);
    t.StartTransaction();
    StatementPool& pool = db.statements();
    auto textOf = [](size_t i) {
        return QByteArray("SELECT ") + QByteArray::number(qulonglong(i)) + " FROM RDB$DATABASE";
    };
    const quint64 start = pool.preparedCount();
    // One text more than the pool holds: giving back the last pushes out textOf(0), the one unused
    // for longest.
    for (size_t i = 0; i <= StatementPool::kCapacity; ++i)
        pool.give(pool.take(db.handle(), t.handle(), textOf(i), 0));
    EXPECT_EQ(pool.idleCount(), StatementPool::kCapacity);
    // The newest is still there, the oldest was freed.
    pool.give(pool.take(db.handle(), t.handle(), textOf(StatementPool::kCapacity), 0));
    EXPECT_EQ(pool.preparedCount(), start + StatementPool::kCapacity + 1);
    pool.give(pool.take(db.handle(), t.handle(), textOf(0), 0));
    EXPECT_EQ(pool.preparedCount(), start + StatementPool::kCapacity + 2);
    // Other prepare flags are another statement.
    pool.give(pool.take(db.handle(), t.handle(), textOf(0), Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    EXPECT_EQ(pool.preparedCount(), start + StatementPool::kCapacity + 3);
    // Lent before a clear: freed when it comes back.
    auto lent = pool.take(db.handle(), t.handle(), textOf(1), 0);
    pool.clear();
    pool.give(std::move(lent));
    EXPECT_EQ(pool.idleCount(), 0u);
    // Nothing stays idle once no transaction runs.
    t.Commit();
    Transaction other(&db);
    other.StartTransaction();
    // This one is out while its transaction ends, so the commit cannot free it from the pool; give
    // has to, as no transaction runs by then.
    lent = pool.take(db.handle(), other.handle(), textOf(2), 0);
    other.Commit();
    pool.give(std::move(lent));
    EXPECT_EQ(pool.idleCount(), 0u);
}
