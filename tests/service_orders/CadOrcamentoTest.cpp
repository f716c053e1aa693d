/*
 * Drives the budget editor with simulated keys and clicks, then compares its widgets, its open
 * dataset and the rows stored in the database. A test opens the form with openBudget, either on a
 * new budget or on one seeded by budget, fills a field by typing and moving the focus away, and
 * stores the result with saveBudget. Messages are queued in prompter before the action that raises
 * them, and steps for a modal window are queued before the click that opens it. Settings, logins
 * and registered windows are put in place before the form that depends on them is opened.
 */
#include "BudgetFixture.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DocumentReminders.h"
#include "GeralU.h"
#include "ModalScript.h"
#include "TestTexts.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kInformativaCadOrcamento =
    "Atenção! Cliente possui mensagem \"INFORMATIVA\".\nDescrição da Mensagem:\n\n\"PAGA EM DINHEIRO\"";
const QString kBloqueioCadOrcamento =
    "Atenção! Cliente possui mensagem de \"BLOQUEIO\".\nCadastramento Cancelado!\n"
    "Descrição da Mensagem:\n\n\"DEVE 3 ORDENS\"";

// Clicks 6 pixels from the left edge, at half height, because QTest otherwise clicks the centre,
// and a check box wider than its caption does not react in its empty part.
void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

} // namespace

// Refused saves are walked in order: customer, vehicle, then payment condition. Each step fills
// just the field named by the last message, so the next save must stop at the following one.
TEST_F(BudgetTest, NewBudgetTakesItsDefaultsAndIsCheckedInFieldOrder) {
    // The setting is written with a decimal comma; the new budget must read it as 2.5, and the row
    // stores it as 2.50.
    config("PORC_ISS", "2,5");
    // A missing item and one that is not a number both fall back to 15 days, giving 2024-06-04;
    // "30" gives 2024-06-19.
    for (const auto& [item, days] : {std::pair<QString, int>{QString(), 15}, {"30", 30}, {"trinta", 15}}) {
        SCOPED_TRACE(item.toStdString());
        // Rows of TBL_CONFIG outlast a pass of the loop, so the item is removed first; otherwise a
        // pass would inherit the previous value.
        exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'VALIDADE_ORC'");
        if (!item.isEmpty()) config("VALIDADE_ORC", item);
        TFCadOrcamento* f = openBudget(true);
        EXPECT_EQ(value(f, "VALIDADE").toDate(), QDate(2024, 5, 20).addDays(days));
        delete f;
    }
    // The loop left VALIDADE_ORC as "trinta", so this budget has the 15 day validity that the
    // stored row shows further down.
    TFCadOrcamento* f = openBudget(true);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(f->windowTitle(), QString("Cadastro de Orçamentos"));
    EXPECT_EQ(value(f, "DATA").toDate(), QDate(2024, 5, 20));
    for (const char* name : {"VIROU_OS", "CORTESIA"})
        EXPECT_EQ(value(f, name).toString(), QString("N")) << name;
    EXPECT_EQ(value(f, "TIPO_DESC").toString(), QString("V"));
    for (const char* name : {"VL_DESC", "VL_DESC_FINAL", "PERC_DESC"})
        EXPECT_EQ(f->qryTabela.FieldByName(name).AsMoney(), db::Money()) << name;
    EXPECT_EQ(f->qryTabela.FieldByName("PERC_ISS").AsMoney(), *db::Money::fromStoredText("2.5"));
    EXPECT_EQ(value(f, "CHUSUARIO").toInt(), 1);
    EXPECT_FALSE(value(f, "CH_COD_VENDEDOR").isValid()); // an administrator picks the seller
    EXPECT_EQ(f->pnStatus->text(), QString("O.S Não Gerada"));
    EXPECT_TRUE(f->edPlaca->edLookup->hasFocus());

    prompter.expect(requiredMessage("Cliente"));
    saveBudget(f);
    // Part of the name is enough: leaving the field runs the search, which sets the customer's key
    // and copies the price type and product discount into the form.
    typeAndLeave(f->edCliente, "MAR", f->edKM);
    EXPECT_EQ(value(f, "CHCLIENTE").toInt(), 1);
    EXPECT_EQ(f->Tipo_Preco, QString("A"));
    EXPECT_EQ(f->Perc_Desc_Produto, *db::Money::fromStoredText("5.56"));
    prompter.expect(requiredMessage("Placa"));
    saveBudget(f);
    // Typed in lower case on purpose; the plate search must still find vehicle 4.
    typeAndLeave(f->edPlaca, "xyz", f->edKM);
    EXPECT_EQ(value(f, "CHVEICULO").toInt(), 4);
    EXPECT_EQ(f->edModelo->text(), QString("KA"));
    click(f->cbcortesia);
    EXPECT_EQ(value(f, "CORTESIA").toString(), QString("S"));
    prompter.expect(requiredMessage("Cond. de Pag.")); // a courtesy budget still needs some condition
    saveBudget(f);
    EXPECT_FALSE(value(f, "CODIGO").isValid()); // no number taken by a refused save
    typeAndLeave(f->edCondPag, "30/60 DIAS", f->edKM);
    EXPECT_EQ(value(f, "CHCONDPAG").toInt(), 3);
    saveBudget(f);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    // The form held condition 3, but the row of this courtesy budget is stored with condition 10,
    // so the save itself replaces the choice. The validity is 20 May plus 15 days.
    EXPECT_EQ(
        rows("select CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, CORTESIA, VIROU_OS, TIPO_DESC, CHUSUARIO, "
             "CAST(PERC_ISS AS VARCHAR(20)), CAST(VALIDADE AS VARCHAR(10)) from TBL_ORCAMENTO"),
        QStringList{"1|1|4|10|S|N|V|1|2.50|2024-06-04"});
    // The number is assigned by the first save that succeeds, and the form must then carry it both
    // on screen and in Cod_Registro.
    EXPECT_EQ(f->edCodigo->text(), QString("1"));
    EXPECT_EQ(f->Cod_Registro.toInt(), 1);
    EXPECT_EQ(f->edLogin->text(), scalar("select NOME from TBL_USUARIO where CODIGO = 1").toString());
}

