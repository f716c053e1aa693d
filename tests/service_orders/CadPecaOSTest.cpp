/*
 * Tests the window that lists an order's parts together with the editor it opens for one line.
 * Most tests queue a script in ModalScript, press a key in the grid to open the editor, and let
 * the script type, move the focus and close it; the rows are then read back through lines. Moving
 * the focus matters as much as typing, because leaving a field is what runs a search or posts the
 * line. Checks cover stored prices and discounts, stock, totals, the refusals shown through
 * prompter, and what happens when another workstation touches the same order.
 */
#include "Database.h"
#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "OtherWorkstation.h"
#include "PartLinesFixture.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

namespace {

using input::retype;
// Names the dataset's state for readable comparisons. Whatever is neither an insert nor an edit
// comes out as "browse", so that word means no line is pending.
QString state(TFCadPecaOS* f) {
    switch (f->qryTabela.State()) {
    case db::DataSetState::Insert:
        return "insert";
    case db::DataSetState::Edit:
        return "edit";
    default:
        return "browse";
    }
}

} // namespace

// Each text from lines reads product, quantity, price, discount and check mark. With a 10 percent
// customer discount, 100 is stored as 90 and 30 as 27; the discount is taken when a new line is
// first stored and not on later edits.
TEST_F(PartLinesTest, NewLinesAreStoredWithTheCustomerDiscountOnceAndTheNextOneFollows) {
    ModalScript modal;
    TFCadPecaOS* f = openLines(1, "V", "10");
    EXPECT_EQ(f->windowTitle(), QString("Cadastro de Produtos da O.S."));
    EXPECT_TRUE(f->Grade->hasFocus());
    EXPECT_EQ(f->edTotal->text(), QString("0,00"));
    // Queued before the key press that opens the editor, since that call does not return until the
    // editor closes.
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxPecaOS>(w);
        EXPECT_EQ(e->windowTitle(), QString("Peça da O.S."));
        EXPECT_TRUE(lookupEdit(e, "edCodBarra")->hasFocus());
        EXPECT_EQ(state(f), QString("insert"));
        // the name left with one match takes it: the product, its texts and the defaults
        QLineEdit* nome = lookupEdit(e, "edProduto");
        nome->setFocus();
        type(nome, "AMORT");
        // Any other field would do: leaving the name is what runs the search.
        e->editor->edMemo->setFocus();
        EXPECT_EQ(f->qryTabela.FieldByName("CHPRODUTO").AsInteger(), 2);
        EXPECT_EQ(lookupEdit(e, "edReferencia")->text(), QString("A-2"));
        EXPECT_EQ(lookupEdit(e, "edCodBarra")->text(), QString("789002"));
        EXPECT_EQ(nome->text(), QString("AMORTECEDOR"));
        EXPECT_EQ(f->qryTabela.FieldByName("QTD").AsMoney(), db::Money::fromInt(1));
        // Still the full price; the discount is taken only on storing, which is why 90 appears in
        // the row below.
        EXPECT_EQ(f->qryTabela.FieldByName("PRECO").AsMoney(), db::Money::fromInt(100));
        EXPECT_EQ(e->edEstoque->text(), QString("0,000"));
        EXPECT_FALSE(e->editor->gbMedidas->isVisible());
        EXPECT_TRUE(e->editor->lbUnidade->isVisible());
        // Enter inside the quantity: "Salvar" stores the new line and opens the next row
        retype(e->editor->edQtd, "2");
        QTest::keyClick(e->editor->edQtd, Qt::Key_Return);
        EXPECT_EQ(lines(1), QStringList{"2|2|90||1"});
        EXPECT_EQ(state(f), QString("insert"));
        EXPECT_TRUE(lookupEdit(e, "edCodBarra")->hasFocus());
        // 2 × 90 = 180, refreshed in the list window while the editor is still open over it.
        EXPECT_EQ(f->edTotal->text(), QString("180,00"));
        // the barcode's Enter finds the product and stores the line with quantity 1
        type(lookupEdit(e, "edCodBarra"), "789003");
        QTest::keyClick(lookupEdit(e, "edCodBarra"), Qt::Key_Return);
        EXPECT_EQ(lines(1), (QStringList{"2|2|90||1", "3|1|27||1"}));
        // Storing by barcode stays on the stored line, ready for correction, whereas storing from
        // the quantity went on to a new row.
        EXPECT_EQ(state(f), QString("edit"));
        // a later price is stored as typed: the discount was taken once
        retype(e->editor->edPreco, "30");
        // Leaving the price posts it. Were the discount taken again, the row would show 27 instead
        // of 30.
        e->editor->edVlDesc->setFocus();
        EXPECT_EQ(lines(1).last(), QString("3|1|30||1"));
        // "Salvar" on a stored line closes
        QTest::mouseClick(e->spOk, Qt::LeftButton);
        EXPECT_FALSE(e->isVisible());
    });
    QTest::keyClick(f->Grade, Qt::Key_Insert);
    EXPECT_EQ(state(f), QString("browse"));
    EXPECT_EQ(f->qryTabela.RecordCount(), 2);
    // 2 × 90 + 1 × 30 = 210, with the corrected price of the second line.
    EXPECT_EQ(f->edTotal->text(), QString("210,00"));
    EXPECT_EQ(f->qryTabela.FieldByName("CPRODUTO").AsString(), QString("CORREIA"));
    // Stock starts at zero here and may go negative: two units of product 2 and one of product 3
    // have left it.
    EXPECT_EQ(rows("select ESTFISICO from TBL_PRODUTO where CODIGO in (2, 3) order by CODIGO"),
              (QStringList{"-2", "-1"}));

    // moving below the last row creates nothing
    QTest::keyClick(f->Grade, Qt::Key_Down);
    QTest::keyClick(f->Grade, Qt::Key_Down);
    // The second key press is made on the last row, where a grid could otherwise append an empty
    // line.
    EXPECT_EQ(state(f), QString("browse"));
    EXPECT_EQ(f->qryTabela.RecordCount(), 2);
}

