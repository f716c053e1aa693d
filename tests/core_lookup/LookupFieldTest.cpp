/*
 * Exercises the brand lookup inside a vehicle editor: searching by key, by button and by leaving
 * the field, picking from a list, adding or editing a brand, and clearing. Each test queues one
 * handler per modal window, in the order the windows open, and only then opens the editor. The
 * pick list or brand editor opens from inside the first handler, so the lines after the triggering
 * key or focus change see the finished choice. Most tests end by reading what was saved in the
 * database.
 */
#include "CoreFixture.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FiltroU.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LookupWindows.h"
#include "ModalScript.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QLabel>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Gives each test two tables, four brands with codes 1 to 4, no vehicles, and the two editors
// registered under their screen numbers.
class LookupFieldTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        db::Database& c = Modulo->Conect;
        // Brands come first because the vehicle table refers to them by foreign key.
        c.ExecuteImmediate(
            "CREATE TABLE TESTE_MARCA (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30))");
        c.ExecuteImmediate(
            "CREATE TABLE TESTE_VEICULO (CODIGO INTEGER NOT NULL PRIMARY KEY, PLACA VARCHAR(8), "
            "CHMARCA INTEGER REFERENCES TESTE_MARCA (CODIGO))");
        c.ExecuteImmediate("CREATE GENERATOR GEN_COD_TESTE_MARCA");
        c.ExecuteImmediate("CREATE GENERATOR GEN_COD_TESTE_VEICULO");
        // Codes 1 to 4 are inserted by hand below, so the generator is moved clear of them; the
        // first brand added through the editor gets 11.
        c.ExecuteImmediate("SET GENERATOR GEN_COD_TESTE_MARCA TO 10");
        exec("INSERT INTO TESTE_MARCA VALUES (1, 'BOSCH')");
        exec("INSERT INTO TESTE_MARCA VALUES (2, 'COFAP')");
        exec("INSERT INTO TESTE_MARCA VALUES (3, 'MONROE')");
        exec("INSERT INTO TESTE_MARCA VALUES (4, 'NAKATA')");
        for (int screen : {910, 911})
            setRights(screen, "X", "X", "X", "X");
        FormRegistry::add<TFCadMarcaTeste>(910);
        FormRegistry::add<TFCadVeiculoTeste>(911);
        // This is a global, so it is set for each test instead of being left as an earlier one had
        // it.
        Pesquisa_Campo_Vazio = false;
    }
    void TearDown() override {
        // The tests do not delete the forms they create; those still alive go here, before the
        // base tears down.
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        CoreTest::TearDown();
    }
    // Opens the vehicle editor on a new record and runs `work` inside it; the editor is closed with
    // Ctrl+F (which saves).
    void inNewVehicle(ModalScript& modal, const std::function<void(TFCadVeiculoTeste*)>& work) {
        // This only queues the handler, which runs when the editor opens, after this method has
        // returned. That is why work is captured by value. A failed ASSERT inside leaves the
        // lambda, not the test.
        modal.then([work](QDialog* w) {
            auto* f = qobject_cast<TFCadVeiculoTeste*>(w);
            ASSERT_NE(f, nullptr);
            QApplication::setActiveWindow(f);
            // The editor turns the plate into capitals, so later checks look for ABC1234.
            QTest::keyClicks(f->edPlaca, "abc1234");
            work(f);
            QTest::keyClick(f, Qt::Key_F, Qt::ControlModifier);
        });
    }
    // Queue every handler before calling this: the windows open and close during Abre_Form, and
    // callers read the saved row right after it.
    void openNewVehicle() {
        auto* f = createForm<TFCadVeiculoTeste>(nullptr);
        f->Inclusao = true;
        Abre_Form(f, 2);
    }
    // There is no WHERE, so it suits only tests that leave a single vehicle in the table.
    int savedBrand() { return scalar("SELECT CHMARCA FROM TESTE_VEICULO").toInt(); }
};

