/*
 * Drives the purchase line dialog with key strokes and clicks and checks what it leaves in the
 * lines, the document's total and the dataset state. The fixture stores document 57 with one line
 * and opens the editor on it; the dialog tests then hand over a callback that works inside the
 * open dialog. A message has to be queued in prompter before the action that raises it, and
 * pending() back at 0 shows that it came. The rows from lines() read product, quantity, price and
 * discount.
 */
#include "DbGrid.h"
#include "DbMemo.h"
#include "EntradaMercadoriaFixture.h"
#include "PurchaseLineRules.h"

#include <QPushButton>
#include <QToolButton>

// The line dialog on saved document 57, which holds product 1 at 10,00.
class EntradaItensTest : public EntradaTest {
protected:
    void SetUp() override {
        EntradaTest::SetUp();
        document(57);
        // Line key, document, product, quantity and price: 1 x 10,00, which lines() gives as
        // 1|1|10| with the discount still empty.
        line(1, 57, 1, "1", "10");
        editor = open(false, 57);
    }
    // Opens whichever line is current in the grid, so a test with several lines moves the dataset
    // first.
    void editCurrent(const std::function<void(TFCadItensCompra_nfe*)>& work) {
        editor->DBGrid1->setFocus();
        onLineDialog(editor->sbEditar, work);
    }

    TFCadCompra_nfe* editor = nullptr;
};

