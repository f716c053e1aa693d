/*
 * Exercises the lines and salespeople of a sale through the editor, its dialogs and direct SQL.
 * Most tests store a sale with productLine(), open it with openSale(), queue what to do in the
 * next modal dialog and then press the key or button that opens it. The outcome is read from the
 * tables with lines() and rows(), and from the editor's datasets, since both must agree. Changes
 * made by plain SQL show which rules the database keeps by itself: stock, commission bases,
 * returns and slips. Expected messages are queued before the action that raises them.
 */
#include "AvisoComissoes.h"
#include "CadItensKit_vendaU.h"
#include "DbError.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "GeralU.h"
#include "InlineRowsInput.h"
#include "ModuloU.h"
#include "OtherWorkstation.h"
#include "RaisedException.h"
#include "SaleDeletion.h"
#include "SaleLineRules.h"
#include "SaleLinesFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Posts the editor's pending line as every writer does; false when the rules refused it.
bool posts(db::Query& q) {
    // Only EAbort counts as a refusal by the rules; another exception passes through and fails the
    // test. Cancel drops the refused line, so the next case starts from a dataset that is not
    // being edited.
    try {
        q.Post();
    } catch (const db::EAbort&) {
        q.Cancel();
        return false;
    }
    return true;
}

} // namespace

// 10 % of 33,33 is 3,333 and gives 3,33; 5,555 % of 10,005 is about 0,556 and gives 0,56.
TEST(SaleLineRules, PickerDiscountAndProductText) {
    EXPECT_EQ(
        SaleLineRules::pickerDiscount(*db::Money::fromStoredText("10"), *db::Money::fromStoredText("33.33")),
        *db::Money::fromStoredText("3.33"));
    EXPECT_EQ(SaleLineRules::pickerDiscount(*db::Money::fromStoredText("5.555"),
                                            *db::Money::fromStoredText("10.005")),
              *db::Money::fromStoredText("0.56"));
    auto m = [](const char* v) { return QVariant::fromValue(*db::Money::fromStoredText(v)); };
    EXPECT_EQ(SaleLineRules::productText("LONA", "M", {m("2"), m("1.5"), QVariant()}),
              QString("LONA 2,000 x 1,500 (M)"));
    // The first measure is missing and the last is zero; both are left out, so a zero counts as no
    // measure.
    EXPECT_EQ(SaleLineRules::productText("LONA", "M", {QVariant(), m("1.2"), m("0")}),
              QString("LONA x 1,200 (M)"));
    // Without any measure the unit in brackets goes as well.
    EXPECT_EQ(SaleLineRules::productText("FILTRO", "UN", {{}, {}, {}}), QString("FILTRO"));
}

TEST_F(SaleLinesTest, EveryPostOfALineMeetsTheRules) {
    sale(1, 2);
    productLine(1, 1, 1, "2", "10");
    TFCadVenda* f = openSale(1);
    db::Query& q = f->qryItensVenda;
    ASSERT_EQ(q.RecordCount(), 1);
    const struct {
        const char* what;
        bool insert;
        int product;
        const char* qtd;
        const char* desc;
        const char* refusal; // nullptr: stored
    } cases[] = {{"duplicate on insert", true, 1, "1", "0", "Produto já inserido nesta Venda"},
                 {"quantity 0", true, 2, "0", "0", "Qtd. deve ser maior que zero!!!"},
                 {"quantity -1", true, 2, "-1", "0", "Qtd. deve ser maior que zero!!!"},
                 {"a cent above the gross", true, 2, "3", "300.01", "Vl.Desc não pode ser maior"},
                 {"discount at the limit", true, 2, "3", "300", nullptr},
                 {"edit to a product the sale has", false, 2, "2", "0", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.insert) {
            q.Append();
            // With this price and a quantity of 3 the gross is 300,00. A discount of 300,00 is
            // therefore still accepted and 300,01 is not.
            q.FieldByName("VL_UNIT").setAsMoney(db::Money::fromInt(100));
        } else {
            q.First();
            q.Edit();
        }
        q.FieldByName("CHPRODUTO").setAsInteger(c.product);
        q.FieldByName("QTD").setAsMoney(*db::Money::fromStoredText(c.qtd));
        q.FieldByName("VL_DESC").setAsMoney(*db::Money::fromStoredText(c.desc));
        if (c.refusal) prompter.expect(c.refusal);
        EXPECT_EQ(posts(q), c.refusal == nullptr);
    }
    // the new line: the customer's discount preset, "V", ticked; the database's percentage follows VL_DESC
    EXPECT_EQ(lines(1), (QStringList{"2|2|10|0|1", "2|3|100|300|1"}));
    // The line written by hand has code 1 and the new one takes its code from the sequence that
    // starts at 100, so the condition picks out the new line.
    EXPECT_EQ(rows("select PERC_DESC, TIPO_DESC, VLTOTAL from TBL_ITENS_VENDA where CODIGO > 1"),
              QStringList{"100|V|0"});
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), db::Money::fromInt(20));
}

// Insert, Delete and F1 are each refused with a sentence of their own kind. Return still opens the
// dialog, where the refusal comes only when a changed field is left.
TEST_F(SaleLinesTest, ASaleWithAnNFeRefusesEveryLineChangeButEnteringItsGridShowsNothing) {
    sale(1, 2, "CHNF_2 = 7");
    productLine(1, 1, 1, "2", "10");
    ModalScript modal;
    TFCadVenda* f = openSale(1);
    EXPECT_TRUE(f->sbIncluir->isEnabled());
    // The button follows the focus: it is enabled while the grid has it and disabled once another
    // field takes it. Going back to the grid must raise no message.
    f->edDescricaoCurta->setFocus();
    EXPECT_FALSE(f->sbIncluir->isEnabled());
    f->DBGrid1->setFocus();

    prompter.expect(SaleLineRules::kComNFeInclusao);
    QTest::keyClick(f->DBGrid1, Qt::Key_Insert);
    prompter.expect(SaleLineRules::kComNFeExclusao);
    QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
    prompter.expect(SaleLineRules::kComNFeEdicao);
    QTest::keyClick(f->DBGrid1, Qt::Key_F1);
    modal.then([&](QDialog* w) {
        auto* d = active<TFCadItensVenda>(w);
        retype(d->editor->edQtd, "5");
        prompter.expect(SaleLineRules::kComNFeEdicao);
        // Leaving the quantity after typing is what brings the refusal, so it has to be queued
        // just before the focus moves.
        d->editor->edPreco->setFocus();
        QTest::mouseClick(d->spCancela, Qt::LeftButton);
    });
    QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    // The tick is still empty too, so the F1 above stored nothing.
    EXPECT_EQ(lines(1), QStringList{"1|2|10||"});
    EXPECT_EQ(f->qryItensVenda.State(), db::DataSetState::Browse);
}