// "NAK" alone would find NAKATA. F3 ignores it and lists all four brands, so ending on MONROE
// shows that the choice counts and not the typed text.
TEST_F(LookupFieldTest, F3ListsEveryRowAndTheChoiceIsKept) {
    ModalScript modal;
    inNewVehicle(modal, [](TFCadVeiculoTeste* f) {
        f->lkMarca->edLookup->setFocus();
        QTest::keyClicks(f->lkMarca->edLookup, "NAK");
        // The pick list opens and closes within this key press, so the next two lines already see
        // its result.
        QTest::keyClick(f->lkMarca->edLookup, Qt::Key_F3); // the field is cleared and every row listed
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString("MONROE"));
        EXPECT_EQ(f->qryTabela.FieldByName("CHMARCA").AsInteger(), 3);
    });
    modal.then([](QDialog* w) {
        auto* p = qobject_cast<TFFiltro*>(w);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->qryFiltro.RecordCount(), 4);
        // Typing in the grid moves to the row whose code is 3, and Return accepts it.
        QTest::keyClicks(p->DBGrid1, "3"); // first column: the code
        QTest::keyClick(p->DBGrid1, Qt::Key_Return);
    });
    openNewVehicle();
    EXPECT_EQ(savedBrand(), 3);
}

// "BOS" fits only BOSCH, so its key 1 is taken without a window. "*A*" fits COFAP and NAKATA, so
// the list opens, and its last row gives key 4.
TEST_F(LookupFieldTest, LeavingATypedPrefixTakesTheOnlyMatchSilentlyAndWildcardsOfferTheList) {
    ModalScript modal;
    inNewVehicle(modal, [](TFCadVeiculoTeste* f) {
        f->lkMarca->edLookup->setFocus();
        QTest::keyClicks(f->lkMarca->edLookup, "BOS");
        f->edPlaca->setFocus(); // leaving the field searches it; one match, no notice
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString("BOSCH"));
        EXPECT_EQ(f->qryTabela.FieldByName("CHMARCA").AsInteger(), 1);

        f->lkMarca->edLookup->setFocus();
        // The field still holds BOSCH from the first search, and new keys would be added to that
        // text.
        f->lkMarca->edLookup->clear();
        QTest::keyClicks(f->lkMarca->edLookup, "*A*");
        // This focus change opens the pick list and returns once it has been answered.
        f->edPlaca->setFocus();
        EXPECT_EQ(f->qryTabela.FieldByName("CHMARCA").AsInteger(), 4);
    });
    modal.then([](QDialog* w) {
        auto* p = qobject_cast<TFFiltro*>(w);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->qryFiltro.RecordCount(), 2); // COFAP and NAKATA
        p->qryFiltro.Last();
        p->spOk->click();
    });
    openNewVehicle();
    EXPECT_EQ(savedBrand(), 4);
}

// Three searches run in one editor: TRW is missing and gets added, XYZ is missing and is declined,
// and COF finds COFAP.
TEST_F(LookupFieldTest, NothingFoundAsksToAddANewRecord) {
    ModalScript modal;
    // Each failed search shows two prompts, first the notice and then the question. The two
    // searches that fail therefore use up four answers, in this order.
    prompter.expect("Nenhum registro localizado!!!")
        .expect("Marca não encontrado(a)! Para incluir um(a) novo(a) Marca clique em sim !!!", "Sim")
        .expect("Nenhum registro localizado!!!")
        .expect("Marca não encontrado(a)!", "Não");
    inNewVehicle(modal, [](TFCadVeiculoTeste* f) {
        f->lkMarca->edLookup->setFocus();
        QTest::keyClicks(f->lkMarca->edLookup, "TRW");
        f->edPlaca->setFocus();
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString("TRW VARGA"));
        // The generator stood at 10, so the brand just added has code 11, and the lookup takes
        // over both its code and its name.
        EXPECT_EQ(f->qryTabela.FieldByName("CHMARCA").AsInteger(), 11);

        QApplication::setActiveWindow(f); // back from the brand editor
        f->lkMarca->edLookup->setFocus();
        f->lkMarca->edLookup->clear();
        QTest::keyClicks(f->lkMarca->edLookup, "XYZ");
        f->edPlaca->setFocus(); // "Não": text and key cleared
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString());
        EXPECT_TRUE(f->qryTabela.FieldByName("CHMARCA").IsNull());
        // The focus was sent to the plate, yet after "Não" it is back on the lookup.
        EXPECT_TRUE(f->lkMarca->edLookup->hasFocus());
        f->lkMarca->edLookup->setFocus();
        QTest::keyClicks(f->lkMarca->edLookup, "COF");
        f->edPlaca->setFocus();
    });
    modal.then([](QDialog* w) {
        auto* m = qobject_cast<TFCadMarcaTeste*>(w);
        ASSERT_NE(m, nullptr);
        QApplication::setActiveWindow(m);
        // Answering "Sim" opens the brand editor already on a new record.
        EXPECT_TRUE(m->Inclusao);
        EXPECT_FALSE(m->PanelBtn1->isVisible());
        QTest::keyClicks(m->edNome, "trw varga");
        QTest::keyClick(m, Qt::Key_F, Qt::ControlModifier);
    });
    openNewVehicle();
    // The vehicle keeps the last search, COFAP, while the brand added on the way stays in its own
    // table.
    EXPECT_EQ(savedBrand(), 2);
    EXPECT_EQ(scalar("SELECT NOME FROM TESTE_MARCA WHERE CODIGO = 11").toString(), QString("TRW VARGA"));
}

