/*
 * Works the service order editor as a user would, with keys, clicks and lookups, and checks three
 * things: the fields in memory, the messages shown and the rows stored. The fixture opens the
 * editor on a new or an existing order, typeAndLeave() fills a lookup and save() stores the
 * record. An expected message is queued in the prompter before the action that raises it. Direct
 * SQL plays the part of other workstations, so several tests depend on writing to the table after
 * the editor has read its row and before it saves.
 */
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ModalScript.h"
#include "OSFixture.h"
#include "TestTexts.h"
#include "WindowFit.h"
#include "WindowInput.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Customer 2 carries the informative message, which lets the order go on; customer 3 carries the
// blocking one, which drops a new order.
const QString kInformativa =
    "Atenção! Cliente possui mensagem \"INFORMATIVA\".\nDescrição da Mensagem:\n\n\"PAGA EM DINHEIRO\"";
const QString kBloqueio = "Atenção! Cliente possui mensagem de \"BLOQUEIO\".\nCadastramento Cancelado!\n"
                          "Descrição da Mensagem:\n\n\"DEVE 3 ORDENS\"";

} // namespace

// Walks one new order from its defaults to its first accepted save. Each refused save names the
// first missing field, in the order customer, plate, condition, mechanic, and the test fills just
// that field before it tries again.
TEST_F(OSTest, NewOrderTakesItsDefaultsAndIsCheckedInOrderOnItsFirstSaveOnly) {
    // Makes the mechanic a required field. It is configured before the editor opens, as is the tax
    // rate, which is written with a decimal comma and ends up as 5.5 in the field and 5.50 in the
    // table.
    config("OBRIG_OS_MEC", "S");
    config("PORC_ISS", "5,5");
    TFCadOS* f = open(true);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(f->windowTitle(), QString("Cadastro de OS"));
    // Literal dates and times, which hold only while the fixture keeps the program's clock at
    // 20/05/2024 09:30.
    EXPECT_EQ(column(f, "DATAIN").toDate(), QDate(2024, 5, 20));
    EXPECT_EQ(column(f, "DT_FATURAMENTO").toDate(), QDate(2024, 5, 20));
    EXPECT_EQ(column(f, "HORAIN").toTime(), QTime(9, 30));
    for (const char* name : {"PAG", "CANCELADA", "CORTESIA"})
        EXPECT_EQ(column(f, name).toString(), QString("N")) << name;
    for (const char* name : {"TIPO_DESC", "TIPO_SAIDA"})
        EXPECT_EQ(column(f, name).toString(), QString("V")) << name;
    EXPECT_EQ(column(f, "AGRUPA_SERV_MEC").toString(), QString("S"));
    EXPECT_EQ(f->qryTabela.FieldByName("PERC_ISS").AsMoney(), *db::Money::fromStoredText("5.5"));
    EXPECT_EQ(column(f, "CHUSUARIO").toInt(), 1);
    EXPECT_FALSE(column(f, "CHVENDEDOR").isValid());
    EXPECT_TRUE(f->edPlaca->edLookup->hasFocus());
    EXPECT_FALSE(f->edCondPag->sbNovo->isEnabled()); // the condition editor is not in this program yet
    EXPECT_TRUE(f->edCondPag->sbPesquisa->isEnabled());

    // the required fields, in field order; a courtesy order still needs a condition
    prompter.expect(requiredMessage("Cliente"));
    save(f);
    EXPECT_TRUE(f->edCliente->edLookup->hasFocus());
    // Leaving the lookup is what resolves the typed text, so focus moves to the KM field. The
    // chosen customer also brings the phone, the price type and the 10 percent service discount.
    typeAndLeave(f->edCliente, "MAR", f->edKM);
    EXPECT_EQ(column(f, "CHCLIENTE").toInt(), 1);
    EXPECT_EQ(f->edFone1->text(), QString("111 /  / "));
    EXPECT_EQ(f->Tipo_Preco, QString("A"));
    EXPECT_EQ(f->Perc_Desc_Servico, db::Money::fromInt(10));
    prompter.expect(requiredMessage("Placa"));
    save(f);
    // "ABC" left in the plate takes its one match at once, without the notice
    typeAndLeave(f->edPlaca, "abc", f->edKM);
    EXPECT_EQ(column(f, "CHVEICULO").toInt(), 1);
    EXPECT_EQ(f->edFabricante->text(), QString("FIAT"));
    EXPECT_EQ(f->edModelo->text(), QString("UNO"));
    EXPECT_FALSE(f->edPlaca->edLookup->isEnabled()); // a chosen vehicle of a new order is not typed over
    // Clicks near the left edge, where the tick box is drawn, and not in the middle of the
    // control.
    QTest::mouseClick(f->cbcortesia, Qt::LeftButton, {}, QPoint(6, f->cbcortesia->height() / 2));
    EXPECT_EQ(column(f, "CORTESIA").toString(), QString("S"));
    prompter.expect(requiredMessage("Cond. de Pag."));
    save(f);
    typeAndLeave(f->edCondPag, "30 DIAS", f->edKM);
    EXPECT_EQ(column(f, "CHCONDPAG").toInt(), 2);
    prompter.expect("Campo \"Mecânico\" de preenchimento obrigatório!");
    save(f);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_FALSE(column(f, "CODIGO").isValid()); // no number taken by a refused save
    EXPECT_TRUE(f->edMecanico->edLookup->hasFocus());
    typeAndLeave(f->edMecanico, "CARL", f->edKM);
    save(f);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    // Condition 2 was picked, but the row holds 10: saving this courtesy order replaces the chosen
    // condition. The order in another test below, which is no courtesy, keeps the condition it was
    // given.
    EXPECT_EQ(rows("select CODIGO, CHCLIENTE, CHVEICULO, CHMECANICO, CHCONDPAG, CORTESIA, PAG, CANCELADA, "
                   "CHUSUARIO, CAST(PERC_ISS AS VARCHAR(20)) from TBL_OS"),
              QStringList{"1|1|1|4|10|S|N|N|1|5.50"});
    EXPECT_FALSE(scalar("select DT_CADASTRO from TBL_OS").isNull());
    EXPECT_EQ(f->edCodigo->text(), QString("1"));
    EXPECT_EQ(f->edLogin->text(), scalar("select NOME from TBL_USUARIO where CODIGO = 1").toString());

    // a saved order is not checked for its employee again
    QTest::mouseClick(f->edMecanico->sbLimpa, Qt::LeftButton);
    save(f);
    EXPECT_EQ(rows("select CHMECANICO from TBL_OS"), QStringList{""});
}