// The budget starts without a customer, so vehicle "ABC" brings in its owner, customer 1. Clearing
// the vehicle empties its own details but leaves the customer, which is why the second vehicle
// finds one already set.
TEST_F(BudgetTest, AVehicleFillsTheCustomerOnlyWhenTheBudgetHasNone) {
    TFCadOrcamento* f = openBudget(true);
    typeAndLeave(f->edPlaca, "ABC", f->edKM);
    EXPECT_EQ(value(f, "CHCLIENTE").toInt(), 1);
    EXPECT_EQ(f->edCliente->edLookup->text(), QString("MARIA SOUZA"));
    EXPECT_EQ(f->edFabricante->text(), QString("FIAT"));
    EXPECT_EQ(f->edAnoMod->text(), QString());
    // another vehicle, of another owner, keeps the customer chosen
    QTest::mouseClick(f->edPlaca->sbLimpa, Qt::LeftButton);
    EXPECT_EQ(f->edFabricante->text(), QString());
    typeAndLeave(f->edPlaca, "BLQ", f->edKM);
    EXPECT_EQ(value(f, "CHVEICULO").toInt(), 3);
    EXPECT_EQ(value(f, "CHCLIENTE").toInt(), 1);
    EXPECT_EQ(f->edFabricante->text(), QString("GM"));
    EXPECT_EQ(prompter.pending(), 0);
}

