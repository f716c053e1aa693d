/*
 * Checks how freight, insurance, other expenses and discount are spread over the lines of a goods
 * entry, first as a bare calculation and then through the dialog that asks for the amount. The
 * dialog tests open document 57 or one of their own, start the dialog from a button or a field,
 * and then compare the lines in the database with the totals on the window. The dialog is modal,
 * so its script is queued before the opening action and must close it for the test to go on.
 */
#include "CadDescCompra_nfeU.h"
#include "DbGrid.h"
#include "EntradaMercadoriaFixture.h"
#include "RateiaValorU.h"
#include "TestTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Lines keyed 1, 2, 3... from their values before discount ("30,00 30,00 40,00").
QList<RateioLinha> entLtLinhas(const QString& values) {
    QList<RateioLinha> lines;
    qint64 key = 0;
    // The key is increased before use, so the first line gets 1 and 0 is never handed out.
    for (const QString& v : values.split(' ', Qt::SkipEmptyParts))
        lines.append({++key, m(v)});
    return lines;
}

} // namespace

// The goods entry's amounts as its dialog spreads them: the shared rule, over the document's lines.
TEST(EntLtRateioRegra, SharesOfTheGoodsEntryAmounts) {
    // The word selects the rule: "vldesc" is refused above the total, while the other amounts have
    // no such limit. Rounding leftovers go to the last line: 1,00 over three equal lines gives
    // 0,33 + 0,33, and the last takes 0,34. The total is passed separately from the lines, and
    // when it is 0,00 the parts are equal even if the lines have values of their own.
    const struct {
        const char* word;
        const char* lines;
        const char* total;
        const char* value;
        const char* expected; // empty: refused as above the total
    } cases[] = {
        {"vlfrete", "30,00 30,00 40,00", "100,00", "10,00", "3,00 3,00 4,00"},
        {"vldesc", "3,00 3,00 3,00", "9,00", "1,00", "0,33 0,33 0,34"},
        {"vldesc", "3,00 3,00 3,00", "9,00", "10,00", ""},
        // expenses have no cap per line: the second line takes more than it is worth
        {"vlfrete", "90,00 10,00", "100,00", "150,00", "135,00 15,00"},
        {"vlseguro", "90,00 10,00", "100,00", "0", "0,00 0,00"},
        {"vloutras", "12,34", "12,34", "99,99", "99,99"},
        {"vldesc", "12,34", "12,34", "12,34", "12,34"},
        // nothing to measure against: equal parts
        {"vlfrete", "5,00 7,00 9,00", "0,00", "10,00", "3,33 3,33 3,34"},
        {"vlfrete", "0,00 0,00", "0,00", "10,00", "5,00 5,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.lines + " V " + c.value);
        const RateioResultado r = Rateia_Valor(c.word, m(c.value), m(c.total), entLtLinhas(c.lines));
        if (QString(c.expected).isEmpty()) {
            EXPECT_EQ(r.status, RateioStatus::AcimaDoTotal);
            continue;
        }
        ASSERT_EQ(r.status, RateioStatus::Feito);
        QStringList shares;
        // Added up separately from the comparison of the shares, to state the main rule directly:
        // the parts give back the exact amount, with no cent lost or gained.
        db::Money sum;
        for (const RateioParte& p : r.partes) {
            shares << p.valor.toString(2);
            sum += p.valor;
        }
        EXPECT_EQ(shares.join(' '), QString(c.expected));
        EXPECT_EQ(sum, m(c.value));
    }
}

// Document 57 with three lines worth 30,00, 30,00 and 40,00; the spreading dialog registered as the
// program does.
class EntLtRateioTest : public EntradaTest {
protected:
    void SetUp() override {
        EntradaTest::SetUp();
        FormRegistry::add<TFCadDescCompra_nfe>(0);
        document(57);
        // Quantity times price gives 1 x 30, 3 x 10 and 2 x 20. The goods are worth 100,00, so an
        // amount of 10,00 splits into 3, 3 and 4.
        line(101, 57, 1, "1", "30");
        line(102, 57, 2, "3", "10");
        line(103, 57, 3, "2", "20");
    }
    QPushButton* button(TFCadCompra_nfe* f, const char* name) { return f->findChild<QPushButton*>(name); }
    // A line without an amount counts as 0.00. Casting to text in the database keeps both decimals
    // and the point, so the results read "3.00" where the window shows "3,00".
    QStringList shares(const QString& column, int doc = 57) {
        return rows(QString("select cast(coalesce(%1, 0.00) as varchar(20)) from TBL_ITENS_COMPRA where "
                            "CHCOMPRA = %2 order by CODIGO")
                        .arg(column)
                        .arg(doc));
    }
    // The dialog opened by `open`, worked by `work`.
    void onDialog(const std::function<void()>& open, const std::function<void(TFCadDescCompra_nfe*)>& work) {
        ModalScript modal;
        // If the dialog never opened, the script would not run and its checks would pass
        // unnoticed; this flag turns that into a failure.
        bool shown = false;
        modal.then([&](QDialog* w) {
            auto* d = qobject_cast<TFCadDescCompra_nfe*>(w);
            ASSERT_NE(d, nullptr);
            shown = true;
            QApplication::setActiveWindow(d);
            work(d);
        });
        // Returns once the dialog has closed, so `work` must end by closing it.
        open();
        EXPECT_TRUE(shown);
    }
    // Checks the opener's captions and amount, types `amount` and presses Enter.
    static std::function<void(TFCadDescCompra_nfe*)> typed(const QString& label, const QString& shown,
                                                           const QString& amount) {
        // Captures by value because the function returned outlives the arguments, which are often
        // temporaries made from literals.
        return [=](TFCadDescCompra_nfe* d) {
            EXPECT_EQ(d->windowTitle(), label);
            EXPECT_EQ(d->lb_desc->text(), label + ":");
            EXPECT_EQ(d->sp_descok->toolTip(), "Insere " + label);
            EXPECT_EQ(d->ed_valor->text(), shown);
            EXPECT_EQ(d->ed_valor->selectedText(), shown) << "typing replaces the amount";
            QTest::keyClicks(d->ed_valor, amount);
            QTest::keyClick(d->ed_valor, Qt::Key_Return);
            // A hidden dialog is the sign that the amount was accepted; the refusals tested
            // further down leave it open.
            EXPECT_FALSE(d->isVisible());
        };
    }
    void click(TFCadCompra_nfe* f, const char* name) {
        QPushButton* b = button(f, name);
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST_F(EntLtRateioTest, FreightInProportionAndTheLinesAndTotalsShownAgain) {
    TFCadCompra_nfe* f = open(false, 57);
    // the user picks the second line
    const QModelIndex segunda = f->DBGrid1->model()->index(1, 1);
    QTest::mouseClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, f->DBGrid1->visualRect(segunda).center());
    ASSERT_EQ(f->qryItensCompra.FieldByName("CODIGO").AsInteger(), 102);
    onDialog([&] { click(f, "sb_vlfrete"); }, typed("Vl. Frete", "0,00", "10,00"));
    EXPECT_EQ(shares("VL_FRETE"), (QStringList{"3.00", "3.00", "4.00"}));
    EXPECT_EQ(money(f->qryTabela.FieldByName("VALOR_FRETE")), "10,00");
    // Freight is added to the goods: 100,00 + 10,00.
    EXPECT_EQ(money(f->qryTabela.FieldByName("TOTAL_NF")), "110,00");
    // the line chosen before stays chosen, with its share
    EXPECT_EQ(f->qryItensCompra.FieldByName("CODIGO").AsInteger(), 102);
    EXPECT_EQ(money(f->qryItensCompra.FieldByName("VL_FRETE")), "3,00");

    // the dialog starts from the document's amount; 0 clears every line
    onDialog([&] { click(f, "sb_vlfrete"); }, typed("Vl. Frete", "10,00", "0"));
    EXPECT_EQ(shares("VL_FRETE"), (QStringList{"0.00", "0.00", "0.00"}));
    EXPECT_EQ(money(f->qryTabela.FieldByName("VALOR_FRETE")), "0,00");

    // more than the goods are worth: still in proportion, no line capped
    exec("UPDATE TBL_ITENS_COMPRA SET VL_UNIT = 90 WHERE CODIGO = 101");
    // The lines are now worth 90 and 10, so 150,00 splits into 135,00 and 15,00, both above the
    // value of their own line.
    exec("UPDATE TBL_ITENS_COMPRA SET QTD = 1, VL_UNIT = 10 WHERE CODIGO = 102");
    exec("DELETE FROM TBL_ITENS_COMPRA WHERE CODIGO = 103");
    // The lines were changed by SQL behind the open window, so it has to read the document again
    // before the dialog works from them.
    f->Rele_Documento();
    onDialog([&] { click(f, "sb_vloutras"); }, typed("Vl. Outras Desp.", "0,00", "150,00"));
    EXPECT_EQ(shares("VL_OUTRASDESPESAS"), (QStringList{"135.00", "15.00"}));
    EXPECT_EQ(money(f->qryTabela.FieldByName("VALOR_OUTRAS_DESP")), "150,00");
}

TEST_F(EntLtRateioTest, DiscountUpToTheGoodsValueOnlyAndTheDialogStaysOpenForAnother) {
    // Every line becomes 1 x 3,00, so the goods are worth 9,00: a discount of 10,00 is above that
    // and 1,00 is below.
    exec("UPDATE TBL_ITENS_COMPRA SET QTD = 1, VL_UNIT = 3");
    TFCadCompra_nfe* f = open(false, 57);
    onDialog([&] { click(f, "sb_vldesc"); },
             [&](TFCadDescCompra_nfe* d) {
                 d->ed_valor->setText("10,00");
                 prompter.expect("Vl. Desc.: não pode ser maior que o Vl.Total!");
                 QTest::keyClick(d->ed_valor, Qt::Key_Return);
                 EXPECT_EQ(prompter.titles.value(0), "Informação");
                 EXPECT_TRUE(d->isVisible());
                 // Read while the dialog is still open, to show that the refusal itself wrote
                 // nothing.
                 EXPECT_EQ(shares("VL_DESC"), (QStringList{"0.00", "0.00", "0.00"}));
                 d->ed_valor->setText("1,00");
                 // Confirms with the button here, where the `typed` helper uses Enter, so both
                 // ways of accepting are exercised.
                 QTest::mouseClick(d->sp_descok, Qt::LeftButton);
             });
    EXPECT_EQ(shares("VL_DESC"), (QStringList{"0.33", "0.33", "0.34"}));
    EXPECT_EQ(money(f->qryTabela.FieldByName("VL_DESC_FINAL")), "1,00");
    // The discount is taken off the goods: 9,00 - 1,00.
    EXPECT_EQ(money(f->qryTabela.FieldByName("TOTAL_NF")), "8,00");
}

TEST_F(EntLtRateioTest, OneLineTakesTheWholeAmountAndLinesWorthNothingStillAddUp) {
    document(58);
    line(104, 58, 1, "1", "12.34");
    TFCadCompra_nfe* f = open(false, 58);
    // a key typed in the read-only amount opens its dialog
    auto* seguro = f->findChild<QWidget*>("VALOR_SEGURO");
    onDialog(
        [&] {
            seguro->setFocus();
            // The digit just opens the dialog and is not carried into it: `typed` still expects
            // "0,00" there, fully selected.
            QTest::keyClick(seguro, Qt::Key_5);
        },
        typed("Vl. Seguro", "0,00", "99,99"));
    EXPECT_EQ(shares("VL_SEGURO", 58), QStringList{"99.99"});
    delete f;

    document(59);
    line(105, 59, 1, "1", "0");
    line(106, 59, 2, "2", "0");
    // Both lines are worth nothing, so there is no proportion to follow. The freight is split
    // equally and still adds up to 10,00.
    f = open(false, 59);
    onDialog([&] { click(f, "sb_vlfrete"); }, typed("Vl. Frete", "0,00", "10,00"));
    EXPECT_EQ(shares("VL_FRETE", 59), (QStringList{"5.00", "5.00"}));
    EXPECT_EQ(money(f->qryTabela.FieldByName("VALOR_FRETE")), "10,00");
}

TEST_F(EntLtRateioTest, NoAmountARefusedLineAndFecharWriteNothing) {
    TFCadCompra_nfe* f = open(false, 57);
    // letters never reach the amount; a pasted text that is no amount is refused on OK
    onDialog([&] { click(f, "sb_vlseguro"); },
             [&](TFCadDescCompra_nfe* d) {
                 QTest::keyClicks(d->ed_valor, "abc");
                 EXPECT_EQ(d->ed_valor->text(), "");
                 // setText puts the letters in without going through the keyboard, where they
                 // would be dropped, so the check made on confirming is the one tested here.
                 d->ed_valor->setText("abc");
                 prompter.expect("Valor inválido!");
                 QTest::keyClick(d->ed_valor, Qt::Key_Return);
                 EXPECT_TRUE(d->isVisible());
                 // A valid amount is left in the box, so the zeros found afterwards come from
                 // closing without confirming.
                 d->ed_valor->setText("7,00");
                 QTest::mouseClick(d->spFechar, Qt::LeftButton);
             });
    EXPECT_EQ(shares("VL_SEGURO"), (QStringList{"0.00", "0.00", "0.00"}));

    // a line the line rules refuse stops the spreading before any line is written
    exec("UPDATE TBL_ITENS_COMPRA SET QTD = 0 WHERE CODIGO = 103");
    onDialog([&] { click(f, "sb_vlfrete"); },
             [&](TFCadDescCompra_nfe* d) {
                 d->ed_valor->setText("10,00");
                 prompter.expect("Qtd. deve ser maior que zero!!!");
                 QTest::mouseClick(d->sp_descok, Qt::LeftButton);
                 EXPECT_TRUE(d->isVisible());
                 QTest::mouseClick(d->spFechar, Qt::LeftButton);
             });
    EXPECT_EQ(shares("VL_FRETE"), (QStringList{"0.00", "0.00", "0.00"}));
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(EntLtRateioTest, ADocumentWithoutLinesOpensNoDialog) {
    document(58);
    TFCadCompra_nfe* f = open(false, 58);
    // The four amounts share the same condition. Each click needs its own queued message, and the
    // pending count is checked inside the loop so that a failure names its button.
    for (const char* name : {"sb_vldesc", "sb_vlfrete", "sb_vlseguro", "sb_vloutras"}) {
        prompter.expect("Deve possuir itens de Relação de produtos da Entrada!!!");
        click(f, name);
        EXPECT_EQ(prompter.pending(), 0) << name;
    }
    EXPECT_EQ(FormRegistry::findLive("TFCadDescCompra_nfe"), nullptr);
}
