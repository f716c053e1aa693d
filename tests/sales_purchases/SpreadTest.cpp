/*
 * Checks how an amount typed for a whole purchase or sale, such as freight or discount, is divided
 * among its lines. A test inserts a document, opens its editor and clicks the amount's button,
 * while a handler queued in a ModalScript works the dialog that opens. The outcome is read back
 * from the database through shares(), and in several tests from the editor's own queries as well.
 * Messages are announced to the prompter before the click that raises them.
 */
#include "CadDescCompraU.h"
#include "CadDescVendaU.h"
#include "CompraFixture.h"
#include "SaleFixture.h"

#include <QLabel>
#include <QPushButton>

// Spreading a purchase's and a sale's header amounts over their lines, driven through their editors.

namespace {

// Handles the spreading dialog: checks its captions and amount, types `amount` and presses Enter.
template <class Dialog>
auto typeIntoDialog(const QString& label, const QString& shown, const QString& amount) {
    // Captures by value, because the handler runs only when the dialog opens, after this function
    // has returned.
    return [=](QDialog* w) {
        auto* d = qobject_cast<Dialog*>(w);
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        EXPECT_EQ(d->windowTitle(), label);
        EXPECT_EQ(d->lb_desc->text(), label + ":");
        EXPECT_EQ(d->sp_descok->toolTip(), "Insere " + label);
        EXPECT_EQ(d->ed_valor->text(), shown);
        d->ed_valor->setFocus();
        // The typed amount has to replace the one shown; without the selection it would be added
        // to the existing text.
        d->ed_valor->selectAll();
        QTest::keyClicks(d->ed_valor, amount);
        QTest::keyClick(d->ed_valor, Qt::Key_Return);
    };
}

// Handles the dialog: OK on `amount` is refused with `message`, the dialog stays, then "Fechar".
template <class Dialog>
auto refusedThenClosed(ScriptedPrompter& prompter, const QString& amount, const QString& message) {
    // The prompter is held by reference, so that the expectation reaches the fixture's own object;
    // the texts are copied.
    return [&prompter, amount, message](QDialog* w) {
        auto* d = qobject_cast<Dialog*>(w);
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        // setText() sends no key events, so text that the field would not accept from the keyboard
        // can still reach OK.
        d->ed_valor->setText(amount);
        prompter.expect(message);
        QTest::mouseClick(d->sp_descok, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->spFechar, Qt::LeftButton);
    };
}

} // namespace

class CompraSpreadTest : public CompraTest {
protected:
    void SetUp() override {
        CompraTest::SetUp();
        FormRegistry::add<TFCadDescCompra>(0);
        purchase(1);
        line(101, 1, 1, "1", "33.33");
        line(102, 1, 2, "1", "33.33");
        line(103, 1, 4, "1", "33.34");
    }
    // Finds the button by its object name; a misspelt name gives null.
    QPushButton* button(TFCadCompra* f, const char* name) { return f->findChild<QPushButton*>(name); }
    // Reads one column of purchase 1 in line order, as text with a decimal point. NULL also reads
    // as "0.00", so that result does not tell a cleared share from one never written.
    QStringList shares(const QString& column) {
        return rows("select cast(coalesce(" + column +
                    ", 0.00) as varchar(20)) from TBL_ITENS_COMPRA where CHCOMPRA = 1 order by CODIGO");
    }
};

TEST_F(CompraSpreadTest, FreightIsSpreadOverTheLinesAndTheHeaderKeepsTheirSum) {
    TFCadCompra* f = open(false, 1);
    {
        ModalScript modal;
        modal.then(typeIntoDialog<TFCadDescCompra>("Vl. Frete", "0,00", "10,00"));
        QTest::mouseClick(button(f, "sb_vlfrete"), Qt::LeftButton);
    }
    // 33,34 % of 10,00 is 3,334, which would round to 3,33 and leave the sum at 9,99. The last
    // line takes the remainder instead: 10,00 - 3,33 - 3,33 = 3,34.
    EXPECT_EQ(shares("VL_FRETE"), (QStringList{"3.33", "3.33", "3.34"}));
    EXPECT_EQ(money(f->qryTabela.FieldByName("VALOR_FRETE")), "10,00");
    // the lines on screen show their shares
    f->qryItensCompra.Last();
    EXPECT_EQ(money(f->qryItensCompra.FieldByName("VL_FRETE")), "3,34");

    // the dialog starts from the header's amount; 0 clears the spread
    {
        ModalScript modal;
        modal.then(typeIntoDialog<TFCadDescCompra>("Vl. Frete", "10,00", "0"));
        QTest::mouseClick(button(f, "sb_vlfrete"), Qt::LeftButton);
    }
    // Clearing goes through the same dialog and has to reset the lines as well as the header.
    EXPECT_EQ(shares("VL_FRETE"), (QStringList{"0.00", "0.00", "0.00"}));
    EXPECT_EQ(money(f->qryTabela.FieldByName("VALOR_FRETE")), "0,00");
}