// Three forms in turn: an informative message on a new budget, a blocking one on a new budget, and
// a stored budget, where choosing the customer who has the informative message queues no expected
// text.
TEST_F(BudgetTest, CustomerMessageIsShownOnceOnANewBudgetAndABlockedCustomerCancelsIt) {
    config("PORC_ISS", "3");
    // Both customers retain ISS, so what separates the two cases below is the message and not the
    // customer's ISS flag.
    exec("UPDATE TBL_CLIENTE SET ISS_RETIDO = 'S' WHERE CODIGO IN (1, 2)");
    // informative, by the vehicle; the retained ISS is set again with the message
    prompter.expect(kInformativaCadOrcamento);
    TFCadOrcamento* f = openBudget(true);
    // Zeroed so that the 3 checked below can come only from choosing the customer, not from the
    // default taken when the budget was opened.
    f->qryTabela.FieldByName("PERC_ISS").setAsMoney(db::Money());
    typeAndLeave(f->edPlaca, "INF", f->edKM);
    EXPECT_EQ(value(f, "CHCLIENTE").toInt(), 2);
    EXPECT_EQ(f->qryTabela.FieldByName("PERC_ISS").AsMoney(), db::Money::fromInt(3));
    EXPECT_EQ(prompter.pending(), 0);
    // a customer without a message leaves the ISS as it is
    QTest::mouseClick(f->edCliente->sbLimpa, Qt::LeftButton);
    // Zeroed again: this time the value must still be zero after customer 1 is chosen.
    f->qryTabela.FieldByName("PERC_ISS").setAsMoney(db::Money());
    typeAndLeave(f->edCliente, "MARIA", f->edKM);
    EXPECT_EQ(f->qryTabela.FieldByName("PERC_ISS").AsMoney(), db::Money());
    delete f;

    // a blocked customer abandons the new budget, its price type and discounts not taken
    exec("UPDATE TBL_CLIENTE SET TIPO_PRECO = 'A', PERC_DESC_PRODUTO = 15, PERC_DESC_SERVICO = 5 "
         "WHERE CODIGO = 3");
    prompter.expect(kBloqueioCadOrcamento);
    f = openBudget(true);
    // Remembered before the choice, since the customer's own type is 'A' and must not replace it.
    const QString tipoPreco = f->Tipo_Preco;
    typeAndLeave(f->edCliente, "PEDRO", f->edKM);
    EXPECT_EQ(f->Tipo_Preco, tipoPreco);
    EXPECT_EQ(f->Perc_Desc_Produto, db::Money());
    EXPECT_EQ(f->Perc_Desc_Servico, db::Money());
    // The insert is cancelled, not left pending: the dataset is back in browse with no row, and
    // nothing reached the table.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_TRUE(f->qryTabela.IsEmpty());
    EXPECT_EQ(f->edCliente->edLookup->text(), QString());
    EXPECT_EQ(scalar("select count(*) from TBL_ORCAMENTO").toInt(), 0);
    delete f;

    // a saved budget shows nothing when its customer is chosen again
    budget(1);
    f = openBudget(false, 1);
    QTest::mouseClick(f->edCliente->sbLimpa, Qt::LeftButton);
    typeAndLeave(f->edCliente, "JOAO", f->edKM);
    saveBudget(f);
    EXPECT_EQ(rows("select CHCLIENTE from TBL_ORCAMENTO"), QStringList{"2"});
}

