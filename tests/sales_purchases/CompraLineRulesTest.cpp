/*
 * Checks the rules a purchase line has to pass before it is stored. The amount rule is called
 * directly on a table of values; the other rules run through a query whose BeforePost hook calls
 * PurchaseLineRules, with no dialog involved. A refusal shows its message and aborts the post but
 * keeps the record as it was, so the tests correct one field and post the same record again.
 */
#include "CompraFixture.h"
#include "PurchaseLineRules.h"
#include "TestTexts.h"
#include "Transaction.h"
#include "UpdateSql.h"

TEST(PurchaseLineRulesAmounts, QuantityAboveZeroAndDiscountUpToTheRoundedLineValue) {
    // An empty refusal means accepted. The discount may equal the line value, so 2 x 10 takes 20
    // but not 20.01. The value is rounded to cents before the comparison: 0.5 x 3.33 = 1.665
    // allows 1.67.
    const struct {
        const char *qtd, *unit, *desc;
        QString refusal;
    } cases[] = {
        {"2", "10", "20", {}},
        {"2", "10", "20.01", PurchaseLineRules::kDescMaior},
        {"0.5", "3.33", "1.67", {}}, // 1.665 rounds up
        {"0.5", "3.33", "1.68", PurchaseLineRules::kDescMaior},
        {"0", "10", "0", PurchaseLineRules::kQtdZero},
        {"-1", "10", "0", PurchaseLineRules::kQtdZero},
        {"1", "0", "0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 x %2 - %3").arg(c.qtd, c.unit, c.desc).toStdString());
        EXPECT_EQ(PurchaseLineRules::amountRefusal(m(c.qtd), m(c.unit), m(c.desc)), c.refusal);
    }
}

// The rules on a line record of the purchase's own, as the spreading and the XML import post lines.
class CompraLineRulesTest : public CompraTest {
protected:
    void SetUp() override {
        CompraTest::SetUp();
        purchase(1);
        purchase(2);
        line(1, 1, 1, "2", "10");
        t = std::make_unique<db::Transaction>(&Modulo->Conect);
        query = std::make_unique<db::Query>(&Modulo->Conect, t.get());
        db::Query& q = *query;
        q.setSQL("select * from TBL_ITENS_COMPRA where CHCOMPRA = :cod order by CODIGO");
        q.setUpdateObject(&up);
        // The hook reads compra at the moment of each post, so a line goes to the purchase last
        // given to openFor.
        q.BeforePost = [this](db::Query& l) { PurchaseLineRules::beforePost(l, *t, compra); };
    }
    void TearDown() override {
        // The query was given pointers to the transaction and to the update object, so it is
        // destroyed first, while both still exist.
        query.reset();
        t.reset();
        CompraTest::TearDown();
    }
    void openFor(int codigo) {
        // Kept equal to the query parameter; otherwise a line would be stored under one purchase
        // and listed under another.
        compra = codigo;
        db::Query& q = *query;
        q.Close();
        q.ParamByName("cod").setAsInteger(codigo);
        q.Open();
    }
    bool post() {
        // Only the abort raised by a refusal turns into false; another exception fails the test.
        // The commit keeps the transaction context, so the same query can go on to the next step.
        try {
            query->Post();
            t->CommitRetaining();
            return true;
        } catch (const db::EAbort&) {
            return false;
        }
    }

    std::unique_ptr<db::Transaction> t;
    std::unique_ptr<db::Query> query;
    db::UpdateSql up{"TBL_ITENS_COMPRA", {"CODIGO"}};
    int compra = 0;
};

TEST_F(CompraLineRulesTest, AProductTwiceIsRefusedOnInsertOnlyAndEmptyAmountsAreStoredAsZero) {
    db::Query& q = *query;
    openFor(1);
    q.Append();
    q.FieldByName("CHPRODUTO").setValue(1);
    q.FieldByName("QTD").setValue(1);
    prompter.expect(PurchaseLineRules::kProdutoRepetido);
    EXPECT_FALSE(post());
    EXPECT_EQ(q.State(), db::DataSetState::Insert);

    // another product: keys from the purchase and the generator, empty amounts as 0
    q.FieldByName("CHPRODUTO").setValue(2);
    EXPECT_TRUE(post());
    EXPECT_EQ(rows("select CHCOMPRA, CHPRODUTO, CAST(QTD AS VARCHAR(20)), VL_UNIT, VL_DESC, VL_FRETE, "
                   "VL_SEGURO, VL_OUTRASDESPESAS, VL_BASE_ICMS, VL_ICMS, PORC_IPI, PORC_ICMS from "
                   "TBL_ITENS_COMPRA where CODIGO <> 1"),
              QStringList{"1|2|1.00|0|0|0|0|0|0|0|0|0"});
    // The generated key is back in the record, and the Locate below relies on it.
    EXPECT_GT(q.FieldByName("CODIGO").AsInteger(), 0);

    // a changed line may take a product already in the purchase
    q.Locate("CODIGO", q.FieldByName("CODIGO").Value());
    q.Edit();
    q.FieldByName("CHPRODUTO").setValue(1);
    // Purchase 1 now has product 1 in both of its lines, hence the count of 2.
    EXPECT_TRUE(post());
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_COMPRA where CHCOMPRA = 1 and CHPRODUTO = 1").toInt(),
              2);

    // the same product in another purchase is no duplicate
    openFor(2);
    q.Append();
    q.FieldByName("CHPRODUTO").setValue(1);
    q.FieldByName("QTD").setValue(3);
    EXPECT_TRUE(post());
    EXPECT_EQ(rows("select CHCOMPRA, CHPRODUTO from TBL_ITENS_COMPRA where CHCOMPRA = 2"),
              QStringList{"2|1"});
}

TEST_F(CompraLineRulesTest, RefusalsLeaveTheLineUnstoredInItsState) {
    db::Query& q = *query;
    openFor(2);
    q.Append();
    // Product and quantity are both missing, yet only the product is reported, because it is
    // checked first.
    prompter.expect(PurchaseLineRules::kSemProduto);
    EXPECT_FALSE(post());
    q.FieldByName("CHPRODUTO").setValue(2);
    prompter.expect(PurchaseLineRules::kQtdZero);
    EXPECT_FALSE(post());
    q.FieldByName("QTD").setValue(2);
    q.FieldByName("VL_UNIT").setAsMoney(db::Money::fromInt(10));
    q.FieldByName("VL_DESC").setAsMoney(*db::Money::fromStoredText("20.01"));
    // 2 x 10 = 20, one cent less than the discount.
    prompter.expect(PurchaseLineRules::kDescMaior);
    EXPECT_FALSE(post());
    EXPECT_EQ(q.State(), db::DataSetState::Insert);
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_COMPRA where CHCOMPRA = 2").toInt(), 0);
    q.FieldByName("VL_DESC").setAsMoney(db::Money::fromInt(20));
    EXPECT_TRUE(post());
    // 20 before the discount, 20 - 20 = 0 after it.
    EXPECT_EQ(rows("select VLSEM_DESC, VLCOM_DESC from TBL_ITENS_COMPRA where CHCOMPRA = 2"),
              QStringList{"20|0"});
}
