/*
 * Drives the budget editor's spreading buttons with mouse and keys, then compares the amounts
 * stored in the part lines with those the editor shows after the dialog closes.
 */
#include "BudgetFixture.h"
#include "BudgetLinePage.h"
#include "CadDescorcamentoU.h"
#include "ModalScript.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

// The budget's spreading buttons, worked as a user.
class BudgetSpreadTest : public BudgetTest {
protected:
    void SetUp() override {
        BudgetTest::SetUp();
        FormRegistry::add<TFCadDescorcamento>(0);
    }
};

TEST_F(BudgetSpreadTest, FreightGoesOverThePartLinesAndTheListShowsIt) {
    budget(1);
    partLine(1, "1", "60");
    partLine(1, "2", "20");
    TFCadOrcamento* f = openBudget(false, 1);

    // no service line: the services discount opens nothing
    prompter.expect("Deve possuir itens de Relação de serviços do orçamento!!!");
    QTest::mouseClick(f->sb_vldesc_serv, Qt::LeftButton);

    ModalScript modal;
    // Queued before the click, because the click opens a modal dialog and returns only once it is
    // closed.
    modal.then([](QDialog* w) {
        auto* d = qobject_cast<TFCadDescorcamento*>(w);
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        EXPECT_EQ(d->lb_desc->text(), "Vl. Frete:");
        EXPECT_EQ(d->ed_valor->text(), "0,00");
        d->ed_valor->setFocus();
        d->ed_valor->selectAll();
        QTest::keyClicks(d->ed_valor, "10,01");
        QTest::keyClick(d->ed_valor, Qt::Key_Return);
    });
    QTest::mouseClick(f->sb_vlfrete, Qt::LeftButton);
    // The freight is shared by line value: 1 x 60 and 2 x 20 make 100, so 10,01 gives 6.006 and
    // 4.004, rounded to 6.01 and 4.00, which still add up to 10,01.
    EXPECT_EQ(rows("select cast(VL_FRETE as varchar(20)) from TBL_PECA_OR order by CODIGO"),
              (QStringList{"6.01", "4.00"}));
    EXPECT_EQ(f->qryTabela.FieldByName("VL_FRETE").AsMoney().toString(2), "10,01");
    f->Pecas->qryLinhas.Last();
    EXPECT_EQ(f->Pecas->qryLinhas.FieldByName("VL_FRETE").AsMoney().toString(2), "4,00");
}