TEST_F(BudgetTest, SaveWritesOnlyItsChangesAndKeepsTheFinalDiscountConsistent) {
    // The stored discount contradicts itself: 10 percent is the chosen kind, yet the amount is 1
    // and the final discount is null. The save has to bring them into line.
    budget(1, "TIPO_DESC = 'P', PERC_DESC = 10, VL_DESC = 1, VL_DESC_FINAL = NULL");
    partLine(1, "2", "30.25");
    serviceLine(1, "40");
    TFCadOrcamento* f = openBudget(false, 1);
    // 2 × 30.25 + 40 = 100.50, parts and services together.
    EXPECT_EQ(f->edVlTotal->text(), QString("100,50"));
    // another window converts the budget meanwhile
    exec("UPDATE TBL_ORCAMENTO SET VIROU_OS = 'S', CHOS = 7 WHERE CODIGO = 1");
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    editKM(f, "12345");
    saveBudget(f);
    // KM comes from this form, while VIROU_OS and CHOS keep what the other window wrote. The
    // discount is worked out again as 10 percent of 100.50 = 10.05, and the null final discount
    // becomes 0.00.
    EXPECT_EQ(rows("select KM, VIROU_OS, CHOS, CAST(VL_DESC AS VARCHAR(20)), CAST(PERC_DESC AS VARCHAR(20)), "
                   "CAST(VL_DESC_FINAL AS VARCHAR(20)), CAST(VLTOTAL AS VARCHAR(20)) from TBL_ORCAMENTO"),
              QStringList{"12345|S|7|10.05|10.00|0.00|100.50"});
    // The form was opened before the conversion, so this text shows that the save also reads the
    // row again.
    EXPECT_EQ(f->pnStatus->text(), QString("O.S Gerada"));
    EXPECT_TRUE(f->pnStatus->styleSheet().contains("#00a000"));

    // a budget deleted by another workstation is not saved as if it were there
    exec("DELETE FROM TBL_PECA_OR");
    exec("DELETE FROM TBL_SERVICO_OR");
    exec("DELETE FROM TBL_ORCAMENTO");
    // The form still holds the row it read earlier, so editing can begin; the missing record comes
    // to light only when saving.
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    editKM(f, "1");
    prompter.expect(
        "A alteração não foi gravada porque o registro foi excluído em outra estação depois de lido aqui.");
    saveBudget(f);
    EXPECT_EQ(scalar("select count(*) from TBL_ORCAMENTO").toInt(), 0);
}