// The vehicle starts with brand 2. F2 renames that brand in its own editor, then the clear button
// removes it from the vehicle, and both changes must be saved.
TEST_F(LookupFieldTest, F2EditsTheCurrentRecordAndClearEmptiesTextAndKey) {
    exec("INSERT INTO TESTE_VEICULO VALUES (1, 'XYZ9876', 2)");
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFCadVeiculoTeste*>(w);
        QApplication::setActiveWindow(f);
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString("COFAP"));
        f->lkMarca->edLookup->setFocus();
        QTest::keyClick(f->lkMarca->edLookup, Qt::Key_F2);
        // The new name is shown without another search, and the key stays 2 because only the name
        // changed.
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString("COFAP SA"));
        EXPECT_EQ(f->qryTabela.FieldByName("CHMARCA").AsInteger(), 2);
        f->lkMarca->sbLimpa->click();
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString());
        EXPECT_TRUE(f->qryTabela.FieldByName("CHMARCA").IsNull());
        QTest::keyClick(f, Qt::Key_F, Qt::ControlModifier);
    });
    modal.then([](QDialog* w) {
        auto* m = qobject_cast<TFCadMarcaTeste*>(w);
        ASSERT_NE(m, nullptr);
        QApplication::setActiveWindow(m);
        EXPECT_FALSE(m->Inclusao);
        // F2 opens the brand the vehicle points to, for editing and not as a new record.
        EXPECT_EQ(m->qryTabela.FieldByName("CODIGO").AsInteger(), 2);
        m->edNome->setFocus();
        // Selecting the old name makes the typing replace it.
        m->edNome->selectAll();
        QTest::keyClicks(m->edNome, "cofap sa");
        QTest::keyClick(m, Qt::Key_F, Qt::ControlModifier);
    });
    auto* f = createForm<TFCadVeiculoTeste>(nullptr);
    // Opens the existing vehicle 1; tests for a new record set Inclusao instead.
    f->Cod_Registro = 1;
    Abre_Form(f, 2);
    // Clearing stores a null brand and not 0, and it does not undo the rename checked next.
    EXPECT_TRUE(scalar("SELECT CHMARCA FROM TESTE_VEICULO WHERE CODIGO = 1").isNull());
    EXPECT_EQ(scalar("SELECT NOME FROM TESTE_MARCA WHERE CODIGO = 2").toString(), QString("COFAP SA"));
}

// Closing the list without a choice leads to the same "not found" question as a failed search.
// After "Não" the former brand 2 is gone from the vehicle as well.
TEST_F(LookupFieldTest, ClosingThePickListWithItsCloseButtonIsACancel) {
    exec("INSERT INTO TESTE_VEICULO VALUES (1, 'XYZ9876', 2)");
    ModalScript modal;
    prompter.expect("Marca não encontrado(a)!", "Não");
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFCadVeiculoTeste*>(w);
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f);
        f->lkMarca->edLookup->setFocus();
        QTest::keyClick(f->lkMarca->edLookup, Qt::Key_F3);
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString());
        EXPECT_TRUE(f->qryTabela.FieldByName("CHMARCA").IsNull());
        // A cancelled list leaves "0" in this global result.
        EXPECT_EQ(Resultado_Pesquisa.toString(), QString("0"));
        QTest::keyClick(f, Qt::Key_F, Qt::ControlModifier);
    });
    modal.then([](QDialog* w) {
        auto* p = qobject_cast<TFFiltro*>(w);
        ASSERT_NE(p, nullptr);
        p->close(); // the window's own close button
    });
    auto* f = createForm<TFCadVeiculoTeste>(nullptr);
    f->Cod_Registro = 1;
    Abre_Form(f, 2);
    EXPECT_TRUE(scalar("SELECT CHMARCA FROM TESTE_VEICULO WHERE CODIGO = 1").isNull());
}

