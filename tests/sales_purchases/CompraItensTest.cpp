/*
 * Drives the purchase line dialog through mouse, keyboard and focus, and checks both what it shows
 * and what ends up in TBL_ITENS_COMPRA. A test queues a handler for the modal dialog and then
 * clicks a button of the purchase editor; the handler runs while that click is still being
 * processed and has to get the dialog closed. Amount edits post the line when they lose focus, so
 * the order of focus moves decides which refusals appear. Prompts are therefore announced before
 * the action that raises them.
 */
#include "CompraFixture.h"
#include "DbGrid.h"
#include "DbLookupCombo.h"
#include "PurchaseLineRules.h"

#include <QPushButton>
#include <QToolButton>

// The line dialog on saved purchase 1, which already holds product 2.
class CompraItensTest : public CompraTest {
protected:
    void SetUp() override {
        CompraTest::SetUp();
        purchase(1);
        line(1, 1, 2, "1", "20");
        editor = open(false, 1);
    }
    // Opens the dialog on a new line and works it with `work`, which closes it.
    void onNewLine(const std::function<void(TFCadItensCompra*)>& work) {
        // Queued before the click below, because the click does not return until the modal dialog
        // has closed. A failed ASSERT leaves only this handler, not the whole test.
        modal.then([work](QDialog* w) {
            auto* d = qobject_cast<TFCadItensCompra*>(w);
            ASSERT_NE(d, nullptr);
            // Qt gives keyboard focus only to widgets of the active window, and both the checks
            // and the posting depend on focus changes.
            QApplication::setActiveWindow(d);
            work(d);
        });
        QTest::mouseClick(editor->sbIncluir, Qt::LeftButton);
    }
    // Reads the lines of all purchases in key order, columns joined by a bar: product 2, quantity
    // 1, price 20 gives "2|1|20".
    QStringList lines() {
        return rows("select CHPRODUTO, QTD, VL_UNIT from TBL_ITENS_COMPRA order by CODIGO");
    }

    ModalScript modal;
    TFCadCompra* editor = nullptr;
};

// Purchase 6 has the higher key but the older date, so the last purchase shown for product 1 has
// to be number 5, of 02/04/2024 at 11,00, and not number 6 at 9,50.
TEST_F(CompraItensTest, AChosenProductBringsItsPriceAndDataAndATypedPriceStays) {
    purchase(5, "DATA = '2024-04-02'");
    line(2, 5, 1, "3", "11");
    purchase(6, "DATA = '2024-03-01'");
    line(3, 6, 1, "1", "9.5");
    onNewLine([this](TFCadItensCompra* d) {
        EXPECT_TRUE(d->edRef->edLookup->hasFocus());
        EXPECT_FALSE(d->spIncluir->isVisible());
        QWidget* away = d->edClassifFiscalSai->edLookup;
        typeAndLeave(d->edProduto, "PAST", away);
        EXPECT_EQ(d->edRef->edLookup->text(), QString("XABC-4"));
        EXPECT_EQ(d->dbeVlUnit->text(), QString("8,00"));
        EXPECT_EQ(d->edDtUltCompra->text(), QString());
        // another product: its price, unit, stock and newest purchase (date, then key)
        typeAndLeave(d->edProduto, "FILTRO DE OL", away);
        EXPECT_EQ(d->edRef->edLookup->text(), QString("ABC-1"));
        EXPECT_EQ(d->dbeVlUnit->text(), QString("12,34"));
        EXPECT_EQ(d->edUnidade->text(), QString("UN"));
        EXPECT_EQ(d->edEstoque->text(), QString("4,00"));
        EXPECT_EQ(d->edDtUltCompra->text(), QString("02/04/2024"));
        EXPECT_EQ(d->edPrUltCompra->text(), QString("11,00"));
        prompter.expect(PurchaseLineRules::kQtdZero); // leaving the price posts the line
        // Overwrites the 12,34 brought by the product. The refused post must not lose the typed
        // price, which is stored at the end as 15,5.
        typeAmount(d->dbeVlUnit, "15,5", away);
        // "Limpa o campo" clears the texts only
        QTest::mouseClick(d->edProduto->sbLimpa, Qt::LeftButton);
        EXPECT_EQ(d->edRef->edLookup->text(), QString());
        EXPECT_EQ(d->edProduto->edLookup->text(), QString());
        typeAmount(d->dbeQtd, "2", away);
        QTest::mouseClick(d->spSalvarItem, Qt::LeftButton);
    });
    // Limited to purchase 1, since purchases 5 and 6 have lines of their own. Product 1 in the
    // second row shows that clearing the texts left the product key alone.
    EXPECT_EQ(rows("select CHPRODUTO, QTD, VL_UNIT from TBL_ITENS_COMPRA where CHCOMPRA = 1 order by CODIGO"),
              QStringList({"2|1|20", "1|2|15,5"}));
}