TEST_F(PartLinesTest, EditedLinesAreCheckedForQuantityAndDiscountButNotForDuplicates) {
    // The arguments are order, product, quantity and price. Rows written this way have no check
    // mark, so a mark of 1 later shows that the editor posted the line.
    line(1, 2, "2", "100");
    line(1, 3, "1", "30");
    ModalScript modal;
    TFCadPecaOS* f = openLines(1, "V", "10");
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxPecaOS>(w);
        EXPECT_EQ(f->qryTabela.FieldByName("CHPRODUTO").AsInteger(), 2);
        // discount up to quantity × price
        prompter.expect("Vl.Desc não pode ser maior que o Vl. S/ Desc.!!!");
        // The limit is 2 × 100 = 200, so 200,01 is one cent too much and 200 itself is accepted.
        retype(e->editor->edVlDesc, "200,01");
        e->editor->edQtd->setFocus();
        EXPECT_EQ(lines(1).first(), QString("2|2|100||"));
        // the row stays pending: coming back to correct it leaves the quantity, which posts again
        prompter.expect("Vl.Desc não pode ser maior que o Vl. S/ Desc.!!!");
        retype(e->editor->edVlDesc, "200");
        e->editor->edQtd->setFocus();
        EXPECT_EQ(lines(1).first(), QString("2|2|100|200|1"));
        // A discount equal to the full value is allowed and leaves nothing to pay.
        EXPECT_EQ(e->editor->edVlComDesc->text(), QString("0,00"));
        prompter.expect("Qtd. deve ser maior que zero!!!");
        retype(e->editor->edQtd, "0");
        e->editor->edPreco->setFocus();
        // Expected a second time because going back to the quantity leaves the price field, and
        // that posts the line while it still holds zero.
        prompter.expect("Qtd. deve ser maior que zero!!!");
        retype(e->editor->edQtd, "2");
        e->editor->edPreco->setFocus();
        // a stored line may take a product the order already has
        QLineEdit* ref = lookupEdit(e, "edReferencia");
        retype(ref, "C-3");
        e->editor->edMemo->setFocus();
        // Only the product changes on the stored line; its price of 100 and discount of 200 stay,
        // as the row read back afterwards shows.
        EXPECT_EQ(f->qryTabela.FieldByName("CHPRODUTO").AsInteger(), 3);
        QTest::mouseClick(e->spOk, Qt::LeftButton);
    });
    QTest::keyClick(f->Grade, Qt::Key_Return);
    EXPECT_EQ(lines(1), (QStringList{"3|2|100|200|1", "3|1|30||"}));
    // The change of product also moves the stock: the two units of product 2 return, bringing it
    // to 0, and product 3 stands at -3, two from this line and one from the other.
    EXPECT_EQ(rows("select ESTFISICO from TBL_PRODUTO where CODIGO in (2, 3) order by CODIGO"),
              (QStringList{"0", "-3"}));

    // a new line of a product already on the order is refused; "Fechar" drops it
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxPecaOS>(w);
        QLineEdit* ref = lookupEdit(e, "edReferencia");
        ref->setFocus();
        type(ref, "C-3");
        prompter.expect("Produto já inserido nesta O.S");
        QTest::keyClick(e->editor->edQtd, Qt::Key_Return);
        // The refusal leaves the new line pending instead of discarding it, so it can be corrected
        // or dropped.
        EXPECT_EQ(state(f), QString("insert"));
        QTest::keyClick(e->editor->edQtd, Qt::Key_Escape);
    });
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    // Two rows remain, both of product 3: the one changed by editing and the one that was there
    // before.
    EXPECT_EQ(lines(1).size(), 2);
    EXPECT_EQ(state(f), QString("browse"));
}