// Clicking the button while text waits in the field could start a search twice, once by the button
// and once on leaving. Only one pick list is queued, so a second would stand out.
TEST_F(LookupFieldTest, OneClickOnTheSearchButtonOpensThePickListOnce) {
    ModalScript modal;
    inNewVehicle(modal, [](TFCadVeiculoTeste* f) {
        f->lkMarca->edLookup->setFocus();
        QTest::keyClicks(f->lkMarca->edLookup, "*O*");
        // "*O*" fits every brand but NAKATA, and the last of those three rows is MONROE, code 3.
        QTest::mouseClick(f->lkMarca->sbPesquisa, Qt::LeftButton);
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString("MONROE"));
        f->edPlaca->setFocus(); // leaving the field after the choice searches nothing more
    });
    modal.then([](QDialog* w) {
        auto* p = qobject_cast<TFFiltro*>(w);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->qryFiltro.RecordCount(), 3); // BOSCH, COFAP, MONROE
        p->qryFiltro.Last();
        p->spOk->click();
    });
    openNewVehicle(); // a second pick list would be an unexpected modal window
    EXPECT_EQ(savedBrand(), 3);
}

TEST_F(LookupFieldTest, ADatabaseErrorInTheSearchIsShownAndTheEditorKeepsItsRecord) {
    // The three ways a search can start: F3, the search button, and leaving a field that holds
    // text. Each must handle the error alike.
    const std::function<void(TFCadVeiculoTeste*)> ways[] = {
        [](TFCadVeiculoTeste* f) { QTest::keyClick(f->lkMarca->edLookup, Qt::Key_F3); },
        [](TFCadVeiculoTeste* f) { QTest::mouseClick(f->lkMarca->sbPesquisa, Qt::LeftButton); },
        [](TFCadVeiculoTeste* f) {
            QTest::keyClicks(f->lkMarca->edLookup, "BOS");
            f->edPlaca->setFocus(); // leaving the field searches it
        },
    };
    int way = 0;
    for (const auto& search : ways) {
        // The label shows 0, 1 or 2, the index of the way being tried.
        SCOPED_TRACE(way++);
        ModalScript modal;
        prompter.expect("NOME_ERRADO");
        // Capturing search by reference is fine here, since openNewVehicle() runs the handler
        // within the same pass of the loop.
        inNewVehicle(modal, [&search, this](TFCadVeiculoTeste* f) {
            // TESTE_MARCA has no column NOME_ERRADO, so the database rejects the statement and its
            // message names that column. The text is set on this editor's own lookup, so each pass
            // sets it anew.
            f->lkMarca->SqlPesquisa =
                "Select M.CODIGO AS Codigo, M.NOME_ERRADO AS Marca\rFROM TESTE_MARCA M\r"
                "WHERE M.NOME LIKE %1";
            f->lkMarca->edLookup->setFocus();
            search(f);
            EXPECT_EQ(prompter.titles.last(), "Erro");
            EXPECT_TRUE(f->isVisible());
            // The failed search must not end the insert: the typed plate is still there and the
            // brand stays null.
            EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
            EXPECT_EQ(f->edPlaca->text(), QString("ABC1234"));
            EXPECT_TRUE(f->qryTabela.FieldByName("CHMARCA").IsNull());
            // With the text gone, the Ctrl+F that follows has nothing to search for; only one
            // error prompt is expected in each pass.
            f->lkMarca->edLookup->clear();
        });
        openNewVehicle();
        // The vehicle can still be saved after the error, without a brand.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM TESTE_VEICULO WHERE PLACA = 'ABC1234'").toInt(), 1);
        // Empties the table so that the next pass counts one row again.
        exec("DELETE FROM TESTE_VEICULO");
    }
}

// The row inserted by hand has brand 4, so the COFAP and MONROE shown later can come only from the
// defaults, 2 and then 3. Its code 50 stays clear of the generated ones.
TEST_F(LookupFieldTest, ANewRecordShowsTheDescriptionOfItsDefaultKey) {
    exec("INSERT INTO TESTE_VEICULO VALUES (50, 'XYZ9876', 4)");
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFCadVeiculoPadraoTeste*>(w);
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f);
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString("COFAP")); // opened as a new record
        QTest::keyClicks(f->edPlaca, "abc1234");
        // Ctrl+S saves and leaves the editor open, which lets Ctrl+N start a second record in the
        // same window.
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);

        // The default has to change before Ctrl+N, because the new record takes its brand at that
        // moment.
        f->marcaPadrao = 3;
        QTest::keyClick(f, Qt::Key_N, Qt::ControlModifier); // Novo
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString("MONROE"));
        QTest::keyClicks(f->edPlaca, "def5678");
        QTest::keyClick(f, Qt::Key_F, Qt::ControlModifier);
    });
    auto* f = createForm<TFCadVeiculoPadraoTeste>(nullptr);
    f->Inclusao = true;
    Abre_Form(f, 2);
    // Sorting by plate fixes the order: the two new vehicles first, then the one inserted by hand.
    EXPECT_EQ(rows("SELECT PLACA, CHMARCA FROM TESTE_VEICULO ORDER BY PLACA"),
              (QStringList{"ABC1234|2", "DEF5678|3", "XYZ9876|4"}));
}