// A customer can reach a new order by its own lookup or through the vehicle's plate, and both ways
// must show the message. An order already saved shows none, even for a blocked customer.
TEST_F(OSTest, CustomerMessageIsShownOnceForANewOrderAndABlockedCustomerCancelsIt) {
    // taken by the search
    prompter.expect(kInformativa);
    TFCadOS* f = open(true);
    typeAndLeave(f->edCliente, "JOAO", f->edKM);
    EXPECT_EQ(column(f, "CHCLIENTE").toInt(), 2);
    // Nothing left pending proves that the message did appear.
    EXPECT_EQ(prompter.pending(), 0);
    delete f;

    // brought by the vehicle
    prompter.expect(kInformativa);
    f = open(true);
    // Only the plate is typed; the vehicle fills in its customer, and that sets off the message.
    typeAndLeave(f->edPlaca, "INF", f->edKM);
    EXPECT_EQ(column(f, "CHCLIENTE").toInt(), 2);
    EXPECT_EQ(f->edCliente->edLookup->text(), QString("JOAO INFORMADO"));
    delete f;

    // a blocked customer abandons the new order
    prompter.expect(kBloqueio);
    f = open(true);
    typeAndLeave(f->edPlaca, "BLQ", f->edKM);
    // The insert is abandoned altogether: the dataset is empty, the lookups are blank and no row
    // was written.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_TRUE(f->qryTabela.IsEmpty());
    EXPECT_EQ(f->edCliente->edLookup->text(), QString());
    EXPECT_EQ(f->edFabricante->text(), QString());
    EXPECT_EQ(scalar("select count(*) from TBL_OS").toInt(), 0);
    delete f;

    // a saved order keeps its customer and shows nothing
    exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA) VALUES (7, 3, 3, 1, "
         "'N', "
         "'N')");
    // No message is queued for this opening, and the order can still be edited and saved.
    f = open(false, 7);
    EXPECT_EQ(f->edCliente->edLookup->text(), QString("PEDRO BLOQUEADO"));
    EXPECT_EQ(f->edPlaca->edLookup->text(), QString("BLQ-3333"));
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->edKM->setFocus();
    QTest::keyClicks(f->edKM, "100");
    save(f);
    EXPECT_EQ(rows("select CHCLIENTE, KM from TBL_OS"), QStringList{"3|100"});
}