TEST_F(PartLinesTest, CheckMarkAndDeletionAreRefusedOnceTheOrderHasAnNFe) {
    TFCadPecaOS* f = openLines(1);
    QTest::keyClick(f->Grade, Qt::Key_F1); // no lines: nothing
    delete f;
    line(1, 2, "1", "100");
    line(1, 3, "1", "30");
    // Marks both lines so that the F1 below has something to remove.
    exec("UPDATE TBL_PECA SET CONF = '1'");
    f = openLines(1);
    EXPECT_EQ(f->qryTabela.FieldByName("CCONF").AsString(), QString("x"));
    // F1 flips the mark of the current line and stores it at once: the row goes from 1 to 0 and
    // the "x" in the grid disappears.
    QTest::keyClick(f->Grade, Qt::Key_F1);
    EXPECT_EQ(lines(1).first(), QString("2|1|100||0"));
    EXPECT_EQ(f->qryTabela.FieldByName("CCONF").AsString(), QString());
    prompter.expect("Confirma a exclusão?", "Sim");
    QTest::keyClick(f->Grade, Qt::Key_Delete);
    EXPECT_EQ(lines(1), QStringList{"3|1|30||1"});
    EXPECT_EQ(f->edTotal->text(), QString("30,00"));
    // Deleting the line gives its unit back to the stock.
    EXPECT_EQ(rows("select ESTFISICO from TBL_PRODUTO where CODIGO = 2"), QStringList{"0"});

    // an NF-e requested meanwhile on another workstation
    exec("UPDATE TBL_OS SET CHNF_2 = 5 WHERE CODIGO = 1");
    // The window was opened before the NF-e existed, so these refusals depend on the order being
    // looked up again at each action and not on what was read at opening.
    prompter.expect("Edição não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    QTest::keyClick(f->Grade, Qt::Key_F1);
    EXPECT_EQ(state(f), QString("browse"));
    prompter.expect("Inclusão não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    QTest::keyClick(f->Grade, Qt::Key_Insert);
    // Deletion asks for confirmation first and looks for the NF-e afterwards, so two messages are
    // queued, in that order.
    prompter.expect("Confirma a exclusão?", "Sim");
    prompter.expect("Exclusão não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    QTest::keyClick(f->Grade, Qt::Key_Delete);
    EXPECT_EQ(lines(1), QStringList{"3|1|30||1"});
}

// A line changed or deleted on another workstation while its editor is open here: leaving the quantity
// writes none of the edit and one sentence says so; the editor closes and the lines and the total are read
// again as stored now.
TEST_F(PartLinesTest, ALineChangedElsewhereIsNotWrittenAndTheLinesAreReadAgain) {
    // In the first case the other workstation's quantity gives 3 × 100 = 300; in the second no
    // line is left and the total is zero.
    const struct {
        const char* what;
        QString elsewhere;
        bool changed;
        QStringList after;
        QString total;
    } cases[] = {{"changed", "UPDATE TBL_PECA SET QTD = 3 WHERE CHOS = 1", true, {"2|3|100||"}, "300,00"},
                 {"deleted", "DELETE FROM TBL_PECA WHERE CHOS = 1", false, {}, "0,00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row from the previous pass would still be there, and both the count and the total
        // below would include it.
        exec("DELETE FROM TBL_PECA");
        line(1, 2, "2", "100");
        ModalScript modal;
        TFCadPecaOS* f = openLines(1);
        bool fechou = false;
        modal.then([&](QDialog* w) {
            auto* e = input::activeAs<TFCadAuxPecaOS>(w);
            // Runs after the editor has read the line but before anything is typed, so the editor
            // is working from an outdated row.
            otherWorkstationExec(copy.mainPath(), c.elsewhere);
            const QString refusal = QString("A alteração da linha não foi gravada porque ela foi ") +
                                    (c.changed ? "alterada" : "excluída") +
                                    " em outra estação; as linhas foram lidas de novo.";
            prompter.expect(refusal);
            retype(e->editor->edQtd, "5");
            e->editor->edPreco->setFocus();
            EXPECT_EQ(prompter.pending(), 0);
            EXPECT_EQ(prompter.shown.last(), refusal);
            fechou = !e->isVisible();
            // Closes the editor if it did not close by itself, so that the key press that opened
            // it can return and the failure is reported by the check on fechou instead of the test
            // hanging.
            if (!fechou) QTest::mouseClick(e->spCancela, Qt::LeftButton);
        });
        QTest::keyClick(f->Grade, Qt::Key_Return);
        EXPECT_TRUE(fechou);
        // The 5 typed here must not appear anywhere, and the changed row keeps its empty check
        // mark, which shows that no part of the edit was written.
        EXPECT_EQ(lines(1), c.after);
        EXPECT_EQ(state(f), QString("browse"));
        EXPECT_EQ(f->qryTabela.RecordCount(), c.after.size());
        EXPECT_EQ(f->edTotal->text(), c.total);
        delete f;
    }
}

// Product 6 is sold by area. Recalculating starts from the retail price of 40 and multiplies it by
// the measures given, even though the line began with the wholesale price.
TEST_F(PartLinesTest, MeasuredProductsShowTheirBoxAndRecalculateFromTheRetailPrice) {
    ModalScript modal;
    TFCadPecaOS* f = openLines(1, "A");
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxPecaOS>(w);
        QLineEdit* ref = lookupEdit(e, "edReferencia");
        ref->setFocus();
        type(ref, "L-6");
        e->editor->edMemo->setFocus();
        EXPECT_EQ(f->qryTabela.FieldByName("PRECO").AsMoney(), db::Money::fromInt(35)); // wholesale
        ASSERT_TRUE(e->editor->gbMedidas->isVisible());
        EXPECT_EQ(e->editor->gbMedidas->title(), QString(" Medidas em [M2] "));
        EXPECT_FALSE(e->editor->lbUnidade->isVisible());
        EXPECT_FALSE(e->editor->edMedidas[2]->isReadOnly() && e->editor->edMedidas[0]->isReadOnly());
        QTest::mouseClick(e->editor->sbRecalcula, Qt::LeftButton);
        EXPECT_EQ(f->qryTabela.FieldByName("PRECO").AsMoney(), db::Money::fromInt(40)); // retail, no measures
        retype(e->editor->edMedidas[0], "2");
        retype(e->editor->edMedidas[1], "0,5");
        QTest::mouseClick(e->editor->sbRecalcula, Qt::LeftButton);
        // 2 × 0.5 = 1, so the price stays at 40; the next measure is the one that shows the
        // multiplication, with 2 × 0.75 = 1.5 and 1.5 × 40 = 60.
        EXPECT_EQ(f->qryTabela.FieldByName("PRECO").AsMoney(), db::Money::fromInt(40));
        retype(e->editor->edMedidas[1], "0,75");
        QTest::mouseClick(e->editor->sbRecalcula, Qt::LeftButton);
        EXPECT_EQ(f->qryTabela.FieldByName("PRECO").AsMoney(), db::Money::fromInt(60));
        QTest::keyClick(e->editor->edQtd, Qt::Key_Return);
        // Storing from the quantity opened another empty row; Escape drops it and closes the
        // editor, leaving the single line checked below.
        QTest::keyClick(lookupEdit(e, "edCodBarra"), Qt::Key_Escape);
    });
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    EXPECT_EQ(lines(1), QStringList{"6|1|60||1"});
    EXPECT_EQ(f->qryTabela.FieldByName("CPRODUTO").AsString(), QString("LONA 2,000 x 0,750 (M2)"));
}

// Null and zero are different here: a null measure is left out of the text, while a zero is
// written as 0,000. With length 0, width 1.5 and no height, the text has two measures.
TEST_F(PartLinesTest, TheProductTextShowsEveryStoredMeasureZeroIncluded) {
    line(1, 6, "1", "40");
    exec("UPDATE TBL_PECA SET COMPRIMENTO = 0, LARGURA = 1.5 WHERE CHOS = 1");
    TFCadPecaOS* f = openLines(1);
    EXPECT_EQ(f->qryTabela.FieldByName("CPRODUTO").AsString(), QString("LONA 0,000 x 1,500 (M2)"));
    exec("UPDATE TBL_PECA SET COMPRIMENTO = NULL, LARGURA = NULL, ALTURA = 0 WHERE CHOS = 1");
    // Opened again because the first window read its rows before this update.
    delete f;
    f = openLines(1);
    EXPECT_EQ(f->qryTabela.FieldByName("CPRODUTO").AsString(), QString("LONA x 0,000 (M2)"));
}

// Group "F" loses the price fields and the totals panel altogether, while "U" sees them but cannot
// change the price. The login is set before each window is opened.
TEST_F(PartLinesTest, GroupsFAndUSeeLessOfTheLine) {
    line(1, 2, "1", "100");
    loginAs(1, 1, "F", "ADMINISTRADOR");
    ModalScript modal;
    TFCadPecaOS* f = openLines(1);
    EXPECT_FALSE(f->pnInferior->isVisible());
    EXPECT_TRUE(f->Grade->isColumnHidden(5));
    EXPECT_TRUE(f->Grade->isColumnHidden(6));
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxPecaOS>(w);
        EXPECT_FALSE(e->editor->edPreco->isVisible());
        EXPECT_FALSE(e->editor->edVlComDesc->isVisible());
        QTest::keyClick(lookupEdit(e, "edCodBarra"), Qt::Key_Escape);
    });
    QTest::keyClick(f->Grade, Qt::Key_Return);
    // No script is queued for this key, as no window should open.
    ctrl(f->Grade, Qt::Key_L); // no picker for "F"
    delete f;

    loginAs(1, 1, "U", "ADMINISTRADOR");
    f = openLines(1);
    EXPECT_TRUE(f->pnInferior->isVisible());
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxPecaOS>(w);
        prompter.expect("Usuário não autorizado a alterar este campo \"Pr. Unit.\"!!!");
        QTest::mouseClick(e->editor->edPreco, Qt::LeftButton);
        // If the message did not come, the failure prints the ones that were shown instead.
        EXPECT_EQ(prompter.pending(), 0) << prompter.shown.join(" / ").toStdString();
        EXPECT_TRUE(e->editor->edPreco->isReadOnly());
        QTest::keyClick(lookupEdit(e, "edCodBarra"), Qt::Key_Escape);
    });
    QTest::keyClick(f->Grade, Qt::Key_Return);
}