TEST_F(CompraSpreadTest, DiscountUpToTheTotalOnlyAndTheDialogStaysOpenForAnother) {
    TFCadCompra* f = open(false, 1);
    ModalScript modal;
    modal.then([this](QDialog* w) {
        auto* d = qobject_cast<TFCadDescCompra*>(w);
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        // One cent above the lines' total of 100,00 is refused, while exactly 100,00 is accepted
        // below.
        d->ed_valor->setText("100,01");
        prompter.expect("Vl. Desc.: não pode ser maior que o Vl.Total!");
        QTest::mouseClick(d->sp_descok, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        // Read while the dialog is still open, to show that the refusal wrote nothing before the
        // second attempt.
        EXPECT_EQ(shares("VL_DESC"), (QStringList{"0.00", "0.00", "0.00"}));
        d->ed_valor->setText("100,00");
        QTest::mouseClick(d->sp_descok, Qt::LeftButton);
    });
    QTest::mouseClick(button(f, "sb_vldesc"), Qt::LeftButton);
    EXPECT_EQ(shares("VL_DESC"), (QStringList{"33.33", "33.33", "33.34"}));
    EXPECT_EQ(money(f->qryTabela.FieldByName("VL_DESC_FINAL")), "100,00");
    // value(0) gives an empty string if no message was recorded, so the check fails without
    // reading past the list.
    EXPECT_EQ(prompter.titles.value(0), "Informação");
}

TEST_F(CompraSpreadTest, TextThatIsNoAmountAndFechar) {
    TFCadCompra* f = open(false, 1);
    ModalScript modal;
    modal.then([this](QDialog* w) {
        auto* d = qobject_cast<TFCadDescCompra*>(w);
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        // letters are not taken by the key filter; pasted text is checked on OK
        d->ed_valor->selectAll();
        QTest::keyClicks(d->ed_valor, "ab");
        // The selected amount is gone although neither letter was taken, hence an empty field and
        // not "0,00".
        EXPECT_EQ(d->ed_valor->text(), "");
        // The helper returns a handler, which is called here at once on the dialog already open.
        refusedThenClosed<TFCadDescCompra>(prompter, "1,2,3", "Valor inválido!")(w);
    });
    QTest::mouseClick(button(f, "sb_vloutras"), Qt::LeftButton);
    EXPECT_EQ(shares("VL_OUTRASDESPESAS"), (QStringList{"0.00", "0.00", "0.00"}));
}

TEST_F(CompraSpreadTest, AKeyInTheReadOnlyAmountOpensTheDialogAndAPurchaseWithoutLinesOpensNothing) {
    TFCadCompra* f = open(false, 1);
    {
        ModalScript modal;
        // The dialog still starts at "0,00": the 5 that opens it is not carried into the amount.
        modal.then(typeIntoDialog<TFCadDescCompra>("Vl. Seguro", "0,00", "0,02"));
        auto* seguro = f->findChild<QWidget*>("VALOR_SEGURO");
        seguro->setFocus();
        QTest::keyClick(seguro, Qt::Key_5);
    }
    // A third of 0,02 rounds up to 0,01, so the first two lines use up the amount and the last is
    // left with 0,00.
    EXPECT_EQ(shares("VL_SEGURO"), (QStringList{"0.01", "0.01", "0.00"}));
    delete f;

    purchase(2);
    f = open(false, 2);
    // No ModalScript is set for this click, as the message is all that should appear.
    prompter.expect("Deve possuir itens de Relação de produtos da Entrada!!!");
    QTest::mouseClick(button(f, "sb_vlfrete"), Qt::LeftButton);
}

TEST_F(CompraSpreadTest, ALineRefusedByTheDatabaseLeavesEveryLineAsItWas) {
    // the third line's write fails after the first two were written
    exec("CREATE EXCEPTION E_TESTE 'falha no meio'");
    exec("CREATE TRIGGER T_FALHA FOR TBL_ITENS_COMPRA BEFORE UPDATE AS BEGIN "
         "IF (NEW.CODIGO = 103 AND NEW.VL_FRETE <> 0) THEN EXCEPTION E_TESTE; END");
    TFCadCompra* f = open(false, 1);
    ModalScript modal;
    modal.then(refusedThenClosed<TFCadDescCompra>(prompter, "10,00", "falha no meio"));
    QTest::mouseClick(button(f, "sb_vlfrete"), Qt::LeftButton);
    EXPECT_EQ(shares("VL_FRETE"), (QStringList{"0.00", "0.00", "0.00"}));
    // There is no coalesce here, so the header must hold a stored 0.00 and not NULL.
    EXPECT_EQ(rows("select cast(VALOR_FRETE as varchar(20)) from TBL_COMPRA where CODIGO = 1"),
              QStringList{"0.00"});
}

TEST_F(CompraSpreadTest, AZeroQuantityLineRefusesTheSpreadBeforeAnyWrite) {
    exec("UPDATE TBL_ITENS_COMPRA SET QTD = 0 WHERE CODIGO = 102");
    TFCadCompra* f = open(false, 1);
    ModalScript modal;
    modal.then(refusedThenClosed<TFCadDescCompra>(prompter, "6,00", "Qtd. deve ser maior que zero!!!"));
    QTest::mouseClick(button(f, "sb_vlfrete"), Qt::LeftButton);
    EXPECT_EQ(shares("VL_FRETE"), (QStringList{"0.00", "0.00", "0.00"}));
}

// The sale's counterpart of the purchase tests, with no lines prepared in SetUp. Here line() takes
// the sale first and the line's code second, the reverse of the purchase fixture's order.
class VendaSpreadTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        FormRegistry::add<TFCadDescVenda>(0);
    }
    QStringList shares(const QString& column) {
        return rows("select cast(coalesce(" + column +
                    ", 0.00) as varchar(20)) from TBL_ITENS_VENDA where CHVENDA = 1 order by CODIGO");
    }
};