// Both buttons need two conditions at once: a saved budget and a window registered under the name
// they open. The first form has just the former, the second starts with just the latter.
TEST_F(BudgetTest, PrintAndConversionWaitForTheFirstSaveAndTheirWindows) {
    TFCadOrcamento* f = openBudget(true);
    EXPECT_FALSE(f->sbImprimir->isEnabled());
    EXPECT_FALSE(f->sbconvos->isEnabled());
    typeAndLeave(f->edPlaca, "ABC", f->edKM);
    typeAndLeave(f->edCondPag, "A VISTA", f->edKM);
    saveBudget(f);
    // saved, but their windows are not in the program yet
    EXPECT_FALSE(f->sbImprimir->isEnabled());
    EXPECT_FALSE(f->sbconvos->isEnabled());
    delete f;

    FormRegistry::add("TFImpOrcamento", 0, [] { return static_cast<TForm*>(new FakeBudgetPrint); });
    FormRegistry::add("TFConvOrcamento", 0, [] { return new TForm; });
    // A new form is opened after registering, and the buttons must still be off because its budget
    // has not been saved.
    f = openBudget(true);
    EXPECT_FALSE(f->sbImprimir->isEnabled());
    EXPECT_FALSE(f->sbconvos->isEnabled());
    typeAndLeave(f->edPlaca, "ABC", f->edKM);
    typeAndLeave(f->edCondPag, "A VISTA", f->edKM);
    saveBudget(f);
    EXPECT_TRUE(f->sbImprimir->isEnabled());
    EXPECT_TRUE(f->sbconvos->isEnabled());
    // Ctrl+N starts another budget in the same form, so the buttons go off again although the
    // previous one was saved.
    QTest::keyClick(f, Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(f->sbImprimir->isEnabled());
    EXPECT_FALSE(f->sbconvos->isEnabled());
}

// Budget 3 starts with one print counted and the limit is 2. The count goes 1, 2, 2, 3, 3 over the
// steps: the limit is compared before the preview opens, and the count rises after it reports a
// print.
TEST_F(BudgetTest, PrintLimitStopsOtherGroupsAndTheCountRisesOnlyWhenThePreviewPrinted) {
    FormRegistry::add("TFImpOrcamento", 0, [] { return static_cast<TForm*>(new FakeBudgetPrint); });
    config("QTD_MAX_IMP_ORC", "2");
    budget(3, "QTD_IMPRESSAO = 1");
    // The list is static and so outlives each form; it is emptied here because the full contents
    // are compared after the loop.
    FakeBudgetPrint::impressos.clear();
    const struct {
        const char* group;
        bool prints;
        int countAfter;
        bool refused;
    } steps[] = {{"U", false, 1, false}, // closed without printing
                 {"U", true, 2, false},  // printed: counted
                 {"U", true, 2, true},   // the limit reached
                 {"A", true, 3, false},  // an administrator passes and is counted too
                 {"F", true, 3, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.group);
        loginAs(1, 1, s.group, "ADMINISTRADOR");
        TFCadOrcamento* f = openBudget(false, 3);
        FakeBudgetPrint::imprime = s.prints;
        const int before = FakeBudgetPrint::impressos.size();
        if (s.refused) prompter.expect("Quantidade máxima de impressões (2) esgotadas!");
        QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
        // The list grows when the preview opens, even if it is closed without printing; a refusal
        // must leave it unchanged.
        EXPECT_EQ(FakeBudgetPrint::impressos.size(), before + (s.refused ? 0 : 1));
        EXPECT_EQ(scalar("select QTD_IMPRESSAO from TBL_ORCAMENTO").toInt(), s.countAfter);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        delete f;
    }
    // Steps one, two and four opened the preview, each for budget 3.
    EXPECT_EQ(FakeBudgetPrint::impressos, (QList<int>{3, 3, 3}));

    // a pending change is saved before the print, and the button right is asked first
    loginAs(1, 1, "A", "ADMINISTRADOR");
    TFCadOrcamento* f = openBudget(false, 3);
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    editKM(f, "777");
    // With nothing printed, the row must show the new KM and the old count of 3, which separates
    // the save from the counting.
    FakeBudgetPrint::imprime = false;
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    EXPECT_EQ(rows("select KM, QTD_IMPRESSAO from TBL_ORCAMENTO"), QStringList{"777|3"});
    // Status 'F' on the button's name withdraws the right from group 1, and the refusal applies
    // even though the login is "A".
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, 'sbImprimir', "
         "'F', 8)");
    prompter.expect(Msg_Nao_Autorizado);
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    // Three previews from the loop plus the one just before; the refused click adds none.
    EXPECT_EQ(FakeBudgetPrint::impressos.size(), 4);
}