// Covers the hand-over between the two windows: the order passes its number, its customer and the
// customer's price type and discount, and afterwards shows the new total.
TEST_F(PartLinesTest, TheOrderOpensItsPartLinesWithTheCustomerTermsAndShowsTheNewTotals) {
    // Registered before the order is opened, because the parts button is enabled only if the
    // window it opens is known.
    FormRegistry::add<TFCadPecaOS>();
    ModalScript modal;
    TFCadOS* os = open(false, 1);
    ASSERT_TRUE(os->sbPecas->isEnabled());
    modal.then([&](QDialog* w) {
        auto* f = input::activeAs<TFCadPecaOS>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Cod_OS, 1);
        EXPECT_EQ(f->Cod_Cliente, 1);
        EXPECT_EQ(f->Tipo_Preco, QString("A"));
        EXPECT_EQ(f->Perc_Desc_Produto, *db::Money::fromStoredText("5,56"));
        // Added directly to the database, so the 90,00 checked at the end shows that the order
        // reads its total again once the parts window closes.
        line(1, 2, "1", "90");
        f->close();
    });
    QTest::mouseClick(os->sbPecas, Qt::LeftButton);
    EXPECT_EQ(os->edVlTotal->text(), QString("90,00"));
}

TEST_F(PartLinesTest, SearchesWithoutResultNotifyAndTheHistoriesOpenOnlyWhenRegistered) {
    ModalScript modal;
    TFCadPecaOS* f = openLines(1);
    EXPECT_FALSE(f->sbHistVenda->isEnabled());
    // Compared with the registry instead of a fixed value, so the check holds whether or not that
    // window has been registered.
    EXPECT_TRUE(f->sbHistFinanc->isEnabled() == FormRegistry::has("TFLtHistFinancCliente"));
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxPecaOS>(w);
        QLineEdit* ref = lookupEdit(e, "edReferencia");
        ref->setFocus();
        // The apostrophe belongs to the text searched for; it must lead to an ordinary empty
        // result and not to a database error.
        type(ref, "ZZ'");
        prompter.expect("Nenhum registro localizado!!!");
        prompter.expect(
            "Ref. não encontrado(a)!!! Para selecionar um(a) Ref. já cadastrado(a) clique no botão "
            "filtro (seta para baixo) ao lado do campo Ref. !!!\rVerifique também se possui algum(a) "
            "Ref. já cadastrado(a) !!!");
        e->editor->edMemo->setFocus();
        // A failed search clears the field and takes the focus back, so the line cannot go on with
        // a reference that matches nothing.
        EXPECT_EQ(ref->text(), QString());
        EXPECT_TRUE(ref->hasFocus());
        // an inactive product is not found either
        type(ref, "V-5");
        prompter.expect("Nenhum registro localizado!!!");
        prompter.expect("Ref. não encontrado(a)!!!");
        e->editor->edMemo->setFocus();
        QTest::keyClick(ref, Qt::Key_Escape);
    });
    QTest::keyClick(f->Grade, Qt::Key_Insert);
    EXPECT_EQ(lines(1).size(), 0);
    delete f;

    // a stand-in for the sales history of a later part of the program
    FormRegistry::add("TFLtHistVendaCliente", 0, [] { return new TForm; });
    f = openLines(1);
    ASSERT_TRUE(f->sbHistVenda->isEnabled());
    QVariant cliente;
    modal.then([&](QDialog* w) {
        // Read while the window still exists; only the copied value is used after it closes.
        cliente = w->property("Cod_Cliente");
        w->close();
    });
    QTest::mouseClick(f->sbHistVenda, Qt::LeftButton);
    EXPECT_EQ(cliente.toInt(), 1);
}