TEST_F(EntradaItensTest, AProductTwiceIsRefusedOnANewLineAndAnEditOfTheLineIsAccepted) {
    onLineDialog(editor->sbIncluir, [this](TFCadItensCompra_nfe* d) {
        EXPECT_EQ(d->windowTitle(), QString("Itens da Entrada / Devolução"));
        EXPECT_LE(d->frameGeometry().width(), 1366);
        EXPECT_LE(d->frameGeometry().height(), 768);
        EXPECT_TRUE(d->edRef->edLookup->hasFocus());
        // found by its reference: the product, its purchase price, and on to the quantity
        typeAndLeave(d->edRef, "ABC-1", d->dbeQtd);
        EXPECT_EQ(d->edProduto->edLookup->text(), QString("FILTRO DE OLEO"));
        EXPECT_EQ(d->dbeVlUnit->text(), QString("12,34"));
        EXPECT_TRUE(d->dbeQtd->hasFocus());
        // Product 1 is already on the saved line. Finding it raises nothing; the refusal comes
        // when the quantity is left, so it is queued only here.
        prompter.expect(PurchaseLineRules::kProdutoRepetido);
        typeAmount(d->dbeQtd, "2", d->dbeVlDesc);
        EXPECT_EQ(prompter.pending(), 0);
        // an inactive product is not found: the line keeps the product it had
        prompter.expect(PurchaseLineRules::kProdutoRepetido)
            .expect("Nenhum registro localizado!!!")
            .expect(
                "Ref. não encontrado(a)!!! Para selecionar um(a) Ref. já cadastrado(a) clique no botão "
                "filtro "
                "(seta para baixo) ao lado do campo Ref. !!!\rVerifique também se possui algum(a) Ref. já "
                "cadastrado(a) !!!");
        typeAndLeave(d->edRef, "ABC-3", d->editor->edMemo);
        EXPECT_EQ(d->edRef->edLookup->text(), QString());
        EXPECT_EQ(editor->qryItensCompra.FieldByName("CHPRODUTO").AsInteger(), 1);
        QTest::mouseClick(d->spCancelarItem, Qt::LeftButton);
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(lines(), QStringList{"1|1|10|"});

    // No message is queued: the line being edited holds product 1 itself and does not count as its
    // own duplicate.
    editCurrent([](TFCadItensCompra_nfe* d) {
        typeAmount(d->dbeQtd, "5", d->dbeVlDesc);
        QTest::mouseClick(d->spSalvarItem, Qt::LeftButton);
    });
    // Saving turns the empty discount into 0, and 5 x 10,00 makes the header total 50,00 without
    // reopening the document.
    EXPECT_EQ(lines(), QStringList{"1|5|10|0"});
    EXPECT_EQ(money(editor->qryTabela.FieldByName("TOTAL_NF")), QString("50,00"));
}

TEST_F(EntradaItensTest, TheDiscountIsBoundByQuantityTimesPriceRoundedToTheCent) {
    onLineDialog(editor->sbIncluir, [this](TFCadItensCompra_nfe* d) {
        typeAndLeave(d->edProduto, "FILTRO DE AR", d->editor->edMemo);
        EXPECT_EQ(d->edRef->edLookup->text(), QString("ABC-2"));
        typeAmount(d->dbeQtd, "3", d->dbeVlDesc);
        // The price is typed after the product, because choosing FILTRO DE AR brings its own
        // 20,00.
        typeAmount(d->dbeVlUnit, "3,33", d->dbeVlDesc);
        // 3 x 3,33 gives 9,99, so 10,00 is a cent over the bound. A discount of exactly 9,99 is
        // accepted and leaves the line worth 0,00.
        prompter.expect(PurchaseLineRules::kDescMaior);
        typeAmount(d->dbeVlDesc, "10,00", d->editor->edMemo);
        EXPECT_EQ(prompter.pending(), 0);
        typeAmount(d->dbeVlDesc, "9,99", d->editor->edMemo);
        EXPECT_EQ(d->editor->edVlComDesc->text(), QString("0,00"));
        QTest::mouseClick(d->spSalvarItem, Qt::LeftButton);
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(lines(), QStringList({"1|1|10|", "2|3|3,33|9,99"}));
}

TEST_F(EntradaItensTest, CtrlSGoesOnToAFreshLineAfterANewOneAndClosesAfterAnExistingOne) {
    onLineDialog(editor->sbIncluir, [this](TFCadItensCompra_nfe* d) {
        typeAndLeave(d->edRef, "ABC-2", d->editor->edMemo);
        // Typed by hand instead of through typeAmount, which moves on to another field: the
        // shortcut has to store a value whose field still has the focus.
        d->dbeQtd->setFocus();
        d->dbeQtd->selectAll();
        QTest::keyClicks(d->dbeQtd, "4");
        // saved from the quantity: one post, the dialog stays on a fresh line
        ctrl(d->dbeQtd, Qt::Key_S);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(editor->qryItensCompra.State(), db::DataSetState::Insert);
        EXPECT_TRUE(d->edRef->edLookup->hasFocus());
        EXPECT_EQ(d->edProduto->edLookup->text(), QString());
        EXPECT_EQ(lines(), QStringList({"1|1|10|", "2|4|20|0"}));
        // a fresh line left alone leaves nothing behind
        QTest::mouseClick(d->spCancelarItem, Qt::LeftButton);
    });
    EXPECT_EQ(lines(), QStringList({"1|1|10|", "2|4|20|0"}));
    EXPECT_EQ(editor->qryItensCompra.RecordCount(), 2);
    EXPECT_EQ(editor->qryItensCompra.State(), db::DataSetState::Browse);

    editor->qryItensCompra.First();
    // Noted inside the callback, because d is used only while the dialog runs. The name hides the
    // fixture's open() for the rest of the test.
    bool open = false;
    editCurrent([&](TFCadItensCompra_nfe* d) {
        d->dbeQtd->setFocus();
        d->dbeQtd->selectAll();
        QTest::keyClicks(d->dbeQtd, "7");
        ctrl(d->dbeQtd, Qt::Key_S);
        open = d->isVisible();
        if (open) QTest::mouseClick(d->spCancelarItem, Qt::LeftButton);
    });
    EXPECT_FALSE(open);
    EXPECT_EQ(lines(), QStringList({"1|7|10|0", "2|4|20|0"}));
}

TEST_F(EntradaItensTest, AnOpenedLineKeepsItsPriceUntilTheProductIsChosenAgain) {
    editCurrent([this](TFCadItensCompra_nfe* d) {
        EXPECT_EQ(d->edRef->edLookup->text(), QString("ABC-1"));
        // Choosing product 1 would bring 12,34, as the first test shows, yet an opened line keeps
        // its stored 10,00.
        EXPECT_EQ(d->dbeVlUnit->text(), QString("10,00"));
        // Ctrl+N, Ctrl+E and Ctrl+D do nothing here; Ctrl+Z drops the typed change
        for (Qt::Key k : {Qt::Key_N, Qt::Key_E, Qt::Key_D})
            ctrl(d->dbeQtd, k);
        EXPECT_TRUE(d->isVisible());
        d->dbeQtd->setFocus();
        d->dbeQtd->selectAll();
        QTest::keyClicks(d->dbeQtd, "9");
        ctrl(d->dbeQtd, Qt::Key_Z);
        EXPECT_EQ(editor->qryItensCompra.FieldByName("QTD").AsMoney().toString(2), QString("1,00"));
        typeAmount(d->dbeQtd, "2", d->dbeVlDesc);
        QTest::mouseClick(d->spSalvarItem, Qt::LeftButton);
    });
    EXPECT_EQ(lines(), QStringList{"1|2|10|0"});

    editCurrent([](TFCadItensCompra_nfe* d) {
        typeAndLeave(d->edProduto, "FILTRO DE AR", d->editor->edMemo);
        // Choosing a product takes that product's price in place of the 10,00, while the quantity
        // of 2 saved before stays.
        EXPECT_EQ(d->dbeVlUnit->text(), QString("20,00"));
        QTest::mouseClick(d->spSalvarItem, Qt::LeftButton);
    });
    EXPECT_EQ(lines(), QStringList{"2|2|20|0"});
}

TEST_F(EntradaItensTest, DeletingALineAsksNothingAndTheTotalsFollow) {
    line(2, 57, 2, "1", "20");
    // The editor is replaced so that it loads the second line too: 10,00 + 20,00 = 30,00, and
    // 10,00 once the last line is gone.
    delete editor;
    editor = open(false, 57);
    editor->DBGrid1->setFocus();
    editor->qryItensCompra.Last();
    EXPECT_EQ(money(editor->qryTabela.FieldByName("TOTAL_NF")), QString("30,00"));
    ModalScript none;
    QTest::mouseClick(editor->sbExcluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(lines(), QStringList{"1|1|10|"});
    EXPECT_EQ(editor->qryItensCompra.RecordCount(), 1);
    EXPECT_EQ(money(editor->qryTabela.FieldByName("TOTAL_NF")), QString("10,00"));
    EXPECT_EQ(editor->edTotalNF->text(), QString("10,00"));
}

TEST_F(EntradaItensTest, ALineDeletedOnAnotherWorkstationIsNeverWrittenBack) {
    editCurrent([this](TFCadItensCompra_nfe* d) {
        // Deleted while the dialog is open, after the line was read, so the write finds no row to
        // change.
        exec("DELETE FROM TBL_ITENS_COMPRA WHERE CODIGO = 1");
        prompter.expect("A alteração não foi gravada porque o registro foi excluído em outra estação depois "
                        "de lido aqui.");
        // The message comes on leaving the quantity, with no click on save, and the dialog stays
        // open after it.
        typeAmount(d->dbeQtd, "5", d->editor->edMemo);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->spCancelarItem, Qt::LeftButton);
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(lines(), QStringList());
    EXPECT_EQ(editor->qryItensCompra.RecordCount(), 0);
    EXPECT_EQ(editor->qryItensCompra.State(), db::DataSetState::Browse);
}

TEST_F(EntradaItensTest, TheLineStripsButtonsArePicturesWithTheirHints) {
    const struct {
        QAbstractButton* botao;
        const char* dica;
    } botoes[] = {{editor->sbIncluir, "Incluir (Ctrl+N)"},
                  {editor->sbEditar, "Editar (Ctrl+E)"},
                  {editor->sbExcluir, "Excluir (Ctrl+D)"}};
    for (const auto& b : botoes) {
        SCOPED_TRACE(b.dica);
        EXPECT_EQ(b.botao->toolTip(), QString(b.dica));
        EXPECT_FALSE(b.botao->icon().isNull());
        // The button style belongs to QToolButton, while the table holds the common base class.
        // The ASSERT stops the test before a null pointer would be used.
        auto* figura = qobject_cast<QToolButton*>(b.botao);
        ASSERT_NE(figura, nullptr);
        EXPECT_EQ(figura->toolButtonStyle(), Qt::ToolButtonIconOnly) << "a picture, not a caption";
        EXPECT_TRUE(b.botao->isVisible());
    }
}
