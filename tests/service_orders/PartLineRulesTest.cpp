#include "PartLineRules.h"
#include "PartLinesFixture.h"
#include "TestTexts.h"

TEST(PartLineRulesPrices, CustomerDiscountAndMeasuresRoundOnceOnTheDecimalValue) {
    struct Case {
        const char *preco, *perc, *expected;
    } reduced[] = {
        {"10", "10", "9"},        {"100", "0", "100"}, {"0,67", "5,555", "0,63"},
        {"1,01", "7,43", "0,93"}, // 0,934957: rounding the discount to 4 places first gave 0,94
        {"19,999", "50", "10"},
    };
    for (const Case& c : reduced)
        EXPECT_EQ(PartLineRules::reducedPrice(m(c.preco), m(c.perc)), m(c.expected))
            << c.preco << " " << c.perc;

    struct Measures {
        const char *c, *l, *a, *preco, *expected;
    } measured[] = {
        {"0", "0", "0", "10", "10"},            // no measures: the retail price
        {"2", "0,5", "0", "10", "10"},          // 2 × 0,5 is one unit
        {"1,5", "0,333", "0", "10,05", "4,97"}, // measures rounded to 2 places
        {"1,01", "0,18", "0", "26,1", "4,74"},  // 4,74498: rounded once, not 4,75
        {"-1", "2", "0", "10", "20"},           // a negative measure counts as none
    };
    for (const Measures& c : measured)
        EXPECT_EQ(PartLineRules::measuredPrice(m(c.c), m(c.l), m(c.a), m(c.preco)), m(c.expected))
            << c.c << " x " << c.l << " x " << c.a;
    EXPECT_EQ(PartLineRules::priceColumn("A"), QString("PRECOATACADO"));
    EXPECT_EQ(PartLineRules::priceColumn("V"), QString("PRECOVENDA"));
    EXPECT_EQ(PartLineRules::priceColumn(""), QString("PRECOVENDA"));
}

// The database keeps the line values, the order's totals and the product's stock and last sale date.
TEST_F(PartLinesTest, StoredLinesKeepTheirValuesTheOrderTotalsAndTheProductsStock) {
    exec("UPDATE TBL_OS SET DATAIN = '2024-05-10' WHERE CODIGO = 1");
    exec("UPDATE TBL_OS SET DATAIN = '2024-05-15', CANCELADA = 'S' WHERE CODIGO = 2");
    const QString produto = "select ESTFISICO, ULTVENDA from TBL_PRODUTO where CODIGO = %1";
    line(1, 2, "1.5", "0.67");
    exec("UPDATE TBL_PECA SET VL_DESC = 0.01, VL_FRETE = 2, VL_SEGURO = 0.5, VL_OUTRASDESPESAS = 0.25 "
         "WHERE CHOS = 1");
    EXPECT_EQ(rows("select VLSEM_DESC, PERC_DESC, VLCOM_DESC, VLTOTAL from TBL_PECA where CHOS = 1"),
              QStringList{"1,01|0,99|1|3,75"});
    EXPECT_EQ(
        rows("select VLPECA, VL_DESC_PECA, VLCOM_DESC_PROD, VL_FRETE, VLTOTAL_PROD, VLTOTAL from TBL_OS "
             "where CODIGO = 1"),
        QStringList{"1,01|0,01|1|2|3,75|3,75"});
    EXPECT_EQ(rows(produto.arg(2)), QStringList{"-1,5|10/05/2024"});

    // a cancelled order moves no stock and sells nothing
    line(2, 2, "4", "1");
    EXPECT_EQ(rows(produto.arg(2)), QStringList{"-1,5|10/05/2024"});

    exec("UPDATE TBL_PECA SET QTD = 3 WHERE CHOS = 1");
    EXPECT_EQ(rows(produto.arg(2)), QStringList{"-3|10/05/2024"});
    EXPECT_EQ(total(1), QString("4,75"));

    // a changed product: both are refreshed
    exec("UPDATE TBL_PECA SET CHPRODUTO = 3 WHERE CHOS = 1");
    EXPECT_EQ(rows(produto.arg(2)), QStringList{"0|"});
    EXPECT_EQ(rows(produto.arg(3)), QStringList{"-3|10/05/2024"});

    exec("DELETE FROM TBL_PECA WHERE CHOS = 1");
    EXPECT_EQ(rows(produto.arg(3)), QStringList{"0|"});
    EXPECT_EQ(total(1), QString("0"));
}

// Cancelling an order gives its parts back to the stock and restoring it takes them again, in the same
// transaction as the cancellation: the kept stock always equals the counted one.
TEST_F(PartLinesTest, CancellingAndRestoringAnOrderRecountsItsProductsStock) {
    exec("UPDATE TBL_OS SET DATAIN = '2024-05-10' WHERE CODIGO = 1");
    exec("UPDATE TBL_OS SET DATAIN = '2024-05-20' WHERE CODIGO = 2");
    line(1, 2, "2", "100");
    line(1, 3, "1.5", "30");
    line(1, 2, "1", "100");
    line(2, 2, "4", "100");
    const QString kept = "select P.CODIGO, P.ESTFISICO, E.ESTOQUE_REAL, P.ULTVENDA from TBL_PRODUTO P "
                         "cross join CONTA_ESTOQUE(P.CODIGO) E where P.CODIGO in (2, 3) order by P.CODIGO";
    const QStringList open{"2|-7|-7|20/05/2024", "3|-1,5|-1,5|10/05/2024"};
    EXPECT_EQ(rows(kept), open);

    exec("UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = 1");
    EXPECT_EQ(rows(kept), (QStringList{"2|-4|-4|20/05/2024", "3|0|0|"}));
    exec("UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = 2");
    EXPECT_EQ(rows(kept), (QStringList{"2|0|0|", "3|0|0|"}));
    exec("UPDATE TBL_OS SET CANCELADA = 'N' WHERE CODIGO = 1");
    EXPECT_EQ(rows(kept), (QStringList{"2|-3|-3|10/05/2024", "3|-1,5|-1,5|10/05/2024"}));
    exec("UPDATE TBL_OS SET CANCELADA = 'N' WHERE CODIGO = 2");
    EXPECT_EQ(rows(kept), open);

    // Undone with the transaction that cancelled.
    {
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = 1");
        q.ExecSQL();
        t.Rollback();
    }
    EXPECT_EQ(rows(kept), open);
}
