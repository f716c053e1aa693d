/*
 * Drives the category editor and the category list through real key presses and clicks, then
 * checks the outcome in the form's fields and in TBL_CATEGORIA. Two kinds of row run through the
 * tests: code 5, a system category that refuses edit and delete, and code 9, an ordinary one
 * inserted by SetUp. Messages the forms raise are queued on the prompter before the key that
 * triggers them. Where one window opens another modally, a ModalScript step is queued first,
 * because the triggering key press does not return until that dialog has closed.
 */
#include "CadCategoriaU.h"
#include "CadClienteU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "LtCategoriaU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>
#include <QToolButton>

class CadCategoriaTest : public RegistriesTest {
protected:
    // The base SetUp runs first because the rows are then inserted into the database it prepares.
    // Setting the generator to 9 matches the row inserted by hand, so the next category saved gets
    // 10, the code the tests below expect.
    void SetUp() override {
        RegistriesTest::SetUp();
        FormRegistry::add<TFCadCliente>();
        FormRegistry::add<TFCadCategoria>();
        setRights(2, "X", "X", "X", "X");
        setRights(26, "X", "X", "X", "X");
        exec("INSERT INTO TBL_CATEGORIA (COD_CATEGORIA, DESCRICAO) VALUES (9, 'OFICINAS')");
        exec("SET GENERATOR COD_CATEGORIA TO 9");
    }
    TFCadCategoria* open(bool inclusao, int codigo = 0) {
        return openEditor<TFCadCategoria>(inclusao, codigo);
    }
    static void ctrl(QWidget* w, Qt::Key k) { QTest::keyClick(w, k, Qt::ControlModifier); }
    QString descricao(int codigo) {
        return scalar(QString("select DESCRICAO from TBL_CATEGORIA where COD_CATEGORIA = %1").arg(codigo))
            .toString();
    }
};

TEST_F(CadCategoriaTest, SystemCategoriesAreShownReadOnlyAndRefuseEditAndDelete) {
    TFCadCategoria* f = open(false, 5);
    EXPECT_TRUE(f->lbObs->isVisible());
    EXPECT_TRUE(f->edDescricao->isReadOnly());
    // The message is queued twice, once for Ctrl+E and once for Ctrl+D. Neither a state change nor
    // a question may come between them, so a delete that asked for confirmation first would not
    // match the queue.
    prompter.expect(TFCadCategoria::Msg_Protegida).expect(TFCadCategoria::Msg_Protegida);
    ctrl(f, Qt::Key_E);
    EXPECT_EQ(int(f->qryTabela.State()), int(db::DataSetState::Browse));
    ctrl(f, Qt::Key_D); // no confirmation is asked
    EXPECT_EQ(descricao(5), QString("PARCEIROS"));
    delete f;

    f = open(false, 9);
    EXPECT_FALSE(f->lbObs->isVisible());
    ctrl(f, Qt::Key_E);
    f->edDescricao->setFocus();
    f->edDescricao->selectAll();
    // Typed in lower case on purpose: the box turns it into upper case, so the stored value is
    // FUNILARIAS.
    QTest::keyClicks(f->edDescricao, "funilarias");
    ctrl(f, Qt::Key_S);
    EXPECT_EQ(descricao(9), QString("FUNILARIAS"));
    prompter.expect("Confirma a exclusão?", "Sim");
    ctrl(f, Qt::Key_D);
    EXPECT_EQ(scalar("select count(*) from TBL_CATEGORIA where COD_CATEGORIA = 9").toInt(), 0);
}

TEST_F(CadCategoriaTest, NewCategoryShowsCodeZeroUntilSaved) {
    TFCadCategoria* f = open(true);
    EXPECT_EQ(f->edCodigo->text(), QString("0"));
    EXPECT_FALSE(f->lbObs->isVisible());
    // The first Ctrl+S is made with an empty description and must be refused, leaving the editor
    // open for the text typed next. Only the second save draws a code, so the box goes from 0 to
    // 10.
    prompter.expect("O campo \"Descrição\" é de preenchimento obrigatório!");
    ctrl(f, Qt::Key_S);
    QTest::keyClicks(f->edDescricao, "revendas");
    ctrl(f, Qt::Key_S);
    EXPECT_EQ(f->edCodigo->text(), QString("10"));
    EXPECT_EQ(descricao(10), QString("REVENDAS"));
}

TEST_F(CadCategoriaTest, ContactEditorIncludesACategoryThroughItsLookup) {
    ModalScript modal;
    // Runs while the F2 key press below is still blocked in the modal editor. The ASSERT leaves
    // only this lambda, not the test. Escape at the end is what closes the dialog and lets the
    // contact editor take over the new category.
    modal.then([](QDialog* w) {
        auto* c = qobject_cast<TFCadCategoria*>(w);
        ASSERT_NE(c, nullptr);
        QApplication::setActiveWindow(c);
        EXPECT_TRUE(c->Inclusao);
        EXPECT_FALSE(c->PanelBtn1->isVisible());
        QTest::keyClicks(c->edDescricao, "frotas");
        QTest::keyClick(c, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_Escape);
    });
    auto* f = createForm<TFCadCliente>(nullptr);
    f->Inclusao = true;
    f->show();
    f->activateWindow();
    (void)QTest::qWaitForWindowActive(f);
    EXPECT_TRUE(f->lkCategoria->sbNovo->isEnabled());
    f->lkCategoria->edLookup->setFocus();
    QTest::keyClick(f->lkCategoria->edLookup, Qt::Key_F2);
    // The contact receives both halves of the result: the key 10 in its own field and the
    // description in the lookup box, without the user searching for it.
    EXPECT_EQ(f->qryTabela.FieldByName("CH_COD_CATEG").AsInteger(), 10);
    EXPECT_EQ(f->lkCategoria->edLookup->text(), QString("FROTAS"));
}