// The first F1 turns an unset tick into 1 and fills in the missing discount with 0, and the second
// turns the tick to 0. After the deletion the total falls to the remaining line, 1 x 5,00.
TEST_F(SaleLinesTest, F1TicksTheLineAndDeleteRemovesItWithoutAQuestion) {
    sale(1, 2);
    productLine(1, 1, 1, "2", "10");
    productLine(1, 2, 2, "1", "5");
    TFCadVenda* f = openSale(1);
    EXPECT_EQ(f->qryItensVenda.FieldByName("CCONF").AsString(), QString());
    QTest::keyClick(f->DBGrid1, Qt::Key_F1);
    EXPECT_EQ(lines(1).first(), QString("1|2|10|0|1"));
    EXPECT_EQ(f->qryItensVenda.FieldByName("CCONF").AsString(), QString("x"));
    QTest::keyClick(f->DBGrid1, Qt::Key_F1);
    EXPECT_EQ(lines(1).first(), QString("1|2|10|0|0"));
    QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(lines(1), QStringList{"2|1|5||"});
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), db::Money::fromInt(5));
    EXPECT_EQ(f->qryItensVenda.RecordCount(), 1);
}

// A line deleted after the counter sale of 25,50 was handed off takes it to 20,00 while its installment,
// received at once, still holds 25,50: the sale says so with both figures and the way left to set it right,
// which with no installment open is to give back what was received above its total.
TEST_F(SaleLinesTest, ALineDeletedAfterTheHandOffTellsTheTotalApartFromItsInstallments) {
    // The sale is worth 2 x 10 + 5,50 = 25,50, the same amount as the item of movement 500 stored
    // below.
    sale(1, 2, "CHCOD_MOVIMENTO = 500");
    productLine(1, 1, 1, "2", "10");
    productLine(1, 2, 2, "1", "5.50");
    exec("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, CH_COD_CONTATO, "
         "CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, BAIXA, DT_BAIXA, CH_COD_CONTA_FIN) VALUES (500, 500, 1, "
         "'C', 1, "
         "2, 4, 1, 'S', '2024-05-20', 1)");
    exec("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (500, "
         "25.50, "
         "15, 500)");
    TFCadVenda* f = openSale(1);
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), *db::Money::fromStoredText("25.50"));
    // Moves to the line of 5,50, so that Delete takes the total to 20,00 and leaves 5,50 received
    // in excess.
    f->qryItensVenda.Last();
    prompter.expect(
        "O total da venda nº 1 passou de 25,50 para 20,00, mas o movimento 500 foi gerado antes dessa "
        "mudança.\nTodas as parcelas do movimento já foram baixadas, com 5,50 acima do total da venda nº 1: "
        "esse valor deve ser devolvido.");
    QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(lines(1), QStringList{"1|2|10||"});
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), db::Money::fromInt(20));
}

// Works through two new lines in one stay in the dialog. The first is found by barcode and saved,
// after which the dialog goes straight on to another new line; the second uses a product with a
// width and is dropped by closing. Only the first may remain.
TEST_F(SaleLinesTest, TheDialogPricesANewLineByTheCustomersTypeAndChainsToTheNext) {
    sale(1, 2); // customer 1 buys wholesale
    sale(2, 2, "DATA = '2024-05-10'");
    sale(3, 2, "DATA = '2024-05-10'");
    sale(4, 2, "DATA = '2024-05-12', TIPO = 1, CHCLIENTE = 2");
    // PNEU was sold twice on the same day, for 95 in sale 2 and for 97 in sale 3. The dialog has
    // to show 97,00, the price from the later sale.
    productLine(2, 10, 2, "1", "95");
    productLine(3, 11, 2, "1", "97");
    productLine(3, 12, 1, "1", "1");
    productLine(2, 13, 4, "1", "1");
    ModalScript modal;
    TFCadVenda* f = openSale(1);
    modal.then([&](QDialog* w) {
        auto* d = active<TFCadItensVenda>(w);
        EXPECT_EQ(d->windowTitle(), QString("Cadastro de Itens da Venda"));
        EXPECT_TRUE(lookupEdit(d, "edBarra")->hasFocus());
        EXPECT_EQ(d->edTotalVenda->text(), QString("0,00 R$"));
        // The search runs on Return. It fills in quantity 1 and the wholesale price of 90, because
        // customer 1 has price type "A".
        type(lookupEdit(d, "edBarra"), "789002");
        QTest::keyClick(lookupEdit(d, "edBarra"), Qt::Key_Return);
        db::Query& q = f->qryItensVenda;
        EXPECT_EQ(q.FieldByName("CHPRODUTO").AsInteger(), 2);
        EXPECT_EQ(q.FieldByName("QTD").AsMoney(), db::Money::fromInt(1));
        EXPECT_EQ(q.FieldByName("VL_UNIT").AsMoney(), db::Money::fromInt(90));
        EXPECT_TRUE(d->editor->edPreco->hasFocus());
        EXPECT_EQ(lookupEdit(d, "edRef")->text(), QString("P-2"));
        // the newest line of the product: the later sale, then the later line
        EXPECT_EQ(d->edDtUltVenda->text(), QString("10/05/2024"));
        EXPECT_EQ(d->edPrUltVenda->text(), QString("97,00"));
        EXPECT_EQ(d->lbEstoque->text(), QString("Estoque [UN]"));
        EXPECT_FALSE(d->editor->gbMedidas->isVisible());
        retype(d->editor->edQtd, "2");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
        EXPECT_EQ(lines(1), QStringList{"2|2|90|0|1"});
        // Saving a new line leaves the dataset already inserting the next one, with the focus back
        // in the barcode and 2 x 90 = 180,00 in the total.
        EXPECT_EQ(q.State(), db::DataSetState::Insert);
        EXPECT_TRUE(lookupEdit(d, "edBarra")->hasFocus());
        EXPECT_EQ(d->edTotalVenda->text(), QString("180,00 R$"));
        // a width-only unit: only "Largura"; the price from the width and the retail price
        QLineEdit* ref = lookupEdit(d, "edRef");
        ref->setFocus();
        type(ref, "L-3");
        // Leaving the reference field starts the search, so the product and price are checked only
        // after this.
        d->editor->edMemo->setFocus();
        EXPECT_EQ(q.FieldByName("VL_UNIT").AsMoney(), db::Money::fromInt(9));
        ASSERT_TRUE(d->editor->gbMedidas->isVisible());
        EXPECT_EQ(d->editor->gbMedidas->title(), QString(" Medidas em [M] "));
        EXPECT_FALSE(d->editor->lbUnidade->isVisible());
        QStringList enabled;
        for (ui::DbCurrencyEdit* e : d->editor->edMedidas)
            enabled << QString::number(!e->isReadOnly());
        // The fields stand in the order length, width, height; LONA's unit uses the width alone,
        // so only the middle one accepts input.
        EXPECT_EQ(enabled, (QStringList{"0", "1", "0"}));
        retype(d->editor->edMedidas[1], "1,2");
        QTest::mouseClick(d->editor->sbRecalcula, Qt::LeftButton);
        // 1,2 x 10 = 12, from the retail price. The wholesale price of 9 offered before would have
        // given 10,80.
        EXPECT_EQ(q.FieldByName("VL_UNIT").AsMoney(), db::Money::fromInt(12));
        retype(d->editor->edQtd, "1");
        QTest::mouseClick(d->spCancela, Qt::LeftButton);
    });
    QTest::keyClick(f->DBGrid1, Qt::Key_Insert);
    // "Fechar" dropped the pending line only
    EXPECT_EQ(lines(1), QStringList{"2|2|90|0|1"});
    EXPECT_EQ(f->qryItensVenda.RecordCount(), 1);
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), db::Money::fromInt(180));
}

