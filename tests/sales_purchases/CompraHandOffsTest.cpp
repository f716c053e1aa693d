/*
 * Tests the buttons that pass a purchase on from its editor: to the financial movement, the
 * deletion of installments, reminders, product labels, and the import and viewing of the NF-e XML.
 * A test writes its rows, opens the editor, queues the expected messages and the script for a
 * modal window, and then clicks. The queueing comes first because the click does not return until
 * the modal window has closed. Results are checked both on the form and in the tables. Which
 * target windows exist is decided by what is registered in FormRegistry, so tests add or remove
 * entries there.
 */
#include "CadAgendaU.h"
#include "CompraFixture.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DocumentReminders.h"
#include "FakeMovementEditor.h"
#include "ImpEtiquetaProd33U.h"
#include "ImpEtiquetaProdU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "OsServicesOverride.h"
#include "PreviewU.h"
#include "PurchaseHandOffs.h"
#include "RealWorkshop.h"
#include "RecordingOs.h"
#include "ReportPages.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

using TFCadMovimentoCompra = FakeMovementEditor;

// Stands in for the NF-e XML import until it is registered: only notes that it was opened.
class TFCadXmlCompra : public TForm {
    Q_OBJECT
public:
    TFCadXmlCompra() { setWindowTitle("Importa XML NF-e"); }
};

const QString kRecusado = "Usuário não autorizado a executar este procedimento (verifique suas permissões em "
                          "Grupos de usuários)!!!";

} // namespace

class CompraHandOffsTest : public CompraTest {
protected:
    void SetUp() override {
        CompraTest::SetUp();
        workshop::writeCompany();
        // real-length names
        exec("UPDATE TBL_PRODUTO SET NOME = 'FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX' WHERE CODIGO "
             "= 1");
        // Taken after the purchase editor is registered but before the movement editor is.
        // Restoring it therefore removes just the latter, and the purchase editor can still be
        // opened.
        withoutMovementEditor = FormRegistry::save();
        FormRegistry::add("TFCadMovimento", 9005,
                          [] { return static_cast<TForm*>(new FakeMovementEditor("TBL_COMPRA")); });
        // The screen code must match the 9005 registered above, or the rights would belong to
        // another screen.
        setRights(9005, "X", "X", "X", "X");
    }
    static void click(QPushButton* b) {
        // Qt ignores a mouse click on a disabled button, so without this check a test would fail
        // later with a less clear message. The assertion leaves this helper, not the calling test.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Purchase 57 linked to group 100: three open installments, the last without items.
    void linkedPurchase(const QString& more = {}) {
        // `more` is appended to a SET list that has already begun, so it must start with a comma,
        // as in ", CHNF_2 = 70".
        purchase(57, "CHCOD_MOVIMENTO = 100, PAG = 'S', DATAPAG = '2024-05-01'" + more);
        // Writes movements 100, 101 and 102 as installments 1, 2 and 3. CH_MOV_PARC1 is 100 in all
        // three, so the first installment points to itself and its code names the group.
        for (int p = 0; p < 3; ++p)
            exec(QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                         "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, BAIXA) VALUES (%1, 100, %2, "
                         "'D', 'CP-57', 10, 2, 3, 57, 'N')")
                     .arg(100 + p)
                     .arg(p + 1));
        // Items 1 and 2, worth 50 each, go to movements 100 and 101. Movement 102 gets none, so
        // the tests also cover an installment that has no items.
        for (int i = 0; i < 2; ++i)
            exec(QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) "
                         "VALUES (%1, 50, 15, %2)")
                     .arg(i + 1)
                     .arg(100 + i));
    }
    // Group 100 made worth purchase 57's total as stored now, all in installment 1: no difference shown.
    void groupWorthPurchase() {
        // Item 1 takes the whole total and item 2 becomes 0. The total is read at this moment, so
        // call this after the purchase's lines are written; a purchase without a total counts as
        // 0.
        exec("UPDATE TBL_ITENS_MOV SET VALOR = IIF(COD_ITENS_MOV = 1, (SELECT COALESCE(TOTAL_NF, 0) FROM "
             "TBL_COMPRA WHERE CODIGO = 57), 0) WHERE COD_ITENS_MOV IN (1, 2)");
    }
    // Lists the deletion mark and its time for movements ('M') and items ('I') in one result. The
    // sort puts items first, then orders by code, which fixes the order the expected lists must
    // follow.
    QStringList marks() {
        return rows(
            "select 'M', COD_MOVIMENTO, EXCLUSAO, CAST(DT_EXCLUSAO AS VARCHAR(24)) from TBL_MOVIMENTO "
            "union all select 'I', COD_ITENS_MOV, EXCLUSAO, CAST(DT_EXCLUSAO AS VARCHAR(24)) from "
            "TBL_ITENS_MOV order by 1, 2");
    }
    // The cast gives the date as 2024-05-01, whereas a date column read without it comes out as
    // 01/05/2024. Null columns show as empty text, so an unlinked, unpaid purchase reads "|N|".
    QStringList purchaseRow(int codigo = 57) {
        return rows(QString("select CHCOD_MOVIMENTO, PAG, CAST(DATAPAG AS VARCHAR(10)) from TBL_COMPRA where "
                            "CODIGO = %1")
                        .arg(codigo));
    }
    // Writes a refusal (STATUS 'F') per button name for group 1 on screen 262, the purchase
    // editor's. Codes start again from 1 on every call, so name all the buttons in a single call.
    void denyButtons(const QStringList& buttons) {
        int code = 1;
        for (const QString& button : buttons)
            exec(QString(
                     "INSERT INTO TBL_GRUPO_PERMISSAO (CODIGO, CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES "
                     "(%1, 1, '%2', 'F', 262)")
                     .arg(code++)
                     .arg(button));
    }

    // The registry as it was without the movement editor, for the test that needs the button
    // disabled.
    std::shared_ptr<const FormRegistry::Saved> withoutMovementEditor;
};

