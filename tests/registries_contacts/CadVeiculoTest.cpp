/*
 * Drives the vehicle editor and the vehicle list with simulated keys and clicks, then checks the
 * outcome both in the form's query and by SQL on TBL_VEICULO. The fixture seeds one contact, MARIA
 * SOUZA with code 1, and the owner lookups resolve to her unless a test adds another. Expected
 * messages are queued on prompter before the action that raises them. Modal windows are worked by
 * a ModalScript step queued before the click that opens them, because that click does not return
 * until the window closes.
 */
#include "CadClienteU.h"
#include "CadVeiculoU.h"
#include "DbCheckBox.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbMaskEdit.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "LtVeiculoU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>
#include <QToolButton>

class CadVeiculoTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        FormRegistry::add<TFCadCliente>();
        FormRegistry::add<TFCadVeiculo>();
        setRights(2, "X", "X", "X", "X");
        setRights(4, "X", "X", "X", "X");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_CLIENTE) "
             "VALUES (1, 'MARIA SOUZA', 'MARIA', 1, 'F', 'S')");
        // The contact above is inserted with a fixed code, so the generator is moved to 1 by hand.
        // The next contact saved through the editor then gets 2, which the quick-include test
        // relies on.
        exec("SET GENERATOR COD_CLI TO 1");
        Pesquisa_Campo_Vazio = false;
    }
    // A new record needs just the flag; for an existing one, codigo is the CODIGO of the row to
    // load.
    TFCadVeiculo* open(bool inclusao, int codigo = 0) { return openEditor<TFCadVeiculo>(inclusao, codigo); }
};

TEST_F(CadVeiculoTest, PlateIsStoredUpperCaseAndDuplicatesOnlyWarn) {
    TFCadVeiculo* f = open(true);
    EXPECT_FALSE(f->PanelBtn1->isVisible());
    f->edPlaca->setFocus();
    // Typed in lower case and without a hyphen, yet ABC-1D23 is expected in the table: the editor
    // has to supply both the capitals and the hyphen.
    QTest::keyClicks(f->edPlaca, "abc1d23");
    f->lkCliente->edLookup->setFocus(); // the empty box takes the only contact silently
    QTest::mouseClick(f->lkCliente->sbPesquisa, Qt::LeftButton);
    EXPECT_EQ(f->qryTabela.FieldByName("CHCLIENTE").AsInteger(), 1);
    EXPECT_EQ(f->lkCliente->edLookup->text(), QString("MARIA SOUZA"));
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    // The key is read back after the save because the later parts need this same row, for the
    // UPDATE and for reopening it with open(false, first).
    const int first = f->keyField().AsInteger();
    EXPECT_EQ(scalar(QString("select PLACA from TBL_VEICULO where CODIGO = %1").arg(first)).toString(),
              QString("ABC-1D23"));
    // leaving its own plate warns of nothing
    f->edPlaca->setFocus();
    f->edFabricante->setFocus();
    // Fills two columns behind the editor's back. The last part expects XYZ-0000 and B1 to survive
    // an edit, so a save that wrote blanks over unshown columns would be caught.
    exec(QString("UPDATE TBL_VEICULO SET PLACAANTIGA = 'XYZ-0000', NUM_BLOCO = 'B1' WHERE CODIGO = %1")
             .arg(first));
    delete f;

    // another vehicle with the same plate: the warning, then it saves
    prompter.expect("Veículo já cadastrado!");
    f = open(true);
    f->edPlaca->setFocus();
    QTest::keyClicks(f->edPlaca, "ABC1D23");
    f->edFabricante->setFocus();
    // The warning sends the focus back to the plate, but leaving it a second time with the same
    // text goes through: one warning is queued, and the owner box takes the focus next.
    EXPECT_TRUE(f->edPlaca->hasFocus());
    f->lkCliente->edLookup->setFocus();
    QTest::keyClicks(f->lkCliente->edLookup, "MAR");
    f->edFabricante->setFocus();
    QTest::keyClicks(f->edFabricante, "fiat");
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    // A count of 2 shows that the duplicate plate was stored and not refused.
    EXPECT_EQ(scalar("select count(*) from TBL_VEICULO where PLACA = 'ABC-1D23'").toInt(), 2);
    delete f;

    // an edit keeps the columns the window does not show; leaving the plate now warns of the other one
    prompter.expect("Veículo já cadastrado!");
    f = open(false, first);
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    // Moving to this field is what leaves the plate and raises the queued warning, since two rows
    // now hold ABC-1D23.
    f->edCor->setFocus();
    QTest::keyClicks(f->edCor, "azul");
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(
        rows(QString("select COR, PLACAANTIGA, NUM_BLOCO from TBL_VEICULO where CODIGO = %1").arg(first)),
        QStringList{"AZUL|XYZ-0000|B1"});
}