TEST_F(VendaSpreadTest, OneLineTakesTheWholeFreightEvenAboveItsValue) {
    sale(1, 2);
    // Two units at 5,00 make 10,00, well below the freight of 25,50. Unlike the purchase's
    // discount, freight is not limited by the value of the goods.
    line(1, 11, "2", "5");
    TFCadVenda* f = open(false, 1);
    ModalScript modal;
    modal.then(typeIntoDialog<TFCadDescVenda>("Vl. Frete", "0,00", "25,50"));
    QTest::mouseClick(f->sb_vlfrete, Qt::LeftButton);
    EXPECT_EQ(shares("VL_FRETE"), QStringList{"25.50"});
    // the line on screen shows its share
    EXPECT_EQ(f->qryItensVenda.FieldByName("VL_FRETE").AsMoney().toString(2), "25,50");
    EXPECT_EQ(f->qryTabela.FieldByName("VL_FRETE").AsMoney().toString(2), "25,50");
}

TEST_F(VendaSpreadTest, ASaleWithAnNFeChangesNoLineAndASaleWithoutLinesOpensNothing) {
    sale(1, 2, "CHNF_2 = 5");
    line(1, 11, "1", "10");
    line(1, 12, "1", "30");
    TFCadVenda* f = open(false, 1);
    // refused at the button, as the order's: no dialog to type into
    prompter.expect("Edição não permitida pois já existe uma NFe gerada para esta Venda!!!");
    QTest::mouseClick(f->sb_vldesc, Qt::LeftButton);
    // No message left pending means the refusal was shown; the next check makes sure that no
    // dialog was opened besides it.
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(FormRegistry::findLive("TFCadDescVenda"), nullptr);
    EXPECT_EQ(shares("VL_DESC"), (QStringList{"0.00", "0.00"}));
    delete f;

    // Sale 2 has no NFe, so the click gets as far as the check for lines.
    sale(2, 2);
    f = open(false, 2);
    prompter.expect("Deve possuir itens de Relação de produtos de venda!!!");
    QTest::mouseClick(f->sb_vloutras, Qt::LeftButton);
}
