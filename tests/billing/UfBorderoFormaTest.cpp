/*
 * Works the payment-form dialog of a borderô with real mouse and key events and checks what
 * reaches TBL_BORDERO_FORMASPAG. SetUp opens the editor on record 1 at its forms page; noDialogo
 * then focuses the grid, queues the dialog's work and clicks the button that opens it, and formas
 * reads the stored amounts back. The last test opens no dialog: it steps the navigation buttons
 * over three rows and follows the add, edit and delete buttons as the focus moves.
 */
#include "BorderoFormasPagU.h"
#include "BorderoSessao.h"
#include "CadBorderoFormaspagU.h"
#include "CadBorderoU.h"
#include "DbCurrencyEdit.h"
#include "DbGrid.h"
#include "DbIntegerEdit.h"
#include "FaFactoringFixture.h"
#include "Field.h"
#include "FormRegistry.h"
#include "ModalScript.h"
#include "TFormU.h"
#include "WindowInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// Borderô 1 open in the borderô editor on its payment forms, whose dialog is worked as a user does.
class UfBorderoFormaTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        for (int tela : {275, 280})
            setRights(tela, "X", "X", "X", "X");
        FormRegistry::add<TFCadBordero>();
        FormRegistry::add<TFCadBorderoFormaspag>();
        bordero = input::showForm<TFCadBordero>([](TFCadBordero& b) { b.Cod_Registro = 1; });
        bordero->PageControl1->setCurrentWidget(bordero->FormasPag->tsFormas);
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        FaFactoringTest::TearDown();
    }
    // Opens the dialog with `botao`, after a click on the forms' grid, and works it with `trabalho`.
    void noDialogo(QToolButton* botao, std::function<void(TFCadBorderoFormaspag*)> trabalho) {
        // These buttons are enabled only while the grid has the focus, and a click on a disabled
        // one opens nothing. The events raised by the focus change are processed before the click
        // for the same reason.
        bordero->FormasPag->DBGrid_formaspag->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ModalScript m;
        // The work has to be waiting before the click that opens the dialog. A failed ASSERT
        // inside leaves only this lambda, so the test goes on to its own checks.
        m.then([trabalho](QDialog* w) {
            auto* d = input::activeAs<TFCadBorderoFormaspag>(w);
            ASSERT_NE(d, nullptr);
            // Qt gives the keyboard focus to a widget of the active window, so the dialog is made
            // active before the work sets a focus in it.
            QApplication::setActiveWindow(d);
            trabalho(d);
        });
        QTest::mouseClick(botao, Qt::LeftButton);
    }
    QStringList formas() { return rows("select VALOR from TBL_BORDERO_FORMASPAG order by CODIGO"); }

    TFCadBordero* bordero = nullptr;
};

TEST_F(UfBorderoFormaTest, LeavingTheAmountPostsTheFormSoCancelarKeepsIt) {
    noDialogo(bordero->FormasPag->spincluir_formaspag, [](TFCadBorderoFormaspag* d) {
        d->edValor->setFocus();
        d->edValor->selectAll();
        // a letter is no amount
        QTest::keyClicks(d->edValor, "x120");
        // The Tab takes the focus off the amount, which by now reads 120; the row must be stored
        // at that moment, since Cancelar comes next.
        QTest::keyClick(d->edValor, Qt::Key_Tab);
        QTest::mouseClick(d->spCancelarForma, Qt::LeftButton);
    });
    EXPECT_EQ(formas(), QStringList{"120"});
}

TEST_F(UfBorderoFormaTest, CtrlSOnAStoredFormSavesItAndCloses) {
    noDialogo(bordero->FormasPag->spincluir_formaspag, [](TFCadBorderoFormaspag* d) {
        input::retype(d->edValor, "120");
        QTest::mouseClick(d->spSalvarForma, Qt::LeftButton);
    });
    ASSERT_EQ(formas(), QStringList{"120"});
    // One row must remain, changed from 120 to 150: a second row would make the list differ too.
    noDialogo(bordero->FormasPag->speditar_formaspag, [](TFCadBorderoFormaspag* d) {
        input::retype(d->edValor, "150");
        input::ctrl(d, Qt::Key_S);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(formas(), QStringList{"150"});
}

TEST_F(UfBorderoFormaTest, TheFormsPageMovesLikeTheOtherPagesAndItsButtonsFollowTheGridsFocus) {
    for (int codigo : {7, 8, 9})
        exec(QString(
                 "INSERT INTO TBL_BORDERO_FORMASPAG (CODIGO, CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN, "
                 "PAG) VALUES (%1, 1, 10, '2026-12-11', 1, 'N')")
                 .arg(codigo));
    BorderoFormasPag* p = bordero->FormasPag;
    p->Documento_Mostrado();
    db::Query& formas = bordero->Sessao()->qryFormas;
    // Each button is pressed from where the last one left the query: first 7, next 8, last 9,
    // prior 8.
    const std::pair<const char*, int> moves[] = {{"Prim", 7}, {"Prox", 8}, {"Ult", 9}, {"Ant", 8}};
    for (const auto& [nome, codigo] : moves) {
        auto* b = p->tsFormas->findChild<QToolButton*>(QString("spForma") + nome);
        ASSERT_NE(b, nullptr) << nome;
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(formas.FieldByName("CODIGO").AsInteger(), codigo) << nome;
    }

    const QList<QToolButton*> botoes{p->spincluir_formaspag, p->speditar_formaspag, p->spexcluir_formaspag};
    QApplication::setActiveWindow(bordero);
    for (QToolButton* b : botoes)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    p->DBGrid_formaspag->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    for (QToolButton* b : botoes)
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // The focus goes to a field outside the grid, which must switch the three buttons off again.
    bordero->edNumNfse->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    for (QToolButton* b : botoes)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}
