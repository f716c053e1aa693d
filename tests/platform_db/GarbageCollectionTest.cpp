#include "DbFixture.h"

#include "Field.h"
#include "Param.h"

namespace {

int systemAttachments(db::Database& d, const QString& user) {
    db::Transaction t(&d);
    db::Query q(&d, &t);
    q.setSQL("select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 1 and trim(MON$USER) = :usuario");
    q.ParamByName("usuario").setAsString(user);
    q.Open();
    return q.Fields(0).AsInteger();
}

} // namespace

// A database opened by this process's engine has its old row versions cleared by the readers that
// meet them: no background collector runs to race a bulk job for the same pages.
TEST_F(DbTest, OldRowVersionsAreClearedByTheirReadersWithoutABackgroundCollector) {
    exec("create table T (ID integer not null primary key, V integer)");
    exec("execute block as declare i integer = 0; begin while (i < 2000) do begin "
         "insert into T values (:i, 0); i = i + 1; end end");
    exec("update T set V = 1");
    {
        db::Transaction t(&db);
        db::Query q(&db, &t);
        q.setSQL("select count(*), min(V) from T");
        q.Open();
        EXPECT_EQ(q.Fields(0).AsInteger(), 2000);
        EXPECT_EQ(q.Fields(1).AsInteger(), 1);
    }
    // the engine's other system attachment is listed, so the collector's absence is real
    EXPECT_EQ(systemAttachments(db, "Cache Writer"), 1);
    EXPECT_EQ(systemAttachments(db, "Garbage Collector"), 0);

    // a second attachment to the same file shares the setting
    db::Database outra;
    outra.Open(params);
    EXPECT_EQ(systemAttachments(outra, "Garbage Collector"), 0);
}