// In this editor the lookup is the first field and also a required one. Focus must reach its inner
// edit box when editing starts, when a record is added and when a save is refused.
TEST_F(LookupFieldTest, TheLookupTakesTheFirstFocusAndTheRequiredFieldFocus) {
    exec("INSERT INTO TESTE_VEICULO VALUES (1, 'XYZ9876', 4)");
    ModalScript modal;
    prompter.expect("O campo \"Marca\" é de preenchimento obrigatório!");
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFCadMarcaPrimeiroTeste*>(w);
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f);
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString("NAKATA"));
        // Moves the focus away first, so that finding it on the lookup after Ctrl+E proves
        // something.
        f->edPlaca->setFocus();
        QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier); // Editar
        EXPECT_EQ(f->focusWidget(), f->lkMarca->edLookup);
        // Ctrl+Z cancels the edit, so Ctrl+N starts from a record that is not being changed.
        QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);

        QTest::keyClick(f, Qt::Key_N, Qt::ControlModifier); // Novo
        EXPECT_EQ(f->focusWidget(), f->lkMarca->edLookup);
        EXPECT_EQ(f->lkMarca->edLookup->text(), QString());
        QTest::keyClicks(f->edPlaca, "abc1234");
        // The brand is empty, so this save brings the prompt, returns the focus to the lookup and
        // leaves the record in insert state.
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(f->focusWidget(), f->lkMarca->edLookup);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
        // Drops the incomplete record first; otherwise Ctrl+F, which saves, would meet the empty
        // required field again.
        QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(f, Qt::Key_F, Qt::ControlModifier);
    });
    auto* f = createForm<TFCadMarcaPrimeiroTeste>(nullptr);
    f->Cod_Registro = 1;
    Abre_Form(f, 2);
    // Only the vehicle inserted by hand remains, so the refused record never reached the table.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TESTE_VEICULO").toInt(), 1);
}

TEST_F(LookupFieldTest, TheHintFitsItsTextAndAClickOnTheSearchButtonUnderItOpensThePickList) {
    ModalScript modal;
    inNewVehicle(modal, [](TFCadVeiculoTeste* f) {
        TLookupField* lk = f->lkMarca;
        lk->edLookup->setFocus();
        // Lets pending layout and show events run, so the sizes and positions measured below are
        // final.
        QApplication::processEvents();
        ASSERT_TRUE(lk->lbDica->isVisible());
        EXPECT_GE(lk->lbDica->width(), lk->lbDica->fontMetrics().horizontalAdvance(lk->lbDica->text()));
        // The hint and the buttons are mapped to the editor's coordinates, because their own
        // positions are relative to their parents and could not be compared.
        const QRect hint(lk->lbDica->mapTo(f, QPoint(0, 0)), lk->lbDica->size());
        for (QToolButton* b : {lk->sbLimpa, lk->sbPesquisa, lk->sbNovo})
            EXPECT_FALSE(QRect(b->mapTo(f, QPoint(0, 0)), b->size()).intersects(hint))
                << b->objectName().toStdString();
        // The click lands on whatever stands where the button is drawn.
        const QPoint where = lk->sbPesquisa->mapTo(f, lk->sbPesquisa->rect().center());
        // childAt() gives the visible child on top at that point, so a hint lying over the button
        // would be returned in its place.
        QWidget* hit = f->childAt(where);
        ASSERT_EQ(hit, lk->sbPesquisa);
        // The point is turned back into the coordinates of the widget that was hit, as mouseClick
        // expects.
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(f, where));
        EXPECT_EQ(lk->edLookup->text(), QString("COFAP"));
        f->edPlaca->setFocus();
    });
    modal.then([](QDialog* w) {
        auto* p = qobject_cast<TFFiltro*>(w);
        ASSERT_NE(p, nullptr);
        // First and then Next lands on the second row, COFAP, whose code 2 is what gets saved.
        p->qryFiltro.First();
        p->qryFiltro.Next();
        p->spOk->click();
    });
    openNewVehicle();
    EXPECT_EQ(savedBrand(), 2);
}