TEST_F(CadVeiculoTest, OwnerQuickIncludeReturnsTheNewContactAndCancelEmptiesTheBox) {
    Tipo_Contato.clear();
    TFCadVeiculo* f = open(true);
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* c = qobject_cast<TFCadCliente*>(w);
        // A failed ASSERT returns from this lambda alone; the test body carries on after the
        // click.
        ASSERT_NE(c, nullptr);
        // Qt gives keyboard focus to widgets of the active window, so the dialog is activated
        // first; the field checks and lookups that run on leaving a box depend on real focus
        // changes.
        QApplication::setActiveWindow(c);
        EXPECT_TRUE(c->Inclusao);
        QTest::keyClicks(c->edNome, "JOSE DONO");
        c->edFantasia->setFocus();
        QTest::keyClicks(c->edFantasia, "JOSE");
        c->lkCategoria->edLookup->setFocus();
        QTest::keyClicks(c->lkCategoria->edLookup, "CLI");
        c->edContato->setFocus();
        // Without a point, QTest clicks the centre of the widget, which in a wide check box can
        // miss both the indicator and its text. Six pixels from the left at half height lands on
        // the indicator.
        QTest::mouseClick(c->cbTipos.at(0), Qt::LeftButton, {}, QPoint(6, c->cbTipos.at(0)->height() / 2));
        QTest::keyClick(c, Qt::Key_S, Qt::ControlModifier);
        // Escape closes the contact editor after its save, which lets the click on sbNovo return
        // to the test.
        QTest::keyClick(c, Qt::Key_Escape);
    });
    QTest::mouseClick(f->lkCliente->sbNovo, Qt::LeftButton);
    // The new contact has code 2 because the generator stood at 1. The code must reach the
    // vehicle's column and the name must reach the box without the user searching for it.
    EXPECT_EQ(f->qryTabela.FieldByName("CHCLIENTE").AsInteger(), 2);
    EXPECT_EQ(f->lkCliente->edLookup->text(), QString("JOSE DONO"));
    EXPECT_EQ(f->focusWidget(), f->edFabricante);
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier); // cancel the new vehicle
    EXPECT_EQ(f->lkCliente->edLookup->text(), QString());
    EXPECT_EQ(scalar("select count(*) from TBL_VEICULO").toInt(), 0);
}

TEST_F(CadVeiculoTest, ListShowsVehiclesWithTheirOwnersAndStandsOnTheSavedOne) {
    FormRegistry::add<TFLtVeiculo>();
    setRights(3, "X", "X", "X", "X");
    exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'AAA-1111', 1)");
    exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (2, 'BBB-2222', 1)");
    // Codes 1 and 2 are taken by the rows above, so the vehicle included below gets 3.
    exec("SET GENERATOR COD_VEICULO TO 2");
    showMainWindow();
    auto* f = createForm<TFLtVeiculo>(nullptr);
    ASSERT_EQ(Abre_Form(f, 1), f);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->windowTitle(), QString("Listagem de Veículos"));
    EXPECT_EQ(f->Filtro_Fixo, QString("(V.CHCLIENTE = C.CODIGO)"));
    EXPECT_EQ(f->qryPrincipal.FieldByName("PLACA").AsString(), QString("BBB-2222")); // newest first
    EXPECT_EQ(f->qryPrincipal.FieldByName("NOME").AsString(), QString("MARIA SOUZA"));

    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* v = qobject_cast<TFCadVeiculo*>(w);
        ASSERT_NE(v, nullptr);
        QApplication::setActiveWindow(v);
        EXPECT_TRUE(v->PanelBtn1->isVisible()); // the list's rows are walked
        QTest::keyClicks(v->edPlaca, "ccc3333");
        v->lkCliente->edLookup->setFocus();
        QTest::keyClicks(v->lkCliente->edLookup, "MAR");
        // The owner box is left before saving, so that the typed MAR can be resolved to a contact
        // first.
        v->edFabricante->setFocus();
        QTest::keyClick(v, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(v, Qt::Key_Escape);
    });
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    // No Locate is done here: the list itself must have read the new row and moved to it from
    // BBB-2222, where it stood before.
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 3);
    EXPECT_EQ(f->qryPrincipal.FieldByName("PLACA").AsString(), QString("CCC-3333"));
}

TEST_F(CadVeiculoTest, AVehicleAnOrderRefersToIsNotDeleted) {
    const QString vinculado = "Não é possível excluir este registro pois ele está vinculado a outros "
                              "lançamentos no Banco de Dados.";
    FormRegistry::add<TFLtVeiculo>();
    setRights(3, "X", "X", "X", "X");
    exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'AAA-1111', 1)");
    // This order points at vehicle 1 through CHVEICULO, and that reference is what makes both
    // deletions below fail.
    exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA) VALUES (1, 1, 1, 1, "
         "'N', 'N')");
    // Reads the table afresh at each call, so the comparison with before sees the database and not
    // a form's own copy of the rows.
    const auto vehicles = [this] { return rows("select CODIGO, PLACA, CHCLIENTE from TBL_VEICULO"); };
    const QStringList before = vehicles();

    // from the list
    showMainWindow();
    auto* l = createForm<TFLtVeiculo>(nullptr);
    ASSERT_EQ(Abre_Form(l, 1), l);
    QCoreApplication::processEvents();
    ASSERT_TRUE(l->qryPrincipal.Locate("CODIGO", 1));
    // Two messages in this order: the question is answered yes, so the deletion is really
    // attempted, and then the refusal appears.
    prompter.expect("Tem certeza que deseja excluir?", "Sim").expect(vinculado);
    QTest::keyClick(l->Grid1, Qt::Key_Delete);
    EXPECT_EQ(vehicles(), before);
    EXPECT_EQ(l->qryPrincipal.RecordCount(), 1);
    EXPECT_EQ(l->qryPrincipal.FieldByName("PLACA").AsString(), QString("AAA-1111"));
    delete l;

    // from the editor: the vehicle and its owner stay on screen
    TFCadVeiculo* f = open(false, 1);
    // The editor words its question differently from the list but must end in the same refusal.
    prompter.expect("Confirma a exclusão?", "Sim").expect(vinculado);
    QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(vehicles(), before);
    EXPECT_EQ(f->qryTabela.FieldByName("PLACA").AsString(), QString("AAA-1111"));
    EXPECT_EQ(f->lkCliente->edLookup->text(), QString("MARIA SOUZA"));
}