// Two writers touch different columns of the same order, and the save must keep both sets of
// changes. Writing back the whole row as it was read would undo the payment and the movement link.
TEST_F(OSTest, SaveWritesOnlyItsOwnChangesAndKeepsTheFinalDiscountConsistent) {
    // The lines below add up to 60 + 40 = 100, so a discount of 10 by value must be stored with a
    // matching percentage: 10 / 100 = 10.00. VLTOTAL stays at 100, before the discount.
    order(1, "TIPO_DESC = 'V', VL_DESC = 10");
    exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 60)");
    exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 40)");
    TFCadOS* f = open(false, 1);
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), db::Money::fromInt(100));
    // the movement editor of another workstation links and settles the order meanwhile
    exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 77, PAG = 'S', DATAPAG = '2024-05-19' WHERE CODIGO = 1");
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->edKM->setFocus();
    QTest::keyClicks(f->edKM, "12345");
    save(f);
    // KM comes from this editor; PAG, DATAPAG and CHCOD_MOVIMENTO come from the other workstation.
    EXPECT_EQ(
        rows("select KM, PAG, CAST(DATAPAG AS VARCHAR(10)), CHCOD_MOVIMENTO, CAST(VL_DESC AS VARCHAR(20)), "
             "CAST(PERC_DESC AS VARCHAR(20)), CAST(VLTOTAL AS VARCHAR(20)) from TBL_OS"),
        QStringList{"12345|S|2024-05-19|77|10.00|10.00|100.00"});
    // the re-read shows what the others wrote, and the movement locks the condition
    EXPECT_EQ(column(f, "PAG").toString(), QString("S"));
    EXPECT_FALSE(f->edCondPag->isEnabled());
    EXPECT_FALSE(f->cbcortesia->isEnabled());
    EXPECT_FALSE(f->edDtFaturamento->isEnabled());
}

TEST_F(OSTest, ThePaidBoxDatesAReceiptTodayAndClearsItWhenUntickedInEdit) {
    order(1);
    // Not paid, but with a date already filled in, for the second half of the test.
    order(2, "PAG = 'N', DATAPAG = '2024-05-02'");
    TFCadOS* f = open(false, 1);
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    // The test sets the field and the bound box follows; the change of value is what fills in or
    // clears the date.
    f->qryTabela.FieldByName("PAG").setValue("S");
    EXPECT_TRUE(f->cbPag->isChecked());
    EXPECT_EQ(column(f, "DATAPAG").toDate(), QDate(2024, 5, 20));
    f->qryTabela.FieldByName("PAG").setValue("N");
    EXPECT_TRUE(column(f, "DATAPAG").isNull());
    save(f);
    EXPECT_EQ(rows("select PAG, DATAPAG from TBL_OS where CODIGO = 1"), QStringList{"N|"});
    delete f;

    // ticked with a date already there: the date stays
    f = open(false, 2);
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->qryTabela.FieldByName("PAG").setValue("S");
    save(f);
    // Read without a cast, the date comes back as day/month/year. The untouched 2 May, not the
    // current 20 May, shows that an existing date is kept.
    EXPECT_EQ(rows("select PAG, DATAPAG from TBL_OS where CODIGO = 2"), QStringList{"S|02/05/2024"});
}

