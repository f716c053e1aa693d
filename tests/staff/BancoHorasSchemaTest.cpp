#include "DbError.h"
#include "StaffFixture.h"

namespace {

// The pay records' hour totals as the database keeps them from the hour-bank entries.
class StaffTotaisTest : public StaffTest {
protected:
    void SetUp() override {
        StaffTest::SetUp();
        exec("INSERT INTO TBL_CARGO (COD_CARGO, DESCRICAO) VALUES (10, 'MECANICO')");
        exec("INSERT INTO TBL_DEPARTAMENTO (COD_DEPARTAMENTO, DESCRICAO) VALUES (20, 'OFICINA')");
        for (int k : {1, 2})
            exec(QString("INSERT INTO TBL_FUNC_PGT (COD_FUNC_PGT, CH_COD_CLIENTE, CH_COD_CARGO, "
                         "CH_COD_DEPARTAMENTO) VALUES (%1, 500, 10, 20)")
                     .arg(k));
    }
    void entrada(double normal, double fora, int pgt = 1) {
        exec(QString(
                 "INSERT INTO TBL_BANCOHORAS (CH_COD_FUNC_PGT, QTD_HORAS_EXTRA_NORM, QTD_HORAS_EXTRA_FORA, "
                 "DT_HORA_EXTRA, HR_INI, HR_FIM) VALUES (%1, %2, %3, '2024-03-01', '18:00', '20:00')")
                 .arg(pgt)
                 .arg(normal, 0, 'f', 2)
                 .arg(fora, 0, 'f', 2));
    }
    QStringList totais() {
        return rows("select COD_FUNC_PGT, cast(QTD_HORAS_EXTRA_NORM as varchar(20)), "
                    "cast(QTD_HORAS_EXTRA_FORA as varchar(20)) from TBL_FUNC_PGT order by 1");
    }
};

TEST_F(StaffTotaisTest, TotalsFollowEveryEntryChange) {
    EXPECT_EQ(totais(), (QStringList{"1|0.00|0.00", "2|0.00|0.00"}));
    entrada(2.5, 0);
    entrada(1.25, 3);
    EXPECT_EQ(totais(), (QStringList{"1|3.75|3.00", "2|0.00|0.00"}));
    exec("UPDATE TBL_BANCOHORAS SET QTD_HORAS_EXTRA_NORM = 99.99 WHERE QTD_HORAS_EXTRA_FORA = 3");
    EXPECT_EQ(totais(), (QStringList{"1|102.49|3.00", "2|0.00|0.00"}));
    // Moved to another pay record: both are summed again.
    exec("UPDATE TBL_BANCOHORAS SET CH_COD_FUNC_PGT = 2 WHERE QTD_HORAS_EXTRA_FORA = 3");
    EXPECT_EQ(totais(), (QStringList{"1|2.50|0.00", "2|99.99|3.00"}));
    exec("DELETE FROM TBL_BANCOHORAS WHERE CH_COD_FUNC_PGT = 1");
    EXPECT_EQ(totais(), (QStringList{"1|0.00|0.00", "2|99.99|3.00"}));
    // A save of the pay record carrying older totals does not overwrite them.
    exec("UPDATE TBL_FUNC_PGT SET QTD_HORAS_EXTRA_NORM = 7, QTD_HORAS_EXTRA_FORA = 7");
    EXPECT_EQ(totais(), (QStringList{"1|0.00|0.00", "2|99.99|3.00"}));
    // The entries' keys come from the database.
    EXPECT_EQ(scalar("select count(*) from TBL_BANCOHORAS where COD_BANCOHORAS > 0").toInt(), 1);
}

TEST_F(StaffTotaisTest, AnEntryOfAHundredHoursIsRefused) {
    EXPECT_THROW(entrada(100, 0), db::DbError);
    EXPECT_THROW(entrada(0, 100), db::DbError);
    EXPECT_EQ(totais(), (QStringList{"1|0.00|0.00", "2|0.00|0.00"}));
    // A pay record with entries cannot be deleted.
    entrada(1, 1);
    EXPECT_THROW(exec("DELETE FROM TBL_FUNC_PGT WHERE COD_FUNC_PGT = 1"), db::DbError);
}

} // namespace