// Replaces the product of a stored line and sees its price of 50 kept instead of FILTRO's 33,33.
// The second line shows the way to a new price: enter the measures and recalculate.
TEST_F(SaleLinesTest, AStoredLineKeepsItsPriceAndTheMeasuresRecalculateFromTheRetailPrice) {
    exec("UPDATE TBL_CLIENTE SET TIPO_PRECO = 'V' WHERE CODIGO = 1");
    sale(1, 2);
    productLine(1, 1, 2, "1", "50");
    productLine(1, 2, 4, "1", "7");
    ModalScript modal;
    TFCadVenda* f = openSale(1);
    modal.then([&](QDialog* w) {
        auto* d = active<TFCadItensVenda>(w);
        retype(lookupEdit(d, "edRef"), "F-1");
        d->editor->edMemo->setFocus();
        EXPECT_EQ(f->qryItensVenda.FieldByName("CHPRODUTO").AsInteger(), 1);
        EXPECT_EQ(f->qryItensVenda.FieldByName("VL_UNIT").AsMoney(), db::Money::fromInt(50));
        QTest::mouseClick(d->spOk, Qt::LeftButton);
        // Saving an existing line closes the dialog; it goes on to a further line only after an
        // insert.
        EXPECT_FALSE(d->isVisible());
    });
    QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(lines(1), (QStringList{"1|1|50|0|1", "4|1|7||"}));

    QTest::keyClick(f->DBGrid1, Qt::Key_Down);
    modal.then([&](QDialog* w) {
        auto* d = active<TFCadItensVenda>(w);
        retype(d->editor->edMedidas[0], "2,5");
        retype(d->editor->edMedidas[1], "1,2");
        QTest::mouseClick(d->editor->sbRecalcula, Qt::LeftButton);
        // 2,5 x 1,2 x the retail price of 10 gives 30.
        EXPECT_EQ(f->qryItensVenda.FieldByName("VL_UNIT").AsMoney(), db::Money::fromInt(30));
        QTest::mouseClick(d->spOk, Qt::LeftButton);
    });
    QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(lines(1).last(), QString("4|1|30|0|1"));
    EXPECT_EQ(f->qryItensVenda.FieldByName("CPRODUTO").AsString(), QString("VIDRO 2,500 x 1,200 (M2)"));
}

// For group U the price and the discount are read-only, and a click on either explains why instead
// of doing nothing.
TEST_F(SaleLinesTest, GroupUIsToldItMayNotTypeThePrice) {
    Tipo_Grupo = "U";
    sale(1, 2);
    ModalScript modal;
    TFCadVenda* f = openSale(1);
    modal.then([&](QDialog* w) {
        auto* d = active<TFCadItensVenda>(w);
        EXPECT_TRUE(d->editor->edPreco->isReadOnly());
        EXPECT_TRUE(d->editor->edVlDesc->isReadOnly());
        type(lookupEdit(d, "edBarra"), "789001");
        QTest::keyClick(lookupEdit(d, "edBarra"), Qt::Key_Return);
        prompter.expect("Usuário não autorizado a alterar este campo \"Pr. Unit.\"!!!");
        QTest::mouseClick(d->editor->edPreco, Qt::LeftButton);
        prompter.expect("Usuário não autorizado a alterar este campo \"Desc. (R$)\"!!!");
        QTest::mouseClick(d->editor->edVlDesc, Qt::LeftButton);
        QTest::mouseClick(d->spCancela, Qt::LeftButton);
    });
    QTest::keyClick(f->DBGrid1, Qt::Key_Insert);
    // spOk was never pressed, yet the line is stored with quantity 1 and the wholesale price of
    // 30,00; cancelling takes back only a line that is still pending.
    EXPECT_EQ(lines(1), QStringList{"1|1|30|0|1"});
}

// The list of chosen products starts with those the sale already holds, here "2", and the double
// click adds "1". On OK only product 1 is written, so the line of product 2 keeps its quantity,
// its price and its unset tick.
TEST_F(SaleLinesTest, ThePickerAddsOnlyNewProductsWithTheCustomersDiscount) {
    exec("UPDATE TBL_CLIENTE SET TIPO_PRECO = 'V', PERC_DESC_PRODUTO = 10 WHERE CODIGO = 1");
    sale(1, 2);
    productLine(1, 1, 2, "2", "50");
    ModalScript modal;
    TFCadVenda* f = openSale(1);
    modal.then([&](QDialog* w) {
        auto* p = active<TFSelecProduto>(w);
        ASSERT_TRUE(p);
        EXPECT_EQ(Lista_Selecionados, QStringList{"2"});
        QTest::mouseClick(p->cbTodaTabela, Qt::LeftButton, {}, QPoint(6, p->cbTodaTabela->height() / 2));
        // FILTRO (33,33) ticked by a double click; PNEU is held already
        ASSERT_EQ(p->Grade->model()->index(0, 2).data().toString(), QString("FILTRO"));
        QTest::mouseDClick(p->Grade->viewport(), Qt::LeftButton, {},
                           p->Grade->visualRect(p->Grade->model()->index(0, 2)).center());
        EXPECT_EQ(Lista_Selecionados, (QStringList{"2", "1"}));
        QTest::mouseClick(p->spOk, Qt::LeftButton);
    });
    QTest::keyClick(f->DBGrid1, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(lines(1), (QStringList{"2|2|50||", "1|1|33,33|3,33|1"}));
    // The percentage is worked out again from the rounded discount: 3,33 of 33,33 is 9,99 %, not
    // the customer's 10 %.
    EXPECT_EQ(rows("select PERC_DESC from TBL_ITENS_VENDA where CODIGO <> 1"), QStringList{"9,99"});
    EXPECT_EQ(f->qryItensVenda.RecordCount(), 2);
    // 2 x 50 for the first line plus 33,33 - 3,33 = 30,00 for the new one.
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), db::Money::fromInt(130));
    // The list is a global, so it has to be empty before the picker is opened for another sale.
    EXPECT_TRUE(Lista_Selecionados.isEmpty());
}