// CHNF_2 links the order to its note. Once it is filled, both saving and deleting are refused,
// whether the link was there on opening or arrived later.
TEST_F(OSTest, OrderWithAnNFeRefusesSaveAndDeletion) {
    order(1, "CHNF_2 = 5");
    TFCadOS* f = open(false, 1);
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->edKM->setFocus();
    QTest::keyClicks(f->edKM, "9");
    prompter.expect("Edição não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    save(f);
    // A refused save leaves the edit open, so Ctrl+Z has to cancel it before the deletion with
    // Ctrl+D is tried.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    prompter.expect("Exclusão não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(rows("select CODIGO, KM from TBL_OS"), QStringList{"1|"});
    delete f;

    // a note written by another workstation after the order was read
    order(2);
    f = open(false, 2);
    // The editor's copy of the row still has no note, so the refusal can only come from looking at
    // the database again when saving.
    exec("UPDATE TBL_OS SET CHNF_2 = 6 WHERE CODIGO = 2");
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->edKM->setFocus();
    QTest::keyClicks(f->edKM, "9");
    prompter.expect("Edição não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    save(f);
    EXPECT_EQ(rows("select KM from TBL_OS where CODIGO = 2"), QStringList{""});
    prompter.expect("Exclusão não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier);
}

TEST_F(OSTest, GroupTypesDecideTotalsInstallmentsAndThePlateOfASavedOrder) {
    order(1);
    // The last column is used twice: for the plate when the saved order opens, and again after
    // another vehicle is chosen. For group U it is false both times, and only clearing the plate
    // in between opens the field for typing.
    const struct {
        const char* group;
        bool totals;
        bool installments;
        bool partiesEnabled;
        bool plateAfterNewVehicle;
    } cases[] = {
        {"A", true, true, true, true}, {"U", true, false, true, false}, {"F", false, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // The login comes before the editor is opened, so that the editor takes up the rights of
        // the group under test.
        loginAs(1, 1, c.group, "ADMINISTRADOR");
        TFCadOS* f = open(false, 1);
        EXPECT_EQ(f->pnTotais->isVisible(), c.totals);
        EXPECT_EQ(f->PageControl2->isTabVisible(f->PageControl2->indexOf(f->TabSheet2)), c.installments);
        EXPECT_EQ(f->edCliente->isEnabled(), c.partiesEnabled);
        EXPECT_EQ(f->edMecanico->isEnabled(), c.partiesEnabled);
        EXPECT_FALSE(f->cbPag->isEnabled());
        EXPECT_EQ(f->edPlaca->edLookup->isEnabled(), c.plateAfterNewVehicle); // the shown order's own mark
        // Group F cannot change the customer, mechanic or plate, so there is no vehicle to swap.
        if (c.partiesEnabled) {
            QTest::mouseClick(f->edPlaca->sbLimpa, Qt::LeftButton);
            EXPECT_TRUE(f->edPlaca->edLookup->isEnabled());
            typeAndLeave(f->edPlaca, "XYZ", f->edKM);
            EXPECT_EQ(column(f, "CHVEICULO").toInt(), 4);
            EXPECT_EQ(f->edPlaca->edLookup->isEnabled(), c.plateAfterNewVehicle);
            // Cancels the change of vehicle, so the next group starts from the same stored order.
            QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
        }
        delete f;
    }
}

TEST_F(OSTest, WindowsOfTheOrderSaveItFirstAndSeeTheTotalsTheDatabaseKeeps) {
    // a window that knows the editor only by name saves it through the document interface
    auto saveByName = [](TFCadOS* f) {
        bool saved = false;
        // Calls the method by name, so renaming it would still compile and fail only when run. The
        // expectation checks that the call was made; the method's own answer arrives in saved.
        EXPECT_TRUE(QMetaObject::invokeMethod(f, "Salva_Documento", Q_RETURN_ARG(bool, saved)));
        return saved;
    };
    TFCadOS* f = open(true);
    typeAndLeave(f->edPlaca, "ABC", f->edKM);
    prompter.expect(requiredMessage("Cond. de Pag."));
    EXPECT_FALSE(saveByName(f)); // a refused check stops the opening window
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    typeAndLeave(f->edCondPag, "A VISTA", f->edKM);
    EXPECT_TRUE(saveByName(f));
    EXPECT_EQ(rows("select CODIGO, CHVEICULO, CHCONDPAG from TBL_OS"), QStringList{"1|1|1"});
    EXPECT_TRUE(saveByName(f)); // nothing pending: nothing asked

    // a line written on another transaction: the re-read shows the totals kept by the database
    exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 2, 15.5)");
    // The insert above does not touch the editor's copy. After the re-read, VLTOTAL is 2 x 15.5 =
    // 31.
    f->Rele_Documento();
    EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), db::Money::fromInt(31));
    // No page of part lines is handed out here, so a caller has to allow for null.
    EXPECT_EQ(f->Linhas("PECA"), nullptr);
}

TEST_F(OSTest, NavigationShowsEachOrderOfTheOpenersRowsWithItsVehicle) {
    order(1);
    order(2, "CHVEICULO = 4");
    db::Transaction t(&Modulo->Conect);
    db::Query list(&Modulo->Conect, &t);
    list.setSQL("select CODIGO from TBL_OS order by CODIGO");
    list.Open();
    // The editor keeps a pointer to the opener's query, so the query must outlive it: the editor
    // is deleted at the end of the test, before the query and its transaction go out of scope.
    TFCadOS* f = openEditor<TFCadOS>(false, 1, [&](TFCadOS& e) { e.Qry_Navegacao = &list; });
    EXPECT_EQ(f->edPlaca->edLookup->text(), QString("ABC-1234"));
    QTest::mouseClick(f->spProx, Qt::LeftButton);
    EXPECT_EQ(f->keyField().AsInteger(), 2);
    // Moving to another row must also look up the plate and the make again, not just the order's
    // own columns.
    EXPECT_EQ(f->edPlaca->edLookup->text(), QString("XYZ-0001"));
    EXPECT_EQ(f->edFabricante->text(), QString("FORD"));
    QTest::mouseClick(f->spPrim, Qt::LeftButton);
    EXPECT_EQ(f->edFabricante->text(), QString("FIAT"));
    delete f;
}

TEST_F(OSTest, ANewOrderOfAGroupUUserTakesTheUsersSalesperson) {
    exec("UPDATE TBL_USUARIO SET CH_COD_VENDEDOR = 4 WHERE CODIGO = 1");
    for (const char* group : {"U", "A"}) {
        SCOPED_TRACE(group);
        loginAs(1, 1, group, "ADMINISTRADOR");
        TFCadOS* f = open(true);
        // The user is linked to salesperson 4 in both rounds, but only group U passes it on to the
        // order. For group A the field stays empty and reads as 0.
        EXPECT_EQ(column(f, "CHVENDEDOR").toInt(), QString(group) == "U" ? 4 : 0);
        delete f;
    }
}

// Two editors of the same order save the long text and the time one after the other: the second save is
// refused as a change made elsewhere, keeps what its user typed when not reloaded, and the first one's
// values stay stored.
TEST_F(OSTest, TheSecondOfTwoEditorsSavingTheSameLongTextOrTimeIsRefused) {
    order(1, "HORA_PREV = '08:00:00'");
    // Finds the control by the field it is bound to, memos first and then single-line edits, as
    // the two cases use different kinds of control.
    auto bound = [](TFCadOS* f, const char* field) -> QWidget* {
        for (ui::DbMemo* m : f->findChildren<ui::DbMemo*>())
            if (m->isBoundTo(&f->qryTabela, field)) return m;
        for (ui::DbEdit* e : f->findChildren<ui::DbEdit*>())
            if (e->isBoundTo(&f->qryTabela, field)) return e;
        return nullptr;
    };
    // The stored value is the first editor's text as the database gives it back, so the time 10:30
    // returns as 10:30:00.
    struct Case {
        const char* field;
        const char* first;
        const char* second;
        const char* stored;
    } const cases[] = {
        {"DEFEITO_ENCONTRADO", "FREIO GASTO", "EMBREAGEM", "FREIO GASTO"},
        {"HORA_PREV", "10:30", "11:45", "10:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TFCadOS* a = open(false, 1);
        TFCadOS* b = open(false, 1);
        ASSERT_NE(a, b);
        // Both editors start editing before either saves, so the second one still holds the values
        // from before the first save.
        for (TFCadOS* f : {a, b}) {
            QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
            QWidget* w = bound(f, c.field);
            ASSERT_NE(w, nullptr);
            w->setFocus();
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->selectAll();
            else
                static_cast<ui::DbMemo*>(w)->selectAll();
            // The selected text is replaced, not added to.
            input::type(w, f == a ? c.first : c.second);
        }
        save(a);
        EXPECT_EQ(a->qryTabela.State(), db::DataSetState::Browse);
        // "Não" declines the reload, which is why the second editor stays in edit with its user's
        // text.
        prompter.expect("Este registro foi alterado em outra estação", "Não");
        save(b);
        EXPECT_EQ(b->qryTabela.State(), db::DataSetState::Edit);
        // Five characters are enough to recognise the text, and they leave out any seconds shown
        // after 11:45.
        EXPECT_EQ(b->qryTabela.FieldByName(c.field).AsString().left(5), QString(c.second).left(5));
        EXPECT_EQ(rows(QString("select %1 from TBL_OS where CODIGO = 1").arg(c.field)),
                  QStringList{c.stored});
        // The refused change is still pending and is dropped before the window closes, so the next
        // case opens both editors afresh.
        b->qryTabela.Cancel();
        a->close();
        b->close();
        QCoreApplication::processEvents();
    }
}

// Opened as the orders' list opens it, on a 1366x768 screen: the editor fits without a scroll bar, and the
// totals' sums with "Total O.S", the spread buttons and the movement's button and panel show whole; so does
// every input of each page.
TEST_F(OSTest, TheTotalsAndTheOrdersTotalShowWholeAtTheOpeningSize) {
    order(55);
    // Proves that the script below ran. Without it, a window that never opened would skip its
    // checks and the test would pass.
    bool seen = false;
    ModalScript modal;
    // Queued before Abre_Form, which returns only after the script has closed the window.
    modal.then([&](QDialog* w) {
        auto* f = qobject_cast<TFCadOS*>(w);
        ASSERT_NE(f, nullptr);
        // Lets the pending layout work finish, so the sizes measured are the final ones.
        QCoreApplication::processEvents();
        seen = true;
        EXPECT_TRUE(window_fit::fitsScreen(f)) << f->width() << "x" << f->height();
        QList<QWidget*> whole;
        whole << f->edVlTotal << f->sb_vldesc_serv << f->sb_vldesc_prod << f->sb_vlfrete << f->sb_vlseguro
              << f->sb_vloutras << f->sbMovimento << f->pnMovimento << f->edCondPag << f->sbNF;
        for (ui::DbCurrencyEdit* e : f->pnTotais->findChildren<ui::DbCurrencyEdit*>())
            whole << e;
        for (QWidget* x : whole)
            EXPECT_TRUE(window_fit::shownWhole(x)) << x->objectName().toStdString();
        EXPECT_EQ(window_fit::scrolledAreas(f), QStringList());
        // Each page is brought to the front and given time to lay out before its inputs are
        // measured, since a page behind another has no dependable geometry yet.
        for (QTabWidget* paginas : {f->PageControl1, f->PageControl2})
            for (int i = 0; i < paginas->count(); ++i) {
                SCOPED_TRACE(paginas->tabText(i).toStdString());
                paginas->setCurrentIndex(i);
                QCoreApplication::processEvents();
                EXPECT_EQ(window_fit::cutInputs(paginas->currentWidget()), QStringList());
            }
        EXPECT_EQ(window_fit::cutInputs(f), QStringList());
        w->close();
    });
    Abre_Form(FormRegistry::create("TFCadOS", nullptr, [](TForm* w) { w->setProperty("Cod_Registro", 55); }),
              2);
    EXPECT_TRUE(seen);
}