// A seller of 0 in the table stands for an empty field, because toInt on a null value gives 0. For
// "U" the new budget must already hold seller 5, without anything being typed.
TEST_F(BudgetTest, GroupsUAndFCannotChooseASellerAndUTakesTheUsersSalesperson) {
    const struct {
        const char* group;
        bool sellerEnabled;
        int seller;
    } cases[] = {{"A", true, 0}, {"U", false, 5}, {"F", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        loginAs(1, 1, c.group, "ADMINISTRADOR");
        TFCadOrcamento* f = openBudget(true);
        EXPECT_EQ(f->edVendedor->isEnabled(), c.sellerEnabled);
        EXPECT_EQ(f->Preco_Somente_Leitura(), !c.sellerEnabled);
        EXPECT_EQ(value(f, "CH_COD_VENDEDOR").toInt(), c.seller);
        if (c.sellerEnabled) {
            typeAndLeave(f->edVendedor, "VERA", f->edKM);
            EXPECT_EQ(value(f, "CH_COD_VENDEDOR").toInt(), 5);
        } else {
            EXPECT_EQ(f->edVendedor->edLookup->text(), QString(c.seller ? "VERA VENDEDORA" : ""));
        }
        delete f;
    }
}

TEST_F(BudgetTest, ConversionOpensWithTheSavedBudgetAndItsMarkIsShownAndKept) {
    FormRegistry::add("TFConvOrcamento", 0, [] { return new TForm; });
    budget(1);
    TFCadOrcamento* f = openBudget(false, 1);
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    editKM(f, "500");
    // The click below does not return while the conversion window is open, so the steps to run
    // inside it are queued first. That also keeps the captured locals alive while they run.
    ModalScript modal;
    modal.then([&](QDialog* w) {
        EXPECT_EQ(w->property("Cod_Orcamento").toInt(), 1);
        // the budget was saved before the conversion opened
        EXPECT_EQ(rows("select KM from TBL_ORCAMENTO"), QStringList{"500"});
        // Plays the part of the conversion by marking the budget directly in the database; the
        // editor has to pick up the mark after the window closes.
        exec("UPDATE TBL_ORCAMENTO SET VIROU_OS = 'S', CHOS = 9 WHERE CODIGO = 1");
        // Closed as rejected on purpose: the editor must read the budget again whatever result the
        // window returns.
        w->reject();
    });
    QTest::mouseClick(f->sbconvos, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible()); // the editor stays open on the budget
    EXPECT_EQ(f->pnStatus->text(), QString("O.S Gerada"));
    EXPECT_EQ(value(f, "CHOS").toInt(), 9);
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    editKM(f, "600");
    saveBudget(f);
    EXPECT_EQ(rows("select KM, VIROU_OS, CHOS from TBL_ORCAMENTO"), QStringList{"600|S|9"});

    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, 'sbconvos', "
         "'F', 8)");
    prompter.expect(Msg_Nao_Autorizado);
    // No step is queued for a window here, since the refusal has to come before the conversion
    // opens.
    QTest::mouseClick(f->sbconvos, Qt::LeftButton);
}

TEST_F(BudgetTest, RemindersOfABudgetHaveOrigin5AndNoVehicle) {
    budget(4);
    TFCadOrcamento* f = openBudget(false, 4);
    // The page is brought to the front first, so that its button is visible when clicked.
    f->PageControl1->setCurrentWidget(f->tsAgenda);
    QTest::mouseClick(f->Lembretes->spinclui_agenda, Qt::LeftButton);
    // The reminder points back to its budget by origin 5 and number 4, takes customer 1, and
    // leaves the vehicle empty.
    EXPECT_EQ(rows("select ORIGEM, CHORIGEM, CH_COD_CLIENTE, CHVEICULO, DESCRICAO from TBL_AGENDA"),
              QStringList{"5|4|1||Origem do lembrete (Orçamento de O.S.) de número 4."});
    EXPECT_EQ(f->Lembretes->qryagenda.RecordCount(), 1);
}

// The two halves differ in the way in: keystrokes in the description are filtered, while a value
// set on the dataset passes no such filter and must come back exactly as given.
TEST_F(BudgetTest, QuotesAreRefusedWhereTypedAndStoredAsGivenElsewhere) {
    budget(2);
    TFCadOrcamento* f = openBudget(false, 2);
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->edDescricao->setFocus();
    for (int i = 0; i < 3; ++i)
        prompter.expect("Caracter não permitido!!!");
    // One apostrophe and two double quotes give the three messages queued above; the semicolon and
    // the dashes are accepted and stored.
    QTest::keyClicks(f->edDescricao, "D'AVILA \"PNEU\"; --");
    // a text with quotes, line breaks and a tab, as another window would write it
    const QString obs = "LINHA 1'\r\nLINHA 2\t\"FIM\"";
    f->qryTabela.FieldByName("OBSERVACAO").setValue(obs);
    saveBudget(f);
    EXPECT_EQ(scalar("select DESCRICAO from TBL_ORCAMENTO where CODIGO = 2").toString(),
              QString("DAVILA PNEU; --"));
    EXPECT_EQ(scalar("select OBSERVACAO from TBL_ORCAMENTO where CODIGO = 2").toString(), obs);
}