// Two workstations add the same product to one order at once. The other one inserts and commits between
// this window's duplicate check and its insert: it must wait for this order's turn (here it gives up at
// once), so the order keeps one line of the product; retrying afterwards it finds the line counted.
TEST_F(PartLinesTest, TwoWorkstationsAddingTheSameProductToAnOrderAtOnceLeaveOneLine) {
    // A connection of its own, since a lock conflict can arise only between separate transactions
    // and the window's connection must not be shared.
    db::Database outra;
    outra.Open(TModulo::connectParams(copy.mainPath()));
    auto outraInsere = [&]() -> QString {
        db::Transaction t(&outra);
        // Zero means giving up at once. Both sides run on the same thread, so waiting would block
        // the very window that has to finish before the turn is released.
        t.setLockTimeout(0);
        try {
            db::Query q(&outra, &t);
            q.setSQL("select count(*) from TBL_PECA where CHOS = 1 and CHPRODUTO = 3");
            q.Open();
            // Leaves without a commit, so a second attempt that finds the product writes nothing.
            if (q.Fields(0).AsInteger() > 0) return "já inserido";
            q.Close();
            q.setSQL(
                "INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (GEN_ID(COD_PECA_OS, 1), "
                "1, 3, 1, 30)");
            q.ExecSQL();
            t.Commit();
            return "inserido";
        } catch (const db::DbError& e) {
            // A conflict is reported as "esperando", the case in which a workstation with a normal
            // timeout would wait; any other database error returns its own text and so fails the
            // comparison.
            return e.isUpdateConflict() ? "esperando" : e.message();
        }
    };
    ModalScript modal;
    TFCadPecaOS* f = openLines(1);
    QString outraViu;
    // the other workstation's turn comes while this window stores its new line, after its check
    const int chos = f->qryTabela.FieldByName("CHOS").Index();
    QObject::connect(&f->qryTabela, &db::Query::fieldChanged, f, [&](int campo) {
        // Only the first change of CHOS counts. Without the test for an empty result, a later
        // change could run the attempt again and overwrite what the first one saw.
        if (campo == chos && outraViu.isEmpty()) outraViu = outraInsere();
    });
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadAuxPecaOS>(w);
        type(lookupEdit(e, "edCodBarra"), "789003");
        QTest::keyClick(lookupEdit(e, "edCodBarra"), Qt::Key_Return);
        QTest::mouseClick(e->spCancela, Qt::LeftButton);
    });
    QTest::keyClick(f->Grade, Qt::Key_Insert);
    // The first attempt had to meet the lock. "inserido" would mean that the other side got in
    // between the check and the insert, leaving two lines of the product.
    EXPECT_EQ(outraViu, "esperando");
    EXPECT_EQ(lines(1), QStringList{"3|1|30||1"});
    // Once this window's line is committed, the same attempt gets its turn, counts one line and
    // stops before inserting.
    EXPECT_EQ(outraInsere(), "já inserido");
    EXPECT_EQ(lines(1), QStringList{"3|1|30||1"});
    EXPECT_EQ(total(1), "30");
}
