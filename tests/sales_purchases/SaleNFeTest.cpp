#include "GeraNFeOrigem.h"
#include "SaleFixture.h"

#include <QLabel>
#include <QPushButton>

// "Gera N.F." of a sale: the sale's own values on the order's NF-e request.
class SaleNFeTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        // nothing may open it here: any opening fails the test as an unexpected window
        FormRegistry::add("TFCadNfe_saida", 9006, [] { return static_cast<TForm*>(nullptr); });
        // a new note is a row of the NF-e editor: the group may insert there
        setRights(9006, "X", "X", "X", "X");
    }
};

TEST_F(SaleNFeTest, TheMovementComesFirstThenTheCustomerChecks) {
    sale(1, 2);
    line(1, 11, "1", "10");
    TFCadVenda* f = open(false, 1, 2);
    ASSERT_TRUE(f->sbNF->isEnabled());
    EXPECT_EQ(f->sbNF->text(), QString("Gera NFe."));
    EXPECT_EQ(f->pnNFe->text(), QString("NFe não gerada"));
    prompter.expect("Antes de gerar a NFe é necessário Gerar a Movimentação Financeira da Venda!!!");
    QTest::keyClick(f, Qt::Key_F4);
    delete f;

    // with a movement the sale's customer is checked (this one has no document number)
    exec("UPDATE TBL_VENDA SET CHCOD_MOVIMENTO = 50 WHERE CODIGO = 1");
    f = open(false, 1, 2);
    prompter.expect("Dados do cliente Incompletos para emissão da NFe (campo <");
    QTest::mouseClick(f->sbNF, Qt::LeftButton);
    EXPECT_EQ(prompter.titles.value(1), QString("Erro"));
}

TEST_F(SaleNFeTest, TheStatusFollowsTheSalesNote) {
    exec("INSERT INTO TBL_NFE (CODIGO, ORIGEM, CHORIGEM, STATUS_NFE_CURTO) VALUES (5, 'V', 1, 'E')");
    sale(1, 2, "CHNF_2 = 5");
    TFCadVenda* f = open(false, 1, 2);
    EXPECT_EQ(f->sbNF->text(), QString("NFe Cód.:5"));
    EXPECT_EQ(f->pnNFe->text(), QString("NF-e com uso Autorizado"));
    EXPECT_TRUE(f->pnNFe->styleSheet().contains("green"));
}