// Cancelling has two outcomes: a line refused at every post disappears, while a line posted once
// stays with the values of that post.
TEST_F(CompraItensTest, AQuantityLeftAtZeroIsRefusedAndCancelDropsANeverPostedLine) {
    onNewLine([this](TFCadItensCompra* d) {
        typeAndLeave(d->edRef, "ABC-1", d->dbeQtd);
        EXPECT_TRUE(d->dbeQtd->hasFocus());
        prompter.expect(PurchaseLineRules::kQtdZero);
        // Leaving the quantity tries to post the line, and the save button tries again, so the
        // same refusal is expected twice.
        d->dbeVlDesc->setFocus();
        prompter.expect(PurchaseLineRules::kQtdZero);
        QTest::mouseClick(d->spSalvarItem, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->spCancelarItem, Qt::LeftButton);
    });
    EXPECT_EQ(lines(), QStringList{"2|1|20"});
    // The abandoned insert has to leave the editor's dataset too, or the grid would show a row
    // that was never stored.
    EXPECT_EQ(editor->qryItensCompra.State(), db::DataSetState::Browse);
    EXPECT_EQ(editor->qryItensCompra.RecordCount(), 1);

    // a line already posted by leaving an amount keeps its stored values
    onNewLine([](TFCadItensCompra* d) {
        typeAndLeave(d->edRef, "ABC-1", d->dbeQtd);
        typeAmount(d->dbeQtd, "3", d->dbeVlDesc);
        // 3 x 12,34 = 37,02, already shown while the dialog is open.
        EXPECT_EQ(d->findChild<ui::DbCurrencyEdit*>("VLTOTAL")->text(), QString("37,02"));
        d->dbeQtd->setFocus();
        d->dbeQtd->selectAll();
        QTest::keyClicks(d->dbeQtd, "5"); // not left: not posted
        QTest::mouseClick(d->spCancelarItem, Qt::LeftButton);
    });
    EXPECT_EQ(lines(), QStringList({"2|1|20", "1|3|12,34"}));
    // 20 + 37,02 = 57,02. Had the cancelled 5 been posted, the total would be 20 + 61,70 = 81,70.
    EXPECT_EQ(money(editor->qryTabela.FieldByName("TOTAL_NF")), QString("57,02"));
}

TEST_F(CompraItensTest, TheReferenceSearchOffersActiveProductsAndTakesAStarAsWildcard) {
    // Handlers are used in the order queued: this one serves the line dialog, the next one the
    // pick list, which opens while typeAndLeave is still running in here.
    modal.then([this](QDialog* w) {
        auto* d = qobject_cast<TFCadItensCompra*>(w);
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        // "ABC" fits more than one active product, so leaving the edit opens the pick list instead
        // of taking a product at once.
        typeAndLeave(d->edRef, "ABC", d->dbeQtd);
        QApplication::setActiveWindow(d); // back from the pick list
        EXPECT_EQ(d->edRef->edLookup->text(), QString("ABC-1"));
        EXPECT_TRUE(d->dbeQtd->hasFocus());
        prompter.expect(PurchaseLineRules::kQtdZero); // leaving the quantity posts the line
        // The star stands for the missing beginning, so "*BC-4" finds XABC-4. A single hit is
        // taken directly, without a second pick list.
        typeAndLeave(d->edRef, "*BC-4", d->dbeQtd);
        EXPECT_EQ(d->edProduto->edLookup->text(), QString("PASTILHA"));
        // nothing found: the notice, the edit cleared; no include offered
        const QString caption = "Ref.";
        // The order matters: the quantity is left first and its post refused, and only then does
        // the search for "ZZZ" report its two messages.
        prompter.expect(PurchaseLineRules::kQtdZero)
            .expect("Nenhum registro localizado!!!")
            .expect(caption + " não encontrado(a)!!! Para selecionar um(a) " + caption +
                    " já cadastrado(a) clique no botão filtro (seta para baixo) ao lado do campo " + caption +
                    " !!!\nVerifique também se possui algum(a) " + caption + " já cadastrado(a) !!!");
        typeAndLeave(d->edRef, "ZZZ", d->edClassifFiscalSai->edLookup);
        EXPECT_EQ(d->edRef->edLookup->text(), QString());
        // The failed search empties the text only; the record keeps product 4 from the search
        // before it.
        EXPECT_EQ(editor->qryItensCompra.FieldByName("CHPRODUTO").AsInteger(), 4);
        QTest::mouseClick(d->spCancelarItem, Qt::LeftButton);
    });
    // the pick list the first search opens
    modal.then([](QDialog* w) {
        auto* p = qobject_cast<TFFiltro*>(w);
        ASSERT_NE(p, nullptr);
        QStringList refs;
        for (p->qryFiltro.First(); !p->qryFiltro.Eof(); p->qryFiltro.Next())
            refs << p->qryFiltro.FieldByName("REF").AsString();
        EXPECT_EQ(refs, QStringList({"ABC-1", "ABC-2"})); // the inactive ABC-3 is not offered
        // The loop leaves the cursor past the last row. Back on the first one, OK takes ABC-1.
        p->qryFiltro.First();
        p->spOk->click();
    });
    QTest::mouseClick(editor->sbIncluir, Qt::LeftButton);
    EXPECT_EQ(lines(), QStringList{"2|1|20"});
}

