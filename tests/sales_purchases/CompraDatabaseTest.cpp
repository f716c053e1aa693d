#include "CompraFixture.h"

// What a product keeps from the purchase lines, as the database maintains it after each change.
TEST_F(CompraTest, ProductsFollowTheirPurchaseLinesAndTheHeadersThatDecideWhetherTheyCount) {
    purchase(1); // 01/05/2024
    purchase(2, "DATA = '2024-05-10'");
    purchase(3, "TIPO_COMPRA_NFENTRADA = 'N', DATA = '2024-05-15'"); // a goods entry: stock only
    line(1, 1, 1, "2", "10");
    line(2, 2, 1, "3", "12", "N21_VBCST = 30, N23_VICMSST = 6");
    line(3, 3, 1, "4", "50");
    const QString produto1 = "select ESTFISICO, ULTCOMPRA, PRECOCOMPRA_MEDIO, VL_BASE_ST_ULTIMO_ITEM_COMPRA, "
                             "VL_ICMS_ST_ULTIMO_ITEM_COMPRA from TBL_PRODUTO where CODIGO = 1";
    // (2 x 10 + 3 x 12) / 5; the ST values per unit of the newest purchase line
    EXPECT_EQ(rows(produto1), QStringList{"9|10/05/2024|11,2|10|2"});

    const struct {
        const char* trace;
        const char* statement;
        const char* product1;
    } steps[] = {
        {"cancelled", "UPDATE TBL_COMPRA SET CANCELADA = 'S' WHERE CODIGO = 2", "6|01/05/2024|10|0|0"},
        {"counted again", "UPDATE TBL_COMPRA SET CANCELADA = 'N' WHERE CODIGO = 2", "9|10/05/2024|11,2|10|2"},
        {"redated", "UPDATE TBL_COMPRA SET DATA = '2024-05-20' WHERE CODIGO = 1", "9|20/05/2024|11,2|0|0"},
        {"line changed", "UPDATE TBL_ITENS_COMPRA SET QTD = 4 WHERE CODIGO = 1", "11|20/05/2024|10,86|0|0"},
        {"product changed", "UPDATE TBL_ITENS_COMPRA SET CHPRODUTO = 2 WHERE CODIGO = 1",
         "7|10/05/2024|12|10|2"},
        {"line deleted", "DELETE FROM TBL_ITENS_COMPRA WHERE CODIGO = 2", "4|||0|0"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.trace);
        exec(s.statement);
        EXPECT_EQ(rows(produto1), QStringList{s.product1});
    }
    EXPECT_EQ(rows("select ESTFISICO, ULTCOMPRA, PRECOCOMPRA_MEDIO from TBL_PRODUTO where CODIGO = 2"),
              QStringList{"4|20/05/2024|10"});
    // the purchase price stays the user's
    EXPECT_EQ(rows("select PRECOCOMPRA from TBL_PRODUTO where CODIGO = 1"), QStringList{"12,34"});
}

// The average purchase price and the ST values per unit compute for any price a line holds, rounded
// once to the cent, half away from zero.
TEST_F(CompraTest, TheAveragePurchasePriceComputesAtTheLargestPricesALineHolds) {
    purchase(1);
    purchase(2);
    const QString produto1 = "select PRECOCOMPRA_MEDIO, VL_BASE_ST_ULTIMO_ITEM_COMPRA, "
                             "VL_ICMS_ST_ULTIMO_ITEM_COMPRA from TBL_PRODUTO where CODIGO = 1";
    line(1, 1, 1, "1", "9999999999999.99", "N21_VBCST = 9999999999999.99, N23_VICMSST = 1799999999999.99");
    EXPECT_EQ(rows(produto1), QStringList{"9999999999999,99|9999999999999,99|1799999999999,99"});
    line(2, 2, 1, "0.01", "9999999999999.99");
    EXPECT_EQ(rows(produto1), QStringList{"9999999999999,99|0|0"});
    exec("DELETE FROM TBL_ITENS_COMPRA");

    // (1 x 0,01 + 1 x 0,02) / 2 = 0,015; (0,5 x 0,01 + 1 x 0,01) / 1,5 = 0,01; 1 x 0,05 / 3
    line(3, 1, 1, "1", "0.01");
    line(4, 2, 1, "1", "0.02", "N21_VBCST = 0.05, N23_VICMSST = 0.04");
    EXPECT_EQ(rows(produto1), QStringList{"0,02|0,05|0,04"});
    exec("UPDATE TBL_ITENS_COMPRA SET QTD = 3 WHERE CODIGO = 4");
    exec("UPDATE TBL_ITENS_COMPRA SET VL_UNIT = 0.01 WHERE CODIGO = 3");
    // (0,01 + 3 x 0,02) / 4 = 0,0175; the ST values of the newest line over its 3 units
    EXPECT_EQ(rows(produto1), QStringList{"0,02|0,02|0,01"});
    exec("UPDATE TBL_ITENS_COMPRA SET QTD = -1, VL_UNIT = 0.03 WHERE CODIGO = 3");
    // (-0,03 + 0,06) / 2 = 0,015
    EXPECT_EQ(rows(produto1), QStringList{"0,02|0,02|0,01"});
}

// A purchase line saved while another workstation holds its product waits, then is refused with a
// Portuguese message and nothing written.
TEST_F(CompraTest, ALineSavedWhileAnotherWorkstationHoldsTheProductIsRefusedInPortuguese) {
    purchase(1);
    db::Database other;
    other.Open(TModulo::connectParams(copy.mainPath()));
    db::Transaction holder(&other);
    db::Query hold(&other, &holder);
    hold.setSQL("UPDATE TBL_PRODUTO SET NOME = NOME WHERE CODIGO = 1");
    hold.ExecSQL();
    try {
        line(1, 1, 1, "2", "10");
        ADD_FAILURE() << "saved over a held product";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isUpdateConflict());
        EXPECT_EQ(e.message(), QString("O registro está sendo alterado em outra estação; tente novamente."));
    }
    holder.Rollback();
    EXPECT_EQ(rows("select count(*) from TBL_ITENS_COMPRA"), QStringList{"0"});
    line(1, 1, 1, "2", "10");
    EXPECT_EQ(rows("select ESTFISICO from TBL_PRODUTO where CODIGO = 1"), QStringList{"2"});
}

// A purchase is worth what its note says: the lines' import tax counts in the total as the typed IPI
// and ST do, and a change of that tax alone counts again.
TEST_F(CompraTest, TheLinesImportTaxCountsInThePurchaseTotal) {
    purchase(1, "VALOR_IPI = 1.50, VALOR_ICMS_ST = 0.25");
    line(1, 1, 1, "2", "10", "P04_VII = 3.40");
    line(2, 1, 2, "1", "5");
    const QString total = "select VLTOTAL_PROD, TOTAL_NF from TBL_COMPRA where CODIGO = 1";
    EXPECT_EQ(rows(total), QStringList{"25|30,15"});
    const struct {
        const char* statement;
        const char* expected;
    } steps[] = {
        {"UPDATE TBL_ITENS_COMPRA SET P04_VII = 0.01 WHERE CODIGO = 2", "25|30,16"},
        {"UPDATE TBL_ITENS_COMPRA SET P04_VII = NULL WHERE CODIGO = 1", "25|26,76"},
        {"DELETE FROM TBL_ITENS_COMPRA WHERE CODIGO = 2", "20|21,75"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.statement);
        exec(s.statement);
        EXPECT_EQ(rows(total), QStringList{s.expected});
    }
}