TEST_F(CadCategoriaTest, ListRefusesToDeleteSystemCategoriesAndStandsOnTheSavedRow) {
    setRights(25, "X", "X", "X", "X");
    showMainWindow();
    auto* f = createForm<TFLtcategoria>(nullptr);
    ASSERT_EQ(Abre_Form(f, 1), f);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->windowTitle(), QString("Listagem Categoria"));
    // Eight categories that are already in the table plus code 9 from SetUp.
    EXPECT_EQ(f->qryPrincipal.RecordCount(), 9);

    // a system category: asked, then refused with the message
    ASSERT_TRUE(f->qryPrincipal.Locate("COD_CATEGORIA", 5));
    // Unlike the editor, the list asks before it refuses, so the answer "Sim" has to be queued
    // ahead of the refusal.
    prompter.expect("Tem certeza que deseja excluir?", "Sim").expect(TFCadCategoria::Msg_Protegida);
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(descricao(5), QString("PARCEIROS"));

    // a new category from "Novo": the list stands on it afterwards
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* c = qobject_cast<TFCadCategoria*>(w);
        ASSERT_NE(c, nullptr);
        QApplication::setActiveWindow(c);
        QTest::keyClicks(c->edDescricao, "locadoras");
        QTest::keyClick(c, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_Escape);
    });
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    // Reading the key from the list's current row proves its position: before the click it stood
    // on 5, afterwards on the new 10.
    EXPECT_EQ(f->qryPrincipal.FieldByName("COD_CATEGORIA").AsInteger(), 10);

    ASSERT_TRUE(f->qryPrincipal.Locate("COD_CATEGORIA", 9));
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(scalar("select count(*) from TBL_CATEGORIA where COD_CATEGORIA = 9").toInt(), 0);
    delete f;
}

TEST_F(CadCategoriaTest, ListEditRefusesSystemCategoriesAndStandsOnTheEditedRow) {
    setRights(25, "X", "X", "X", "X");
    showMainWindow();
    auto* f = createForm<TFLtcategoria>(nullptr);
    ASSERT_EQ(Abre_Form(f, 1), f);
    QCoreApplication::processEvents();
    struct Case {
        int codigo;
        bool protegida;
        QString descricao; // stored afterwards
    };
    // The protected row comes first and leaves the table as it was; the ordinary row is then
    // renamed. Each round starts by locating its own row, so it does not depend on where the
    // previous one left the list.
    for (const Case& c : QList<Case>{{5, true, "PARCEIROS"}, {9, false, "FUNILARIAS"}}) {
        SCOPED_TRACE(c.codigo);
        ASSERT_TRUE(f->qryPrincipal.Locate("COD_CATEGORIA", c.codigo));
        // After a save the list re-reads; 9 is its last row, so standing on it is the list's doing.
        int opened = -1;
        ModalScript modal;
        modal.then([&opened, &c](QDialog* w) {
            auto* e = qobject_cast<TFCadCategoria*>(w);
            ASSERT_NE(e, nullptr);
            QApplication::setActiveWindow(e);
            opened = e->keyField().AsInteger();
            EXPECT_FALSE(e->Inclusao);
            EXPECT_EQ(e->lbObs->isVisible(), c.protegida);
            EXPECT_EQ(e->edDescricao->link().ownReadOnly(), c.protegida); // locked, not merely browsing
            QTest::keyClick(e, Qt::Key_E, Qt::ControlModifier);
            EXPECT_EQ(int(e->qryTabela.State()),
                      int(c.protegida ? db::DataSetState::Browse : db::DataSetState::Edit));
            if (!c.protegida) {
                e->edDescricao->setFocus();
                e->edDescricao->selectAll();
                QTest::keyClicks(e->edDescricao, "funilarias");
                QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
            }
            QTest::keyClick(e, Qt::Key_Escape);
        });
        // Only the protected round raises a message, from the Ctrl+E inside the dialog. It must be
        // queued before Return, since that key press blocks until the dialog has closed.
        if (c.protegida) prompter.expect(TFCadCategoria::Msg_Protegida);
        QTest::keyClick(f->Grid1, Qt::Key_Return);
        EXPECT_EQ(opened, c.codigo);
        EXPECT_EQ(descricao(c.codigo), c.descricao);
        EXPECT_EQ(f->qryPrincipal.FieldByName("COD_CATEGORIA").AsInteger(), c.codigo);
        EXPECT_EQ(f->qryPrincipal.FieldByName("DESCRICAO").AsString(), c.descricao);
    }
    delete f;
}