TEST_F(CompraItensTest, FiscalDataComesFromTheRegistriesAndTheNcmIsSearchedByDescription) {
    exec("INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO) VALUES (1, '84212300', 'FILTROS DE "
         "OLEO')");
    exec("UPDATE TBL_NATUREZA_OP SET ATIVO = 'I' WHERE CODIGO = 2");
    onNewLine([this](TFCadItensCompra* d) {
        // every nature, inactive ones included; the other lists by their kind
        EXPECT_EQ(d->cbCFOP->count(), scalar("select count(*) from TBL_NATUREZA_OP").toInt());
        EXPECT_EQ(d->cbOrigem->count(), scalar("select count(*) from TBL_NF_ORIGEM_MERCADORIA").toInt());
        EXPECT_EQ(
            d->cbCstIcms->count(),
            scalar("select count(*) from TBL_SITUACAO_TRIB where IMP_TRIBUTACAO in ('ICMS', 'ICMS_CSOSN')")
                .toInt());
        EXPECT_EQ(d->cbCstPis->count(),
                  scalar("select count(*) from TBL_SITUACAO_TRIB where IMP_TRIBUTACAO = 'PIS'").toInt());
        typeAndLeave(d->edClassifFiscalSai, "FILTROS", d->cbCFOP);
        EXPECT_EQ(d->edNCMSH->text(), QString("84212300"));
        // Home moves the combo to its first entry, which is stored as nature 1 in the row checked
        // below.
        QTest::keyClick(d->cbCFOP, Qt::Key_Home);
        typeAndLeave(d->edProduto, "FILTRO DE OL", d->cbOrigem);
        typeAmount(d->dbeQtd, "1", d->cbOrigem);
        QTest::mouseClick(d->spSalvarItem, Qt::LeftButton);
    });
    EXPECT_EQ(rows("select CHPRODUTO, CHCLASSIF_FISCAL, CH_CFOP from TBL_ITENS_COMPRA where CODIGO <> 1"),
              QStringList{"1|1|1"});
    EXPECT_EQ(editor->qryItensCompra.FieldByName("DESC_NCMSH").AsString(), QString("84212300"));
}

TEST_F(CompraItensTest, ALineDeletedOnAnotherWorkstationIsNeverWrittenBack) {
    modal.then([this](QDialog* w) {
        auto* d = qobject_cast<TFCadItensCompra*>(w);
        ASSERT_NE(d, nullptr);
        QApplication::setActiveWindow(d);
        // The row goes after the dialog has read it, so the post made on leaving the quantity
        // finds nothing to update.
        exec("DELETE FROM TBL_ITENS_COMPRA WHERE CODIGO = 1");
        prompter.expect("A alteração não foi gravada porque o registro foi excluído em outra estação depois "
                        "de lido aqui.");
        typeAmount(d->dbeQtd, "5", d->edClassifFiscalSai->edLookup);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->spCancelarItem, Qt::LeftButton);
    });
    editor->DBGrid1->setFocus();
    QTest::mouseClick(editor->sbEditar, Qt::LeftButton);
    // Neither the refused post nor the cancel may bring the row back, and the editor's dataset has
    // to drop it as well.
    EXPECT_EQ(lines(), QStringList());
    EXPECT_EQ(editor->qryItensCompra.RecordCount(), 0);
    EXPECT_EQ(editor->qryItensCompra.State(), db::DataSetState::Browse);
}