// Follows one purchase through creating its movement: the empty billing date is filled and stored,
// the values reach the movement editor, and after saving there the purchase shows the link and
// locks its condition and issue date. A second click must open the same group instead of creating
// another.
TEST_F(CompraHandOffsTest, GeraMovFillsTodayFirstAndHandsThePurchasesValuesThenShowsTheLink) {
    // the supplier's note number is not the document number; a paid purchase gives no settlement date
    purchase(57, "DT_FATURAMENTO = NULL, PAG = 'S', DATAPAG = '2024-05-02', CHCONDPAG = 2");
    line(1, 57, 1, "2", "10.005");
    // Read back from the row instead of being worked out here, so the later comparison follows
    // whatever rounding the database gives 2 x 10.005.
    const QString total = scalar("select TOTAL_NF from TBL_COMPRA where CODIGO = 57").toString();
    // With a total of 0, an amount that was never handed over could still pass the check on Valor.
    ASSERT_NE(total, "0");
    TFCadCompra* f = open(false, 57);
    PurchaseHandOffs* a = f->Acoes;
    EXPECT_EQ(a->sbMovimento->text(), "Gera Mov.");
    EXPECT_FALSE(a->sbApagaParc->isEnabled());
    EXPECT_TRUE(f->edCondPag->isEnabled());

    ModalScript script;
    // Runs while the click further down is still in progress, as soon as the movement editor is
    // open.
    script.then([&](QDialog* w) {
        auto* m = qobject_cast<TFCadMovimentoCompra*>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->Inclusao);
        EXPECT_TRUE(m->PanelBtn1->isVisible()) << "the movement editor keeps its navigation";
        EXPECT_EQ(m->Tipo_DC, "D");
        EXPECT_EQ(m->Num_Doc, "CP-57");
        EXPECT_EQ(m->Historico, "Compra Nº. 57");
        EXPECT_EQ(m->Valor, *db::Money::fromStoredText(total));
        // The purchase had no billing date, so this is the fixed today; it shows that the date was
        // filled before the values were handed over.
        EXPECT_EQ(m->Dt_Faturamento, QDate(2024, 5, 20));
        EXPECT_FALSE(m->Dt_Baixa.isValid());
        EXPECT_EQ(m->Cod_Contato, 10);
        EXPECT_EQ(m->Cod_CondPag, 2);
        EXPECT_EQ(m->Origem, 3);
        EXPECT_EQ(m->Ch_Origem, 57);
        // Values the purchase has no answer for must arrive as 0, not as leftovers.
        for (int zero : {m->Cod_Conta_Fin, m->Cod_Tipo_Fatura, m->Origem_Sec, m->Ch_Origem_Sec})
            EXPECT_EQ(zero, 0);
        // Saving is what creates the movement; Escape then closes the window. Leaving without
        // saving is covered by the next test.
        QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    click(a->sbMovimento);
    EXPECT_EQ(rows("select DT_FATURAMENTO from TBL_COMPRA where CODIGO = 57"), QStringList{"20/05/2024"});
    // The table holds a single movement here, so its code is also the code of the group.
    const int grupo = scalar("select COD_MOVIMENTO from TBL_MOVIMENTO").toInt();
    ASSERT_GT(grupo, 0);
    // Taken from the open form, which has to pick up the link without being reopened.
    EXPECT_EQ(column(f, "CHCOD_MOVIMENTO").toInt(), grupo);
    EXPECT_EQ(a->sbMovimento->text(), "Mov. " + QString::number(grupo));
    EXPECT_TRUE(a->sbApagaParc->isEnabled());
    EXPECT_FALSE(f->edCondPag->isEnabled());
    EXPECT_FALSE(f->edDtEmissao->isEnabled());
    f->PageControl2->setCurrentWidget(f->TabParcelas);
    ASSERT_EQ(a->Movimento->qryparcelas.RecordCount(), 1);
    EXPECT_EQ(a->Movimento->qryparcelas.FieldByName("NUM_DOC").AsString(), "CP-57");
    EXPECT_EQ(a->Movimento->grdParcelas->model()->headerData(0, Qt::Horizontal).toString(), "Cód. Movimento");

    // a second click opens that group
    ModalScript again;
    again.then([&](QDialog* w) {
        auto* m = qobject_cast<TFCadMovimentoCompra*>(w);
        ASSERT_NE(m, nullptr);
        // The same button now opens for editing, with the group's code as key.
        EXPECT_FALSE(m->Inclusao);
        EXPECT_EQ(m->keyField().AsInteger(), grupo);
        EXPECT_EQ(m->Origem, 3);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    click(a->sbMovimento);
}

// Covers the edges of the same button: a total of 0 does not disable it, a purchase that cannot be
// saved stops it, leaving the movement editor unsaved creates no link, and without a registered
// movement editor it is disabled.
TEST_F(CompraHandOffsTest, GeraMovIsThereWhateverTheTotalButSavesNothingFailingAndNeedsTheMovementEditor) {
    purchase(5); // no line: total 0
    TFCadCompra* f = open(false, 5);
    EXPECT_TRUE(f->Acoes->sbMovimento->isEnabled());
    delete f;

    // a new purchase missing its nature: refused, nothing saved, nothing opened
    f = open(true);
    {
        // The script has no steps because no window should open. The block ends it before the
        // later script is set up.
        ModalScript none;
        prompter.expect("O campo \"Natureza da Op.\" é de preenchimento obrigatório!");
        click(f->Acoes->sbMovimento);
    }
    // The one row is purchase 5, written by the test itself.
    EXPECT_EQ(scalar("select count(*) from TBL_COMPRA").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 0);
    delete f;

    // closed without a movement
    f = open(false, 5);
    ModalScript script;
    script.then([&](QDialog* w) {
        // Both messages are queued before Escape is pressed, in the order they appear: first the
        // question about unsaved changes, then the notice that there is no movement.
        prompter.expect("Deseja Salvar as alterações?", "Não");
        prompter.expect("O movimento não foi criado!");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    click(f->Acoes->sbMovimento);
    EXPECT_EQ(purchaseRow(5), QStringList{"|N|"});
    delete f;

    // The rights on screen 9005 still stand, so the disabled button below is due to the missing
    // registration alone.
    FormRegistry::restore(withoutMovementEditor);
    f = open(false, 5);
    EXPECT_FALSE(f->Acoes->sbMovimento->isEnabled());
}

// Deleting the installments marks the rows and keeps them in the tables. Answering "Não" must
// change nothing; "Sim" marks the whole group and makes the purchase unlinked and unpaid again.
// Purchase 57 also carries an authorised note, which must not prevent this.
TEST_F(CompraHandOffsTest, ExcluirParcelasAsksThenMarksTheGroupAndFreesTheConditionEvenWithANote) {
    exec("INSERT INTO TBL_NFE (CODIGO, STATUS_NFE, STATUS_NFE_CURTO) VALUES (70, 'AUTORIZADA', 'E')");
    linkedPurchase(", CHNF_2 = 70");
    // Purchase 57 has no lines here, so the group is brought down to its total and no difference
    // is reported on opening.
    groupWorthPurchase();
    const QStringList before = marks();
    TFCadCompra* f = open(false, 57);
    PurchaseHandOffs* a = f->Acoes;
    EXPECT_EQ(a->Movimento->qryparcelas.RecordCount(), 3);
    EXPECT_EQ(a->sbMovimento->text(), "Mov. 100");
    EXPECT_FALSE(f->edCondPag->isEnabled());
    EXPECT_FALSE(f->edDtEmissao->isEnabled());

    prompter.expect(MovementHandOff::kQuestao, "Não");
    click(a->sbApagaParc);
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(purchaseRow(), QStringList{"100|S|2024-05-01"});

    prompter.expect(MovementHandOff::kQuestao, "Sim");
    click(a->sbApagaParc);
    // The fixed clock's time, which shows that the stamp comes from the program's clock and not
    // from the database server's.
    const QString at = "2024-05-20 09:30:00.0000";
    // Five marks are expected: two items and three movements, including movement 102, which has no
    // items.
    EXPECT_EQ(marks(),
              (QStringList{"I|1|S|" + at, "I|2|S|" + at, "M|100|S|" + at, "M|101|S|" + at, "M|102|S|" + at}));
    // The payment goes as well: PAG returns from 'S' to 'N' and DATAPAG is emptied along with the
    // link.
    EXPECT_EQ(purchaseRow(), QStringList{"|N|"});
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(a->sbMovimento->text(), "Gera Mov.");
    EXPECT_FALSE(a->sbApagaParc->isEnabled());
    EXPECT_TRUE(f->edCondPag->isEnabled());
    EXPECT_TRUE(f->edDtEmissao->isEnabled());
    f->close();
    // The deletion must not leave the shared installments transaction open once the editor is
    // closed.
    EXPECT_FALSE(Modulo->Transaction_parcelas.InTransaction());
}

TEST_F(CompraHandOffsTest, ButtonRightsRefuseEachGuardedButtonBeforeAnything) {
    linkedPurchase();
    // With a line present the XML import has an objection of its own, so seeing the refusal
    // instead proves that rights are checked first.
    line(1, 57, 1, "1", "5");
    groupWorthPurchase();
    denyButtons({"sbMovimento", "sbApagaParc", "sbImprimir", "sbimpxml"});
    // Unless the import window is registered its button stays disabled, and click would fail
    // before the rights were tested.
    FormRegistry::add("TFCadXmlCompra", 0, [] { return static_cast<TForm*>(new TFCadXmlCompra); });
    const QStringList before = marks();
    TFCadCompra* f = open(false, 57);
    // Stays in force for the whole loop: a refused button may not open a window.
    ModalScript none;
    for (QPushButton* b :
         {f->Acoes->sbMovimento, f->Acoes->sbApagaParc, f->Acoes->sbImprimir, f->Acoes->sbimpxml}) {
        SCOPED_TRACE(b->objectName().toStdString());
        prompter.expect(kRecusado);
        click(b);
        EXPECT_FALSE(f->Acoes->PopupEtiquetas->isVisible());
    }
    // Neither the installments nor the purchase may have changed after the four refusals.
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(purchaseRow(), QStringList{"100|S|2024-05-01"});
}

TEST_F(CompraHandOffsTest, ARemindersRowTakesTheSupplierAndNamesThePurchase) {
    FormRegistry::add<TFCadAgenda>();
    setRights(TFCadAgenda::Spec().screen, "X", "X", "X", "X");
    purchase(57);
    TFCadCompra* f = open(false, 57);
    f->PageControl1->setCurrentWidget(f->TabAgenda);
    ModalScript script;
    // The script just presses Escape, so the row checked below did not need a save in the reminder
    // window.
    script.then([](QDialog* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QTest::mouseClick(f->Acoes->Lembretes->spinclui_agenda, Qt::LeftButton);
    // Origin 3 with code 57 points back to the purchase, the same pair the movement receives, and
    // 10 is its supplier.
    EXPECT_EQ(
        rows("select ORIGEM, CHORIGEM, CH_COD_CLIENTE, CAST(DESCRICAO AS VARCHAR(200)) from TBL_AGENDA"),
        QStringList{"3|57|10|Origem do lembrete (Compras (Entrada Estoque)) de número 57."});
    EXPECT_EQ(f->Acoes->Lembretes->qryagenda.RecordCount(), 1);
}

// Each line is rounded on its own before labels are counted: 2.5, 1.4 and 0.25 become 3, 1 and 0,
// so four labels are printed and the last product gets none. Both label formats must give the same
// count.
TEST_F(CompraHandOffsTest, LabelsComeOnePerUnitOfEachLinesQuantityCastToAWholeNumber) {
    FormRegistry::add<TFImpEtiquetaProd>(0);
    FormRegistry::add<TFImpEtiquetaProd33>(0);
    purchase(57);
    line(1, 57, 1, "2.5", "10"); // cast to 3
    line(2, 57, 2, "1.4", "20"); // cast to 1
    line(3, 57, 4, "0.25", "8"); // cast to 0
    TFCadCompra* f = open(false, 57);
    PurchaseHandOffs* a = f->Acoes;
    for (QAction* entry : {a->EtiquetaparaProdutos1, a->EtiquetaparaProdutosa41}) {
        SCOPED_TRACE(entry->text().toStdString());
        click(a->sbImprimir);
        ASSERT_TRUE(a->PopupEtiquetas->isVisible());
        EXPECT_EQ(a->PopupEtiquetas->actions(),
                  (QList<QAction*>{a->EtiquetaparaProdutos1, a->EtiquetaparaProdutosa41}));
        // Shared ownership keeps the pages readable after the preview window that made them is
        // gone.
        std::shared_ptr<const report::PageList> pages;
        QString classe;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            pages = p->pages();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        // Triggering the action from code does not close the popup menu as a user's click would,
        // hence the hide that follows.
        entry->trigger();
        a->PopupEtiquetas->hide();
        // Carries out pending deleteLater calls now, so windows of the first format are gone
        // before the second one is tried.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Still null if no preview opened or the window was of another type.
        ASSERT_TRUE(pages);
        EXPECT_EQ(textsEqual(*pages, "FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX").size(), 3u);
        EXPECT_EQ(textsEqual(*pages, "FILTRO DE AR").size(), 1u);
        EXPECT_EQ(textsEqual(*pages, "PASTILHA").size(), 0u);
    }
    // The captions are compared in full, with sheet sizes that add up: 3 x 10 = 30 here and 3 x 11
    // = 33 below.
    EXPECT_EQ(a->EtiquetaparaProdutos1->text(),
              "Etiqueta para Produtos (Tipo Carta: 3 colunas x 10 linhas) 30 etiquetas");
    EXPECT_EQ(a->EtiquetaparaProdutosa41->text(),
              "Etiqueta para Produtos (Tipo A4: 3 colunas x 11 linhas) 33 etiquetas");
}

// Labels are made from stored lines, so a new purchase is saved before the menu appears. The first
// click fails on the empty nature and shows no menu; once nature, supplier, condition and buyer
// are filled in, the second click saves and shows it.
TEST_F(CompraHandOffsTest, LabelsOfANewPurchaseSaveItFirstAndARefusedSaveShowsNoMenu) {
    FormRegistry::add<TFImpEtiquetaProd>(0);
    TFCadCompra* f = open(true);
    ModalScript none;
    prompter.expect("O campo \"Natureza da Op.\" é de preenchimento obrigatório!");
    click(f->Acoes->sbImprimir);
    EXPECT_FALSE(f->Acoes->PopupEtiquetas->isVisible());
    chooseNature(f);
    typeAndLeave(f->edFornecedor, "AUTO", f->edNumNF);
    typeAndLeave(f->edCondPag, "30 DIAS", f->edNumNF);
    typeAndLeave(f->edVendedor, "BRUNO", f->edNumNF);
    click(f->Acoes->sbImprimir);
    // Browse state means the insert was completed, not left pending on the form.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(scalar("select count(*) from TBL_COMPRA").toInt(), 1);
    EXPECT_TRUE(f->Acoes->PopupEtiquetas->isVisible());
    f->Acoes->PopupEtiquetas->hide();
}

// The import has four conditions, checked in a fixed order: no lines, then nature, buyer and
// payment condition. The test starts with several of them unmet and clears them one at a time, so
// the message shown reveals which check came first.
TEST_F(CompraHandOffsTest, XmlImportChecksNoLineThenNatureBuyerAndConditionInOrder) {
    purchase(57, "CHNATUREZA_OP = NULL, CH_COD_VENDEDOR = NULL");
    line(1, 57, 1, "1", "5");
    TFCadCompra* f = open(false, 57);
    EXPECT_FALSE(f->Acoes->sbimpxml->isEnabled()) << "until the import window is registered";
    FormRegistry::add("TFCadXmlCompra", 0, [] { return static_cast<TForm*>(new TFCadXmlCompra); });
    // The same open editor enables the button once the window is registered, without being
    // reopened.
    ASSERT_TRUE(f->Acoes->sbimpxml->isEnabled());

    ModalScript none;
    prompter.expect(
        "Para importar o XML não pode ter nenhum item de compra inserido \"Relação de Produtos da "
        "Entrada\"!");
    click(f->Acoes->sbimpxml);
    delete f;

    exec("DELETE FROM TBL_ITENS_COMPRA");
    // Each step names the field whose message is expected and the SET clause that then fills it,
    // letting the next pass get one check further. The last clause is empty because the condition
    // is cleared on screen instead of in the table.
    const struct {
        const char* set;
        const char* caption;
    } steps[] = {{"CHNATUREZA_OP = 1", "Natureza da Op."},
                 {"CH_COD_VENDEDOR = 20", "Responsável  (Compras)"},
                 {"", "Cond. de Pag."}};
    for (const auto& s : steps) {
        f = open(false, 57);
        // the condition, required by the database, is cleared on screen
        if (!*s.set) QTest::mouseClick(f->edCondPag->sbLimpa, Qt::LeftButton);
        prompter.expect(QString("Campo ") + QString::fromUtf8(s.caption) +
                        " deve ser informado antes da importação do XML da NF-e (compra de mercadorias)!");
        click(f->Acoes->sbimpxml);
        // The editor goes before the row is changed, so the next one opened reads the new value.
        delete f;
        if (*s.set) exec(QString("UPDATE TBL_COMPRA SET %1 WHERE CODIGO = 57").arg(s.set));
    }
    // Clearing the condition was never saved, so reopening brings back the stored condition 1 and
    // all the checks pass.
    f = open(false, 57);
    ModalScript import;
    import.then([](QDialog* w) {
        EXPECT_NE(qobject_cast<TFCadXmlCompra*>(w), nullptr);
    EXPECT_NE(FormRegistry::findLive("TFCadCompra"), nullptr) << "the import finds the open editor";
    w->close();
});
click(f->Acoes->sbimpxml);
}

// Viewing the XML goes through a request row: the button writes the purchase's code there, starts
// the viewer without waiting, shows a message, and ends the viewer when that is answered. A
// purchase without stored XML must leave the row and the system alone.
TEST_F(CompraHandOffsTest, XmlViewWritesTheRequestStartsTheProgramAndEndsItAfterOk) {
    os::RecordingOs system;
    // Puts the recorder in place of the real system services, so no program is started. Declared
    // after the recorder, it is destroyed first and never refers to one that is gone.
    os::OsServicesOverride installed(system);
    system.setProgramFolder("/opt/velkora");
    // Gives the row known old values, so the test can tell the two columns that are rewritten from
    // NUMERO_RELATORIO, which must stay 12.
    exec("UPDATE TBL_TEMP_NFE SET MENU_ACESSO = 'GerarNota', COD_NFE = 9, NUMERO_RELATORIO = '12' WHERE "
         "CODIGO = 1");
    purchase(56);
    purchase(57, "XML_NFE_ENTRADA = '<nfeProc versao=\"4.00\"/>'");
    const QString request = "select MENU_ACESSO, COD_NFE, NUMERO_RELATORIO from TBL_TEMP_NFE";

    // nothing stored: nothing written, nothing started
    TFCadCompra* f = open(false, 56);
    f->PageControl1->setCurrentWidget(f->TabXml);
    click(f->Acoes->btn_visualiza_xml);
    EXPECT_TRUE(system.startedPrograms().isEmpty());
    EXPECT_EQ(rows(request), QStringList{"GerarNota|9|12"});
    delete f;

    f = open(false, 57);
    f->PageControl1->setCurrentWidget(f->TabXml);
    prompter.expect(PurchaseHandOffs::kFechaVisualizador);
    click(f->Acoes->btn_visualiza_xml);
    EXPECT_EQ(rows(request), QStringList{"CompraVisualizaXMLNFe|57|12"}) << "committed, other columns kept";
    ASSERT_EQ(system.startedPrograms().size(), 1);
    const auto& started = system.startedPrograms()[0];
    EXPECT_EQ(started.program, "/opt/velkora/kv4nfe.exe");
    EXPECT_EQ(started.arguments, QStringList{"QWOLMIKP"});
    EXPECT_FALSE(started.waited);
    ASSERT_GT(started.kept, 0);
    ASSERT_EQ(system.endedProcesses().size(), 1);
    // The process ended must be the one whose id was kept at the start, and still running at that
    // point.
    EXPECT_EQ(system.endedProcesses()[0].id, started.kept);
    EXPECT_TRUE(system.endedProcesses()[0].wasRunning);

    // a program that does not start, or is not there: told so, then the same request to close
    system.clearRecords();
    system.setFailingProgram("kv4nfe.exe");
    prompter.expect("Erro ao executar o programa.");
    prompter.expect(PurchaseHandOffs::kFechaVisualizador);
    click(f->Acoes->btn_visualiza_xml);
    system.setMissingProgram("kv4nfe.exe");
    prompter.expect("O programa \"/opt/velkora/kv4nfe.exe\" não foi encontrado.");
    prompter.expect(PurchaseHandOffs::kFechaVisualizador);
    click(f->Acoes->btn_visualiza_xml);
    // Nothing was started in either case, so there is no process to end although the closing
    // message was still shown.
    EXPECT_TRUE(system.endedProcesses().isEmpty());
}

// The request row is expected to exist already and is not created on demand. The purchase has XML
// stored, so the missing row is the one obstacle, and it must be reported before the viewer is
// started.
TEST_F(CompraHandOffsTest, XmlViewWithoutTheRequestRowSaysSoAndStartsNothing) {
    os::RecordingOs system;
    os::OsServicesOverride installed(system);
    exec("DELETE FROM TBL_TEMP_NFE");
    purchase(57, "XML_NFE_ENTRADA = '<nfeProc/>'");
    TFCadCompra* f = open(false, 57);
    prompter.expect("Registro de solicitação (TBL_TEMP_NFE, código 1) não encontrado.");
    click(f->Acoes->btn_visualiza_xml);
    EXPECT_TRUE(system.startedPrograms().isEmpty());
}

#include "CompraHandOffsTest.moc"