// The customer's price type "A" selects the wholesale price of 90, and the discount of about 5,56
// % on it comes to 5,00.
TEST_F(SaleLinesTest, ThePickerPricesWholesaleForTypeA) {
    sale(1, 2); // customer 1: "A", 5,56 %
    ModalScript modal;
    TFCadVenda* f = openSale(1);
    modal.then([&](QDialog* w) {
        auto* p = active<TFSelecProduto>(w);
        // Puts the product into the shared list directly instead of ticking it in the grid; the
        // picker reads that list on OK.
        Lista_Selecionados << "2";
        QTest::mouseClick(p->spOk, Qt::LeftButton);
    });
    QTest::mouseClick(f->sbListagemProd, Qt::LeftButton);
    EXPECT_EQ(lines(1), QStringList{"2|1|90|5|1"});
}

// The refusal comes before any dialog opens, so no script is queued, and the existing line stays
// as it was.
TEST_F(SaleLinesTest, AKitIsRefusedWhileTheSaleHasLines) {
    sale(1, 2);
    productLine(1, 1, 2, "2", "50");
    TFCadVenda* f = openSale(1);
    prompter.expect(
        "Para selecionar um Kit não pode ter registros inseridos (produtos) na Relação de produtos "
        "da venda!");
    QTest::mouseClick(f->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(lines(1), QStringList{"2|2|50||"});
}

// No editor is opened here: plain SQL statements change the stock, so the database itself keeps
// it. The quote moves nothing, consolidating it takes out 3, raising the quantity to 4 takes out
// one more, and deleting the line brings the stock back to 0 and clears the last sale date.
TEST_F(SaleLinesTest, StockMovesOnlyOnceTheSaleIsConsolidated) {
    sale(1, 1);
    productLine(1, 1, 2, "3", "50");
    EXPECT_EQ(rows("select ESTFISICO, ULTVENDA from TBL_PRODUTO where CODIGO = 2"), QStringList{"0|"});
    exec("UPDATE TBL_VENDA SET TIPO = 2 WHERE CODIGO = 1");
    EXPECT_EQ(rows("select ESTFISICO, ULTVENDA from TBL_PRODUTO where CODIGO = 2"),
              QStringList{"-3|01/05/2024"});
    exec("UPDATE TBL_ITENS_VENDA SET QTD = 4 WHERE CODIGO = 1");
    EXPECT_EQ(rows("select ESTFISICO from TBL_PRODUTO where CODIGO = 2"), QStringList{"-4"});
    exec("DELETE FROM TBL_ITENS_VENDA WHERE CODIGO = 1");
    EXPECT_EQ(rows("select ESTFISICO, ULTVENDA from TBL_PRODUTO where CODIGO = 2"), QStringList{"0|"});
}

// The login's user is tied to salesperson 5, so saving a new sale adds that person's row with 5 %.
// The sale has no lines yet, so base and commission start at 0.
TEST_F(SaleLinesTest, ALinkedUsersSalespersonGetsTheFirstRowWhoseBaseFollowsTheSale) {
    exec("UPDATE TBL_USUARIO SET CH_COD_VENDEDOR = 5 WHERE CODIGO = 1");
    TFCadVenda* f = open(true, 0, 2);
    typeAndLeave(f->edCliente, "MARIA", f->edDescricaoCurta);
    typeAndLeave(f->edCondPag, "30 DIAS", f->edDescricaoCurta);
    save(f);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    const int venda = f->codigoVenda();
    const QString vendedores = QString("select CHVENDEDOR, PERC_COMISSAO, VL_TOTAL, VL_COMISSAO from "
                                       "TBL_VENDEDORES_VENDA where CHVENDA = %1")
                                   .arg(venda);
    EXPECT_EQ(rows(vendedores), QStringList{"5|5|0|0"});
    // a later line: the open row's base and commission follow, and the sale's total of commissions
    productLine(venda, 1, 2, "2", "50");
    // The new line is worth 2 x 50 = 100, which makes the base 100 and the commission at 5 % equal
    // to 5, without the editor taking part.
    EXPECT_EQ(rows(vendedores), QStringList{"5|5|100|5"});
    EXPECT_EQ(
        scalar(QString("select VL_COMISSAO_VEND from TBL_VENDA where CODIGO = %1").arg(venda)).toString(),
        QString("5"));
    // a second header post adds no second row
    edit(f);
    typeDescription(f, "X");
    save(f);
    // The salesperson is put on a sale once; saving the header again must find the existing row
    // and leave it alone.
    EXPECT_EQ(rows(vendedores).size(), 1);
}

// Goods sent back to the supplier ("Tipo Saída" Devolução) earn no commission: no path gives a return a
// salesperson row, a sale made a return loses its open rows, and one whose commission a payment holds
// stays a sale.
TEST_F(SaleLinesTest, AReturnToTheSupplierHasNoSalespersonWhateverThePath) {
    exec("UPDATE TBL_USUARIO SET CH_COD_VENDEDOR = 5 WHERE CODIGO = 1");
    auto devolucao = [](TFCadVenda* f) {
        // Item 1 of the group is the return. The click goes near the left edge, where the round
        // button is.
        QRadioButton* b = f->rgTipoSaida->item(1);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    };
    auto vendedores = [this](int venda) {
        return rows(
            QString("select CHVENDEDOR, CHCOMISSAOVEND from TBL_VENDEDORES_VENDA where CHVENDA = %1 order "
                    "by CODIGO")
                .arg(venda));
    };
    {
        SCOPED_TRACE("a new return: the user's salesperson is not put on it");
        TFCadVenda* f = open(true, 0, 2);
        typeAndLeave(f->edCliente, "MARIA", f->edDescricaoCurta);
        typeAndLeave(f->edCondPag, "30 DIAS", f->edDescricaoCurta);
        devolucao(f);
        save(f);
        ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        const int venda = f->codigoVenda();
        EXPECT_EQ(vendedores(venda), QStringList{});
        // nor by the "Vendedores" button
        prompter.expect(TFCadVendedoresVenda::kDevolucao);
        ModalScript nenhuma; // no window opens
        QTest::mouseClick(f->sbcomissaovend, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        // nor by any other writer: the database refuses it with its own sentence
        try {
            exec(QString(
                     "INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO) VALUES "
                     "(90, %1, 5, 5)")
                     .arg(venda));
            // Reached only if the insert was accepted, which would mean that the database doesn't
            // keep the rule.
            ADD_FAILURE() << "a return took a salesperson";
        } catch (const db::DbError& e) {
            // Compares the database's sentence with the constant the window uses, so the two texts
            // have to be changed together.
            EXPECT_EQ(db::exceptionText(e, "EX_VENDEDOR_DEVOLUCAO"), TFCadVendedoresVenda::kDevolucao)
                << e.message().toStdString();
        }
        delete f;
    }
    {
        SCOPED_TRACE("a sale made a return loses its open salespeople");
        sale(51, 2);
        productLine(51, 1, 2, "1", "37.5");
        // No payment is set on this row, so it is open and goes when the sale becomes a return;
        // the sale's total of commissions then falls to 0.
        exec("INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO) VALUES (1, 51, "
             "5, 5)");
        TFCadVenda* f = openSale(51);
        edit(f);
        devolucao(f);
        save(f);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_EQ(vendedores(51), QStringList{});
        EXPECT_EQ(rows("select VL_COMISSAO_VEND from TBL_VENDA where CODIGO = 51"), QStringList{"0"});
        delete f;
    }
    {
        SCOPED_TRACE("a sale whose commission a payment holds stays a sale");
        sale(52, 2);
        exec("INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO) VALUES (2, 52, "
             "5, 5)");
        exec("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG) VALUES (1, 5, 1)");
        // Ties the row to payment 1, which has neither a movement nor the paid mark yet.
        exec("UPDATE TBL_VENDEDORES_VENDA SET CHCOMISSAOVEND = 1 WHERE CODIGO = 2");
        TFCadVenda* f = openSale(52);
        edit(f);
        devolucao(f);
        // the database's sentence: which payment holds it, and that taking it out of that payment frees it
        prompter.expect(
            "A venda nº 52 tem comissão de vendedor no pagamento de vendedor nº 1 e não pode passar "
            "a Devolução! Retire-a desse pagamento (\"Remover Registro\") para liberá-la.");
        save(f);
        EXPECT_EQ(prompter.pending(), 0);
        // The sale was stored without an exit type, so coalesce turns the null into "V" for the
        // comparison.
        EXPECT_EQ(rows("select coalesce(TIPO_SAIDA, 'V') from TBL_VENDA where CODIGO = 52"),
                  QStringList{"V"});
        EXPECT_EQ(vendedores(52), QStringList{"5|1"});
        // The refused change is still pending in the dataset and is dropped before the form is
        // deleted.
        f->qryTabela.Cancel();
        delete f;
        // once the payment made its movement, or was paid, the row no longer goes from it
        const struct {
            const char* sql;
            const char* frase;
        } casos[] = {
            {"UPDATE TBL_COMISSAOVEND SET CHMOVIMENTO = 90 WHERE CODIGO = 1",
             "A venda nº 52 tem comissão de vendedor no pagamento de vendedor nº 1, que já gerou "
             "movimentação "
             "financeira, e não pode passar a Devolução!"},
            {"UPDATE TBL_COMISSAOVEND SET PAG = 'S' WHERE CODIGO = 1",
             "A venda nº 52 tem comissão de vendedor já paga (pagamento de vendedor nº 1) e não pode passar "
             "a "
             "Devolução!"},
        };
        for (const auto& c : casos) {
            // The changes to payment 1 add up. In the second round it has both a movement and the
            // paid mark, and the sentence about the paid commission is the one that counts.
            exec(c.sql);
            TFCadVenda* g = openSale(52);
            edit(g);
            devolucao(g);
            prompter.expect(QString::fromUtf8(c.frase));
            save(g);
            EXPECT_EQ(prompter.pending(), 0);
            EXPECT_EQ(vendedores(52), QStringList{"5|1"});
            g->qryTabela.Cancel();
            delete g;
        }
        EXPECT_EQ(rows("select coalesce(TIPO_SAIDA, 'V') from TBL_VENDA where CODIGO = 52"),
                  QStringList{"V"});
    }
}

// The sale is worth 2 x 50 = 100, so each commission has the same figure as its percentage. The
// sum shown goes from 5,00 to 7,50 with the other salesperson, to 20,00 with a second row of 12,5
// and to 17,50 once that row is set to 10.
TEST_F(SaleLinesTest, ChoosingAnotherSalespersonTakesItsPercentageAndIsStoredAtOnce) {
    sale(1, 2);
    productLine(1, 1, 2, "2", "50");
    exec("INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO) VALUES (1, 1, 5, 5)");
    ModalScript modal;
    TFCadVenda* f = openSale(1);
    modal.then([&](QDialog* w) {
        auto* d = active<TFCadVendedoresVenda>(w);
        EXPECT_EQ(d->windowTitle(), QString("Comissão Vendedores (vendas consolidadas)"));
        EXPECT_EQ(d->edVlComissao->text(), QString("5,00"));
        InlineRowsGrid* g = d->GRIDFUNCIONARIOS;
        // Reads what the grid displays, finding the column by its field name, so the order of the
        // columns doesn't matter.
        auto cell = [g](int row, const QString& field) {
            return g->model()->index(row, inline_rows::columnOf(g, field)).data().toString();
        };
        EXPECT_EQ(cell(0, "LGCHVENDEDOR"), QString("VENDEDOR A"));
        // the salesperson picked in the grid brings its percentage
        QTest::mouseClick(d->spEditarVend, Qt::LeftButton);
        inline_rows::pickName(g, "VENDEDOR B");
        EXPECT_EQ(f->qryvendedoresitens.FieldByName("PERC_COMISSAO").AsMoney(),
                  *db::Money::fromStoredText("7.5"));
        EXPECT_TRUE(cell(0, "PERC_COMISSAO").startsWith("7,5")) << cell(0, "PERC_COMISSAO").toStdString();
        QTest::mouseClick(d->spSalvarVend, Qt::LeftButton);
        // durable at once, the total shown again
        EXPECT_EQ(rows("select CHVENDEDOR, PERC_COMISSAO, VL_COMISSAO from TBL_VENDEDORES_VENDA"),
                  QStringList{"6|7,5|7,5"});
        EXPECT_EQ(d->edVlComissao->text(), QString("7,50"));
        // Answered "Não", the question must leave the row in the table.
        prompter.expect("Deseja realmente excluir?", "Não");
        QTest::mouseClick(d->spExcluirVend, Qt::LeftButton);
        EXPECT_EQ(rows("select count(*) from TBL_VENDEDORES_VENDA"), QStringList{"1"});
        // a new row: the sale's value as its base, its percentage typed over the salesperson's
        QTest::mouseClick(d->spIncluirVend, Qt::LeftButton);
        inline_rows::pickName(g, "VENDEDOR A");
        EXPECT_EQ(f->qryvendedoresitens.FieldByName("PERC_COMISSAO").AsMoney(),
                  *db::Money::fromStoredText("5"));
        // 12,5 replaces the 5 that came with the salesperson; the typed percentage is the one
        // stored.
        inline_rows::typeCell(g, "PERC_COMISSAO", "12,5");
        QTest::mouseClick(d->spSalvarVend, Qt::LeftButton);
        EXPECT_EQ(rows("select CHVENDEDOR, PERC_COMISSAO, VL_TOTAL, VL_COMISSAO from TBL_VENDEDORES_VENDA "
                       "order by CODIGO"),
                  (QStringList{"6|7,5|100|7,5", "5|12,5|100|12,5"}));
        EXPECT_EQ(d->edVlComissao->text(), QString("20,00"));
        // a stored row's percentage typed in its cell
        inline_rows::typeCell(g, "PERC_COMISSAO", "10");
        QTest::mouseClick(d->spSalvarVend, Qt::LeftButton);
        EXPECT_EQ(rows("select CHVENDEDOR, PERC_COMISSAO, VL_COMISSAO from TBL_VENDEDORES_VENDA "
                       "order by CODIGO"),
                  (QStringList{"6|7,5|7,5", "5|10|10"}));
        // keys that make no amount are dropped: the cell keeps its value and nothing changes
        inline_rows::typeCell(g, "PERC_COMISSAO", "dez");
        EXPECT_TRUE(cell(1, "PERC_COMISSAO").startsWith("10")) << cell(1, "PERC_COMISSAO").toStdString();
        // Lets pending events run first, so an edit that started late would show in the state
        // checked next.
        QApplication::processEvents();
        EXPECT_EQ(f->qryvendedoresitens.State(), db::DataSetState::Browse);
        EXPECT_EQ(d->edVlComissao->text(), QString("17,50"));
        prompter.expect("Deseja realmente excluir?", "Sim");
        QTest::mouseClick(d->spExcluirVend, Qt::LeftButton);
        EXPECT_EQ(rows("select CHVENDEDOR from TBL_VENDEDORES_VENDA"), QStringList{"6"});
        QTest::mouseClick(d->spFecharVend, Qt::LeftButton);
    });
    QTest::mouseClick(f->sbcomissaovend, Qt::LeftButton);
    // After the window is closed, the sale in the editor must already show the remaining
    // commission.
    EXPECT_EQ(f->qryTabela.FieldByName("VL_COMISSAO_VEND").AsMoney(), *db::Money::fromStoredText("7.5"));
    EXPECT_EQ(prompter.pending(), 0);
}

// No sale has code 999, so the editor opens on an empty dataset. The window is created directly,
// without its button, and the clicks must neither start an edit nor write a row.
TEST_F(SaleLinesTest, TheSalespeopleButtonsDoNothingWithoutASale) {
    TFCadVenda* f = open(false, 999);
    ASSERT_TRUE(f->qryTabela.IsEmpty());
    auto* d = createForm<TFCadVendedoresVenda>(nullptr, f);
    d->show();
    for (QPushButton* b : {d->spIncluirVend, d->spEditarVend, d->spSalvarVend, d->spExcluirVend,
                           d->spCancelarVend, d->spPrimeiro, d->spUltimo})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(f->qryvendedoresitens.State(), db::DataSetState::Browse);
    EXPECT_EQ(scalar("select count(*) from TBL_VENDEDORES_VENDA").toInt(), 0);
    delete d;
}

// A sale whose salesperson row a payment holds is not deleted: the refusal names the payment and says how to
// free the row there (a draft's "Remover Registro", a movement's "Excluir Parcelas" first, a paid one's
// settlement undone when it was a mistake), before any question and again inside the deletion's transaction.
TEST_F(SaleLinesTest, ASaleWithAPaidSalespersonRowIsNotDeleted) {
    sale(1, 2);
    sale(2, 2);
    exec("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG, PAG) VALUES (1, 5, 1, 'S')");
    exec("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG) VALUES (2, 5, 1)");
    exec("INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO) VALUES (1, 1, 5, 5)");
    exec("INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO) VALUES (2, 2, 5, 5)");
    productLine(1, 1, 2, "2", "50");
    exec("UPDATE TBL_VENDEDORES_VENDA SET CHCOMISSAOVEND = 1 WHERE CODIGO = 1");
    // The line of 2 x 50 gave a commission of 5 on 100, and the payment's totals follow the row
    // tied to it.
    EXPECT_EQ(rows("select VL_COMISSAO_VENDA, VL_COMISSAO from TBL_COMISSAOVEND where CODIGO = 1"),
              QStringList{"5|5"});
    // the paid row keeps what it was paid on, and says so
    productLine(1, 2, 1, "1", "100");
    // The sale now totals 200,00, but the paid row stays at 5,00 on 100,00; the notice gives the
    // figures to settle later.
    EXPECT_EQ(
        Le_Aviso_Comissoes(Modulo->Conect),
        "O total da venda nº 1 passou a ser 200,00, mas o pagamento de vendedor nº 1, que já foi pago, "
        "mantém a comissão em 5,00, calculada sobre 100,00: acerte a diferença num próximo pagamento do "
        "vendedor, se for o caso.");
    EXPECT_EQ(rows("select VL_TOTAL, VL_COMISSAO from TBL_VENDEDORES_VENDA where CODIGO = 1"),
              QStringList{"100|5"});

    // refused before any question, naming the payment that holds it
    TFCadVenda* f = open(false, 1);
    prompter.expect(SaleDeletion::comissaoPaga(1, SaleDeletion::Pagamento::Pago));
    QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier);
    // The expected text above comes from the same function the program uses, so the wording is
    // checked here against a literal as well.
    EXPECT_EQ(
        prompter.shown.last(),
        "Exclusão não permitida pois esta Venda tem comissão de vendedor já paga (pagamento de comissão "
        "nº 1)! A comissão paga fica registrada com ela. Se o pagamento foi lançado por engano, desfaça a "
        "baixa das parcelas dele no movimento (\"Baixado\": Não), use \"Excluir Parcelas\" no pagamento "
        "e retire-a dele (\"Remover Registro\").");
    EXPECT_EQ(rows("select CODIGO from TBL_VENDA order by 1"), (QStringList{"1", "2"}));
    EXPECT_EQ(lines(1).size(), 2);
    delete f;

    // tied on another workstation after the questions were answered: refused the same way, nothing gone;
    // a payment not yet handed on says how to free the row
    const struct {
        int pagamento;
        const char* movimento;
        QString frase;
    } casos[] = {
        {1, "NULL", SaleDeletion::comissaoPaga(1, SaleDeletion::Pagamento::Pago)},
        {2, "NULL",
         "Exclusão não permitida pois esta Venda tem comissão de vendedor no pagamento de comissão nº 2, "
         "ainda "
         "não pago! Retire-a desse pagamento (\"Remover Registro\") para liberá-la."},
        {2, "77",
         "Exclusão não permitida pois esta Venda tem comissão de vendedor no pagamento de comissão nº 2, que "
         "já gerou movimentação financeira! Para liberá-la, abra esse pagamento, use \"Excluir Parcelas\" e "
         "retire-a dele (\"Remover Registro\")."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.frase.toStdString());
        // Sets the state of payment 2 for the round: without a movement it is a draft, and with 77
        // it has already produced one.
        exec(QString("UPDATE TBL_COMISSAOVEND SET CHMOVIMENTO = %1 WHERE CODIGO = 2").arg(c.movimento));
        SaleDeletion exclusao(2);
        // confirm() succeeds while the row is still free. The update that follows stands for
        // another user acting between the confirmation and the deletion.
        ASSERT_TRUE(exclusao.confirm(nullptr));
        otherWorkstationExec(copy.mainPath(), QString("update TBL_VENDEDORES_VENDA set CHCOMISSAOVEND = %1 "
                                                      "where CODIGO = 2")
                                                  .arg(c.pagamento));
        prompter.expect(c.frase);
        // The refusal ends in an EAbort after the sentence is shown, and both sales have to be
        // there afterwards.
        EXPECT_THROW(exclusao.execute(), db::EAbort);
        EXPECT_EQ(prompter.shown.last(), c.frase);
        EXPECT_EQ(rows("select CODIGO from TBL_VENDA order by 1"), (QStringList{"1", "2"}));
        // Frees the row again, so that confirm() can succeed in the next round.
        exec("UPDATE TBL_VENDEDORES_VENDA SET CHCOMISSAOVEND = NULL WHERE CODIGO = 2");
    }

    f = open(false, 2);
    prompter.expect("Confirma a exclusão?", "Sim");
    QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(rows("select CODIGO from TBL_VENDA order by 1"), QStringList{"1"});
    // The open row of sale 2 went with its sale, and the paid row of sale 1 is untouched.
    EXPECT_EQ(rows("select CODIGO from TBL_VENDEDORES_VENDA"), QStringList{"1"});
}

// Kit 1 is valid and both its lines arrive with their freight, insurance and other costs. Kit 2
// has one good line and one with quantity 0; the refusal of that one must keep the good line out
// too.
TEST_F(SaleLinesTest, AKitWritesAllItsLinesThroughTheRulesOrNone) {
    FormRegistry::add<TFCadItensKit_venda>(0);
    exec("INSERT INTO TBL_KIT (CODIGO, DESCRICAO, TIPO, ATIVO, TIPO_VAREJO_ATAC) VALUES (1, 'A BOM', 'P', "
         "'A', "
         "'V')");
    exec("INSERT INTO TBL_KIT (CODIGO, DESCRICAO, TIPO, ATIVO, TIPO_VAREJO_ATAC) VALUES (2, 'B RUIM', 'P', "
         "'A', "
         "'V')");
    const char* kitLines[] = {"1, 2, 3, 2.25, 0.75, 1.10, 0.40, 0.70", "1, 1, 1, 1.25, 0, 0, 0, 0",
                              "2, 2, 1, 5, 0, 0, 0, 0", "2, 1, 0, 5, 0, 0, 0, 0"};
    for (const char* values : kitLines)
        exec(QString(
                 "INSERT INTO TBL_KIT_PROD (CH_COD_KIT, CH_COD_PRODUTO, QTD, VALOR_UNIT, VL_DESC, VL_FRETE, "
                 "VL_SEGURO, VL_OUTRASDESPESAS) VALUES (%1)")
                 .arg(values));
    sale(1, 2);
    sale(2, 2);
    ModalScript modal;
    auto insere = [&](int n, const QString& message) {
        // n and message are copied because the script runs after this helper has returned;
        // references to its parameters would no longer be valid by then.
        modal.then([&, n, message](QDialog* w) {
            auto* k = active<TFCadItensKit_venda>(w);
            ASSERT_TRUE(k);
            k->cbKit->setFocus();
            // Presses Down n + 1 times, once to reach the first kit and n more for the one wanted:
            // one press for kit 1, two for kit 2.
            for (int i = 0; i <= n; ++i)
                QTest::keyClick(k->cbKit, Qt::Key_Down);
            prompter.expect(message);
            QTest::mouseClick(k->spOk, Qt::LeftButton);
            QTest::mouseClick(k->spCancela, Qt::LeftButton);
        });
    };
    TFCadVenda* f = openSale(1);
    insere(0, "Itens do kit inseridos com sucesso!");
    QTest::mouseClick(f->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(lines(1), (QStringList{"2|3|2,25|0,75|1", "1|1|1,25|0|1"}));
    EXPECT_EQ(
        rows("select CAST(VL_FRETE AS VARCHAR(20)), CAST(VL_SEGURO AS VARCHAR(20)), "
             "CAST(VL_OUTRASDESPESAS AS VARCHAR(20)) from TBL_ITENS_VENDA where CHVENDA = 1 order by CODIGO"),
        (QStringList{"1.10|0.40|0.70", "0.00|0.00|0.00"}));
    EXPECT_EQ(f->qryItensVenda.RecordCount(), 2);
    // 3 x 2,25 - 0,75 + 1,10 + 0,40 + 0,70 and 1,25
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), *db::Money::fromStoredText("9.45"));
    delete f;

    f = openSale(2);
    insere(1, "Qtd. deve ser maior que zero!!!");
    QTest::mouseClick(f->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(lines(2), QStringList{});
    // The editor's own list must agree with the table and show no leftover line.
    EXPECT_EQ(f->qryItensVenda.RecordCount(), 0);
}

// A wrong barcode brings two messages, empties the field and stores nothing. After a good one,
// Return in the quantity saves 3 x 30 = 90,00 and begins the next line.
TEST_F(SaleLinesTest, AnUnknownBarcodeIsToldAndEnterInTheQuantitySavesAndGoesOnToTheNextLine) {
    sale(1, 2);
    ModalScript modal;
    TFCadVenda* f = openSale(1);
    modal.then([&](QDialog* w) {
        auto* d = active<TFCadItensVenda>(w);
        QLineEdit* barra = lookupEdit(d, "edBarra");
        type(barra, "999");
        prompter.expect("Nenhum registro localizado!!!");
        prompter.expect("Cód. Barra não encontrado(a)!!! Para selecionar um(a) Cód. Barra já cadastrado(a)");
        QTest::keyClick(barra, Qt::Key_Return);
        EXPECT_EQ(barra->text(), QString());
        EXPECT_EQ(lines(1), QStringList{});
        type(barra, "789001");
        QTest::keyClick(barra, Qt::Key_Return);
        retype(d->editor->edQtd, "3");
        QTest::keyClick(d->editor->edQtd, Qt::Key_Return);
        EXPECT_EQ(lines(1), QStringList{"1|3|30|0|1"});
        EXPECT_EQ(f->qryItensVenda.State(), db::DataSetState::Insert);
        EXPECT_EQ(d->edTotalVenda->text(), QString("90,00 R$"));
        // Escape closes the dialog and drops the new line just begun, so the sale ends with one
        // line.
        QTest::keyClick(barra, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    QTest::mouseClick(f->sbIncluir, Qt::LeftButton);
    EXPECT_EQ(f->qryItensVenda.RecordCount(), 1);
}

TEST_F(SaleLinesTest, TheSalespeopleButtonNeedsItsRight) {
    sale(1, 2);
    // Status "F" for this button on screen 30 takes the right away from group 1, and the click
    // must bring the message in place of the window.
    exec(
        "INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, 'sbcomissaovend', "
        "'F', 30)");
    TFCadVenda* f = openSale(1);
    prompter.expect(Msg_Nao_Autorizado);
    QTest::mouseClick(f->sbcomissaovend, Qt::LeftButton);
}

// The first part stores a quote, a semicolon and dashes in the specification and reads them back
// unchanged. The second deletes the line behind the open dialog, so saving has to report the loss
// and must not insert the line again.
TEST_F(SaleLinesTest, TypedTextIsStoredAsTypedAndALineGoneElsewhereIsNotWrittenAgain) {
    sale(1, 2);
    productLine(1, 1, 2, "1", "50");
    ModalScript modal;
    TFCadVenda* f = openSale(1);
    modal.then([&](QDialog* w) {
        auto* d = active<TFCadItensVenda>(w);
        d->edEspecificacao->setFocus();
        type(d->edEspecificacao, "1'2;--");
        retype(d->editor->edQtd, "2");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(rows("select QTD, ESPECIFICACAO from TBL_ITENS_VENDA"), QStringList{"2|1'2;--"});

    // another workstation deletes the line while it is open here
    modal.then([&](QDialog* w) {
        auto* d = active<TFCadItensVenda>(w);
        // Runs while the dialog is open on the line, so the record the editor holds no longer
        // exists when spOk is pressed.
        exec("DELETE FROM TBL_ITENS_VENDA WHERE CODIGO = 1");
        retype(d->editor->edQtd, "5");
        prompter.expect("A alteração não foi gravada porque o registro foi excluído em outra estação depois "
                        "de lido aqui.");
        QTest::mouseClick(d->spOk, Qt::LeftButton);
        QTest::mouseClick(d->spCancela, Qt::LeftButton);
    });
    QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(lines(1), QStringList{});
    // The vanished line also leaves the editor's list, and the sale's total goes back to zero.
    EXPECT_EQ(f->qryItensVenda.RecordCount(), 0);
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), db::Money());
}

// A slip "Gera Boleto" made for the whole sale bills the sale's total: a line deleted or changed in the sale
// editor changes it, and a sale marked cancelled (by whatever writes it) no longer owes it; either cancels
// the slip in the same change, and the window tells which slip and why once the change is committed. A
// change that keeps the total leaves the slip as it is.
TEST_F(SaleLinesTest, ASalesOwnSlipIsCancelledWhenItsTotalChangesOrTheSaleIsCancelled) {
    exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
         "ACEITE) VALUES (1, 6, 'ITAU', 'S', 'OFICINA', 1, 2, 'N')");
    const QString conselho =
        "Um boleto cancelado não pode ser impresso nem enviado; se preciso, gere um novo "
        "boleto com o valor e o vencimento de agora.";
    const struct {
        const char* caso;
        std::function<void(TFCadVenda*, int venda)> trabalho;
        const char* motivo; // nullptr: the slip stays live
    } casos[] = {
        {"linha conferida (F1)", [](TFCadVenda* f, int) { QTest::keyClick(f->DBGrid1, Qt::Key_F1); },
         nullptr},
        {"linha excluída", [](TFCadVenda* f, int) { QTest::keyClick(f->DBGrid1, Qt::Key_Delete); },
         "o valor da venda nº %1 passou de 25,50 para 20,00"},
        {"quantidade alterada",
         [this](TFCadVenda* f, int) {
             // The script can be local to the lambda, because the key press below doesn't return
             // until the dialog has been closed.
             ModalScript modal;
             modal.then([&](QDialog* w) {
                 auto* d = active<TFCadItensVenda>(w);
                 retype(d->editor->edQtd, "3");
                 QTest::mouseClick(d->spOk, Qt::LeftButton);
             });
             // Goes to the line of 2 x 10. With quantity 3 the sale totals 30,00 + 5,50 = 35,50.
             f->qryItensVenda.First();
             QTest::keyClick(f->DBGrid1, Qt::Key_Return);
         },
         "o valor da venda nº %1 passou de 25,50 para 35,50"},
        {"venda marcada como cancelada",
         [this](TFCadVenda*, int venda) {
             // The sale is cancelled by plain SQL and not through the window. The empty guarded
             // run after it is the window's occasion to tell what happened to the slip, so the
             // message is expected by the time it returns.
             exec(QString("UPDATE TBL_VENDA SET CANCELADA = 'S' WHERE CODIGO = %1").arg(venda));
             TForm::runGuarded([] {});
         },
         "a venda nº %1 foi cancelada"},
    };
    int venda = 1, boleto = 70;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sale(venda, 2);
        // The line codes are made from the sale's number, 11 and 12 for sale 1 up to 41 and 42 for
        // sale 4. They never repeat and stay below 100, where the sequence starts.
        productLine(venda, venda * 10 + 1, 1, "2", "10");
        productLine(venda, venda * 10 + 2, 2, "1", "5.50");
        exec(QString(
                 "INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                 "PORC_MULTA, PORC_JURO, CHCONFBOLETO, NUM_DOC, ORIGEM_GERAL, CH_ORIGEM) VALUES (%1, 1, 1, "
                 "'2024-05-20', '2024-06-20', 25.50, 2, 1, 1, '%1', 'V', %2)")
                 .arg(boleto)
                 .arg(venda));
        TFCadVenda* f = openSale(venda);
        // Moves to the line of 5,50, the one that the F1 and Delete cases work on; deleting it
        // leaves 20,00.
        f->qryItensVenda.Last();
        // Puts the sale's number into the reason. The finished text serves both for the message
        // and for the column read back from the slip.
        const QString motivo = c.motivo ? QString::fromUtf8(c.motivo).arg(venda) : QString();
        if (c.motivo)
            prompter.expect(
                QString("O boleto nº %1 (vencimento 20/06/2024, valor 25,50) foi cancelado: %2.\n")
                    .arg(boleto)
                    .arg(motivo) +
                conselho);
        c.trabalho(f, venda);
        EXPECT_EQ(prompter.pending(), 0);
        // A live slip may have nulls in both columns; coalesce turns them into "N" and an empty
        // reason, which reads "N|".
        EXPECT_EQ(
            rows(QString("select coalesce(CANCELADO, 'N'), coalesce(MOTIVO_CANCELAMENTO, '') from TBL_BOLETO "
                         "where CODIGO = %1")
                     .arg(boleto)),
            QStringList{c.motivo ? "S|" + motivo : QString("N|")});
        delete f;
        ++venda;
        ++boleto;
    }
}
