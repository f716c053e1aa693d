/*
 * Runs the borderô editor together with the real item picker. The insert button opens the picker
 * modally, the ticked codes come back through the global Lista_Selecionados, and the editor writes
 * its borderô into CHBORDERO of those items. The totals are then compared in TBL_BORDERO and in
 * the editor's own query. The second test changes items in the database while the picker is open,
 * so the editor has to notice that ticked rows are no longer free.
 */
#include "BorderoSessao.h"
#include "CadBorderoU.h"
#include "DbGrid.h"
#include "FaFactoringFixture.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "ModalScript.h"
#include "SelecItensLancBorderoU.h"
#include "WindowInput.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The borderô editor's items "Incluir" with the real picker: the items ticked there are tied to the
// borderô and the database's sums show in its panel.
class FlBorderoPickerTieTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        // Saved before the two forms are added, so that the restore in TearDown takes them out
        // again.
        registros = FormRegistry::save();
        setRights(275, "X", "X", "X", "X");
        FormRegistry::add<TFCadBordero>();
        FormRegistry::add<TFSelecItensLanc_bordero>(0);
        // Codes left in this global by another test would show up as ticked rows, so it is emptied
        // before and after each test.
        Lista_Selecionados.clear();
    }
    void TearDown() override {
        // Windows still open are deleted first, while the registry and the database of the base
        // fixture are still there for them.
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        Lista_Selecionados.clear();
        FormRegistry::restore(registros);
        FaFactoringTest::TearDown();
    }
    // Reads the editor's own query and not the table, so a total is right here only if the editor
    // refreshed it after tying the items.
    QString panel(TFCadBordero* f, const char* campo) { return f->qryTabela.FieldByName(campo).AsString(); }

    std::shared_ptr<const FormRegistry::Saved> registros;
};

TEST_F(FlBorderoPickerTieTest, ItemsTickedInThePickerAreTiedAndSummedInThePanel) {
    // The arguments are code, borderô (0 for none), debit or credit, taxed or not, and amount.
    item(71, 0, "D", "S", "15");
    item(72, 0, "C", "N", "25");
    item(73, 1, "D", "S", "40"); // another borderô's: never offered
    item(74, 0, "D", "S", "60"); // left unticked
    // The lambda runs before the window shows, and makes it open on existing borderô 2 instead of
    // a new one.
    TFCadBordero* f = input::showForm<TFCadBordero>([](TFCadBordero& e) {
        e.Inclusao = false;
        e.Cod_Registro = 2;
    });
    ASSERT_FALSE(f->Refused());
    QStringList oferecidos;
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = input::activeAs<TFSelecItensLanc_bordero>(w);
            if (!p) return;
            for (p->qryLista.First(); !p->qryLista.Eof(); p->qryLista.Next())
                oferecidos << p->qryLista.FieldByName("CODIGO").AsString();
            // ticks every row, then unticks the last one with the space bar
            QTest::mouseClick(p->spSelecionaTodos, Qt::LeftButton);
            // Must follow the select-all click, which puts the picker back on its first row. The
            // space bar acts on the current row, here item 74.
            p->qryLista.Last();
            p->Grade->setFocus();
            QTest::keyClick(p->Grade, Qt::Key_Space);
            QTest::mouseClick(p->spOk, Qt::LeftButton);
        });
        // The grid's page is brought forward, the grid focused and waiting events handled, so the
        // click below finds the running-account items active.
        f->PageControl1->setCurrentWidget(f->DBGrid_lanc->parentWidget());
        f->DBGrid_lanc->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QTest::mouseClick(f->sbincluir_lanc, Qt::LeftButton);
    }
    EXPECT_EQ(oferecidos, (QStringList{"71", "72", "74"}));
    EXPECT_EQ(rows("select CODIGO from TBL_CONTRATO_FAC_ITENS where CHBORDERO = 2 order by CODIGO"),
              (QStringList{"71", "72"}));
    // The editor empties the list once the items are tied, so the next opening does not start from
    // old ticks.
    EXPECT_TRUE(Lista_Selecionados.isEmpty());
    // the panel shows what the database summed: a taxed debit and an untaxed credit
    EXPECT_EQ(scalar("select VL_DEBITOS_GERAL from TBL_BORDERO where CODIGO = 2").toDouble(), 15.0);
    // Item 71 is the debit of 15 and item 72 the untaxed credit of 25, which counts under
    // JATRIBUTADO and leaves VL_CREDITOS_GERAL at 0. Unticked item 74 would have raised the debits
    // to 75.
    EXPECT_EQ(panel(f, "VL_DEBITOS_GERAL").toDouble(), 15.0);
    EXPECT_EQ(panel(f, "VL_CREDITOS_GERAL_JATRIBUTADO").toDouble(), 25.0);
    EXPECT_EQ(panel(f, "VL_CREDITOS_GERAL").toDouble(), 0.0);
}

TEST_F(FlBorderoPickerTieTest, ItemsTakenOnAnotherWorkstationWhileThePickerIsOpenAreSkippedAndNamed) {
    item(71, 0, "D", "S", "15");
    item(72, 0, "C", "N", "25");
    item(74, 0, "D", "S", "60");
    TFCadBordero* f = input::showForm<TFCadBordero>([](TFCadBordero& e) {
        e.Inclusao = false;
        e.Cod_Registro = 2;
    });
    ASSERT_FALSE(f->Refused());
    {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = input::activeAs<TFSelecItensLanc_bordero>(w);
            if (!p) return;
            EXPECT_EQ(p->qryLista.RecordCount(), 3);
            // meanwhile borderô 1 takes item 72 and item 74 gets its own movement
            outraEstacao({"UPDATE TBL_CONTRATO_FAC_ITENS SET CHBORDERO = 1 WHERE CODIGO = 72",
                          "UPDATE TBL_CONTRATO_FAC_ITENS SET CHCOD_MOVIMENTO = 9001 WHERE CODIGO = 74"});
            QTest::mouseClick(p->spSelecionaTodos, Qt::LeftButton);
            // Announced before the OK click that raises it. The message must name the refused
            // codes in one text, "72, 74".
            prompter.expect(TFCadBordero::kMsgItensRecusados.arg("72, 74"));
            QTest::mouseClick(p->spOk, Qt::LeftButton);
        });
        f->PageControl1->setCurrentWidget(f->DBGrid_lanc->parentWidget());
        f->DBGrid_lanc->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QTest::mouseClick(f->sbincluir_lanc, Qt::LeftButton);
    }
    EXPECT_EQ(prompter.pending(), 0);
    // Each row reads code|borderô|movement, with null turned into 0. Item 71 is tied to borderô 2,
    // while 72 and 74 keep what the other workstation gave them.
    EXPECT_EQ(rows("select CODIGO, coalesce(CHBORDERO, 0), coalesce(CHCOD_MOVIMENTO, 0) from "
                   "TBL_CONTRATO_FAC_ITENS order by CODIGO"),
              (QStringList{"71|2|0", "72|1|0", "74|0|9001"}));
    EXPECT_EQ(f->Sessao()->qryItens.RecordCount(), 1);
    EXPECT_EQ(panel(f, "VL_DEBITOS_GERAL").toDouble(), 15.0);
    // Item 72 was moved by a plain UPDATE, yet its 25 is in borderô 1's total: the database does
    // the summing, not the editor.
    EXPECT_EQ(scalar("select VL_CREDITOS_GERAL_JATRIBUTADO from TBL_BORDERO where CODIGO = 1").toDouble(),
              25.0);
}
