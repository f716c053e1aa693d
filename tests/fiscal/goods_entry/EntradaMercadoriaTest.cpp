/*
 * Takes the goods entry editor through a document's life: a new one with its defaults and required
 * fields, the financial movement made from it and taken back, the deletion and the reminders.
 * Tests seed rows, open the editor, queue the answers in prompter and script the dialogs with
 * ModalScript before pressing the key or button that needs them. Results are compared in the
 * editor and in the tables. CHCOD_MOVIMENTO in TBL_COMPRA ties document and movement together:
 * with it set, the condition is locked and the installments can be removed.
 */
#include "CadAgendaU.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "DocumentReminders.h"
#include "EntradaMercadoriaFixture.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "PurchaseDeletion.h"
#include "TestTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString kEntradaRecusado = "Usuário não autorizado a executar este procedimento (verifique suas "
                                 "permissões em Grupos de usuários)!!!";

// A click on a disabled button does nothing, which could pass for a refusal, so the state is
// asserted first. A failed ASSERT returns from this helper only; the calling test goes on.
void clickEntrada(QAbstractButton* b) {
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST_F(EntradaTest, NewDocumentTakesItsDefaultsIsCheckedInOrderAndIsNumberedAfterItsKey) {
    // Pins the key sequence, so that the document saved below gets key 57 and its number can be
    // spelled out as DEV-57.
    exec("ALTER SEQUENCE COD_COMPRA RESTART WITH 56");
    TFCadCompra_nfe* f = open(true);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(f->windowTitle(), QString("Cadastro - Devolução mercadorias / Entrada"));
    // the window fits a 1366x768 screen
    EXPECT_LE(f->frameGeometry().width(), 1366);
    EXPECT_LE(f->frameGeometry().height(), 768);
    for (const char* name : {"DATA", "DT_FATURAMENTO", "DATA_RECEBIMENTO"})
        EXPECT_EQ(column(f, name).toDate(), QDate(2024, 5, 20)) << name;
    const struct {
        const char* name;
        const char* value;
    } defaults[] = {
        {"TIPO", "D"}, {"CANCELADA", "N"}, {"PAG", "N"}, {"TIPO_DESC", "V"}, {"TIPO_COMPRA_NFENTRADA", "N"}};
    for (const auto& d : defaults)
        EXPECT_EQ(column(f, d.name).toString(), QString(d.value)) << d.name;
    EXPECT_EQ(column(f, "CHUSUARIO").toInt(), 1);
    // the spreading and the note come later: their buttons wait for their windows
    EXPECT_FALSE(f->sbNF->isEnabled());
    for (QPushButton* b : f->Rateios)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // an emptied billing date is today again; the required fields in their order
    f->qryTabela.FieldByName("DT_FATURAMENTO").Clear();
    QWidget* away = f->edDtFaturamento;
    // Each save stops at the first required field still empty, so one message is queued per
    // attempt: the other party, then the condition, then the person responsible.
    prompter.expect(requiredMessage("Cliente / Fornecedor"));
    ctrl(f, Qt::Key_S);
    // any contact is the other party: here a customer
    typeAndLeave(f->edFornecedor, "OFICINA", away);
    EXPECT_EQ(column(f, "CHFORNECEDOR").toInt(), 10);
    prompter.expect(requiredMessage("Cond. de Pag."));
    ctrl(f, Qt::Key_S);
    typeAndLeave(f->edCondPag, "30 DIAS", away);
    prompter.expect(requiredMessage("Responsável  (Compras)"));
    ctrl(f, Qt::Key_S);
    EXPECT_FALSE(column(f, "CODIGO").isValid()); // no number taken by a refused save
    typeAndLeave(f->edVendedor, "BRUNO", away);
    ctrl(f, Qt::Key_S);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    // The cleared billing date was stored as 20/05/2024; 10, 20 and 2 are the keys of the contact,
    // the person responsible and the condition picked above.
    EXPECT_EQ(rows("select CODIGO, NUM_NF, TIPO, DT_FATURAMENTO, CHFORNECEDOR, CH_COD_VENDEDOR, CHCONDPAG, "
                   "TIPO_COMPRA_NFENTRADA from TBL_COMPRA"),
              QStringList{"57|DEV-57|D|20/05/2024|10|20|2|N"});
    EXPECT_EQ(f->Cod_Registro.toInt(), 57);
    EXPECT_EQ(scalar("select count(*) from TBL_HIST_CADASTRO").toInt(), 0);

    // a number already given stays at later saves, an empty one is filled; the kind is chosen
    document(58, "NUM_NF = '000123'");
    document(59, "NUM_NF = NULL");
    for (int codigo : {58, 59}) {
        TFCadCompra_nfe* g = open(false, codigo);
        ctrl(g, Qt::Key_E);
        g->rgTipo->item(1)->click();
        ctrl(g, Qt::Key_S);
        EXPECT_EQ(g->qryTabela.State(), db::DataSetState::Browse);
        delete g;
    }
    EXPECT_EQ(rows("select CODIGO, NUM_NF, TIPO from TBL_COMPRA where CODIGO > 57 order by 1"),
              QStringList({"58|000123|V", "59|DEV-59|V"}));
}

TEST_F(EntradaTest, GeraMovOnAnInvalidNewDocumentSavesNothingAndOpensNothing) {
    TFCadCompra_nfe* f = open(true);
    ModalScript none;
    // The button runs the document's required-field checks before a movement is offered. The first
    // missing field ends it, so there is no stored document for a movement to point to.
    prompter.expect(requiredMessage("Cliente / Fornecedor"));
    clickEntrada(f->sbMovimento);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_COMPRA").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 0);
}

TEST_F(EntradaTest, GeraMovHandsTheDocumentsValuesAndAMovementLocksTheCondition) {
    // The missing billing date is there to be filled on the way, and the line is worth 2 x 10,50 =
    // 21,00, the value the movement must receive.
    document(57, "DT_FATURAMENTO = NULL, CHCONDPAG = 2");
    line(1, 57, 1, "2", "10.50");
    TFCadCompra_nfe* f = open(false, 57);
    EXPECT_EQ(f->sbMovimento->text(), "Gera Mov.");
    EXPECT_FALSE(f->sbApagaParc->isEnabled());
    EXPECT_TRUE(f->edCondPag->isEnabled());

    // closed without a movement: told so, the condition stays free
    {
        ModalScript script;
        // Both messages come from the Escape: first the question about unsaved changes, then the
        // notice that no movement was created.
        script.then([&](QDialog* w) {
            prompter.expect("Deseja Salvar as alterações?", "Não");
            prompter.expect("O movimento não foi criado!");
            QTest::keyClick(w, Qt::Key_Escape);
        });
        clickEntrada(f->sbMovimento);
    }
    EXPECT_EQ(prompter.pending(), 0);
    // The billing date was filled and stored even though no movement followed; the link stays
    // empty and PAG stays N.
    EXPECT_EQ(rows("select CHCOD_MOVIMENTO, PAG, DT_FATURAMENTO from TBL_COMPRA"),
              QStringList{"|N|20/05/2024"});
    EXPECT_TRUE(f->edCondPag->isEnabled());
    EXPECT_EQ(f->pnMovimento->text(), "Movimentação Financeira não Gerada");

    ModalScript script;
    script.then([&](QDialog* w) {
        auto* m = qobject_cast<FakeMovementEditor*>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->Inclusao);
        EXPECT_EQ(m->Tipo_DC, "D");
        EXPECT_EQ(m->Num_Doc, "DEV-57");
        EXPECT_EQ(m->Historico, "Devolução mercadoria / Entrada Nº. 57");
        EXPECT_EQ(m->Valor, *db::Money::fromStoredText("21"));
        EXPECT_EQ(m->Dt_Faturamento, QDate(2024, 5, 20));
        EXPECT_EQ(m->Cod_Contato, 10);
        EXPECT_EQ(m->Cod_CondPag, 2);
        // 7 and 57 are the origin and the key of the document; a reminder made from this editor
        // carries the same pair.
        EXPECT_EQ(m->Origem, 7);
        EXPECT_EQ(m->Ch_Origem, 57);
        QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    clickEntrada(f->sbMovimento);
    const int grupo = scalar("select COD_MOVIMENTO from TBL_MOVIMENTO").toInt();
    ASSERT_GT(grupo, 0);
    EXPECT_EQ(column(f, "CHCOD_MOVIMENTO").toInt(), grupo);
    EXPECT_EQ(f->sbMovimento->text(), "Mov. " + QString::number(grupo));
    EXPECT_EQ(f->pnMovimento->text(), "Movimentação Financeira Gerada");
    EXPECT_TRUE(f->sbApagaParc->isEnabled());
    // A linked movement locks the condition but leaves the billing date open to change.
    EXPECT_FALSE(f->edCondPag->isEnabled());
    EXPECT_TRUE(f->edDtFaturamento->isEnabled());
    f->PageControl2->setCurrentWidget(f->TabParcelas);
    ASSERT_EQ(f->Movimento->qryparcelas.RecordCount(), 1);
    EXPECT_EQ(f->Movimento->qryparcelas.FieldByName("NUM_DOC").AsString(), "DEV-57");
}

TEST_F(EntradaTest, ExcluirParcelasMarksTheWholeGroupEvenWithANoteAndFreesTheDocument) {
    // The linked note has status AUTORIZADA, to show that it does not hold back the exclusion.
    exec("INSERT INTO TBL_NFE (CODIGO, STATUS_NFE, STATUS_NFE_CURTO) VALUES (70, 'AUTORIZADA', 'E')");
    linkedDocument(", CHNF_2 = 70");
    groupWorthDocument();
    // Movements and items come in one list, so a single comparison covers the group. Sorted by
    // letter and key, the items (I) come before the movements (M), and the dates are cast to text
    // so that the time is compared too.
    const QString marks = "select 'M', COD_MOVIMENTO, EXCLUSAO, CAST(DT_EXCLUSAO AS VARCHAR(24)) from "
                          "TBL_MOVIMENTO union all select 'I', COD_ITENS_MOV, EXCLUSAO, CAST(DT_EXCLUSAO AS "
                          "VARCHAR(24)) from TBL_ITENS_MOV order by 1, 2";
    const QString row = "select CHCOD_MOVIMENTO, PAG, CAST(DATAPAG AS VARCHAR(10)) from TBL_COMPRA";
    const QStringList before = rows(marks);
    TFCadCompra_nfe* f = open(false, 57);
    f->PageControl2->setCurrentWidget(f->TabParcelas);
    EXPECT_EQ(f->Movimento->qryparcelas.RecordCount(), 3);
    EXPECT_TRUE(f->cbPag->isChecked());

    prompter.expect(MovementHandOff::kQuestao, "Não");
    clickEntrada(f->sbApagaParc);
    EXPECT_EQ(rows(marks), before);
    EXPECT_EQ(rows(row), QStringList{"100|S|2024-05-01"});

    prompter.expect(MovementHandOff::kQuestao, "Sim");
    clickEntrada(f->sbApagaParc);
    const QString at = "2024-05-20 09:30:00.0000";
    // the installment without items is marked too
    EXPECT_EQ(rows(marks), (QStringList{"I|901|S|" + at, "I|902|S|" + at, "M|100|S|" + at, "M|101|S|" + at,
                                        "M|102|S|" + at}));
    // The movement rows stay in their tables with a mark; in the document the link and the payment
    // date are emptied and PAG returns to N.
    EXPECT_EQ(rows(row), QStringList{"|N|"});
    EXPECT_FALSE(f->cbPag->isChecked());
    EXPECT_FALSE(f->Movimento->qryparcelas.Active() && f->Movimento->qryparcelas.RecordCount() > 0);
    EXPECT_EQ(f->sbMovimento->text(), "Gera Mov.");
    EXPECT_FALSE(f->sbApagaParc->isEnabled());
    EXPECT_TRUE(f->edCondPag->isEnabled());

    // a new movement may follow
    ModalScript script;
    // Set from inside the callback to show that a dialog did open, and opened for a new movement
    // instead of on group 100.
    bool novo = false;
    script.then([&](QDialog* w) {
        auto* m = qobject_cast<FakeMovementEditor*>(w);
        ASSERT_NE(m, nullptr);
        novo = m->Inclusao;
        QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    clickEntrada(f->sbMovimento);
    EXPECT_TRUE(novo);
    EXPECT_GT(column(f, "CHCOD_MOVIMENTO").toInt(), 0);
    EXPECT_NE(column(f, "CHCOD_MOVIMENTO").toInt(), 100);
}

TEST_F(EntradaTest, AGroupWithoutTheButtonsRightIsRefusedBeforeAnything) {
    linkedDocument();
    groupWorthDocument();
    int code = 1;
    // Status F for group 1 on screen 258 takes away the right to the button named in DESCRICAO.
    // The keys run on: 1 for sbMovimento, 2 for sbApagaParc.
    for (const char* button : {"sbMovimento", "sbApagaParc"})
        exec(QString("INSERT INTO TBL_GRUPO_PERMISSAO (CODIGO, CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES "
                     "(%1, 1, '%2', 'F', 258)")
                 .arg(code++)
                 .arg(button));
    const QStringList before = rows("select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1");
    TFCadCompra_nfe* f = open(false, 57);
    ModalScript none;
    for (QPushButton* b : {f->sbMovimento, f->sbApagaParc}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Only the refusal is queued, not the question about the installments, so the right has to
        // be checked before the question. The buttons themselves stay enabled, as clickEntrada
        // asserts.
        prompter.expect(kEntradaRecusado);
        clickEntrada(b);
        EXPECT_EQ(prompter.pending(), 0);
    }
    EXPECT_EQ(rows("select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1"), before);
    EXPECT_EQ(rows("select CHCOD_MOVIMENTO, PAG from TBL_COMPRA"), QStringList{"100|S"});
}

// Document 57 with two lines worth 2 x 10 + 1 x 20 = 40,00, linked to movement group 100, so a
// deletion has both lines and movements to deal with.
class EntradaDeletionTest : public EntradaTest {
protected:
    void SetUp() override {
        EntradaTest::SetUp();
        linkedDocument();
        line(1, 57, 1, "2", "10");
        line(2, 57, 2, "1", "20");
        groupWorthDocument();
    }
    // One string per table, its rows joined by semicolons, so an emptied table keeps its place as
    // an empty string and the list has four entries either way.
    QStringList snapshot() {
        QStringList all;
        for (const char* sql : {"select CODIGO, CHCOD_MOVIMENTO from TBL_COMPRA",
                                "select CODIGO, CHCOMPRA from TBL_ITENS_COMPRA order by 1",
                                "select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1",
                                "select COD_ITENS_MOV, EXCLUSAO from TBL_ITENS_MOV order by 1"})
            all << rows(sql).join(";");
        return all;
    }
};

TEST_F(EntradaDeletionTest, EveryQuestionAndRefusalComesFirstThenOneTransactionDeletesAll) {
    const QStringList before = snapshot();
    TFCadCompra_nfe* f = open(false, 57);
    // Each list holds the answers up to the point where the deletion stops. For group F two yes
    // answers are followed by a refusal, where group A gets the final question.
    const struct {
        const char* trace;
        QStringList answers; // movement, lines, final
        const char* group;
    } refusals[] = {{"movement", {"Não"}, "A"},
                    {"lines", {"Sim", "Não"}, "A"},
                    {"final", {"Sim", "Sim", "Não"}, "A"},
                    {"group F", {"Sim", "Sim"}, "F"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.trace);
        loginAs(1, 1, r.group, "ADMINISTRADOR");
        const QString questions[] = {PurchaseDeletion::kMovimento, PurchaseDeletion::kItens,
                                     "Confirma a exclusão?"};
        for (int i = 0; i < r.answers.size(); ++i)
            prompter.expect(questions[i], r.answers[i]);
        if (QString(r.group) == "F") prompter.expect("Usuário sem acesso a essa opção!");
        ctrl(f, Qt::Key_D);
        EXPECT_EQ(prompter.pending(), 0);
        // The same editor serves every case, so a refusal has to leave both the tables and the
        // open document as they were.
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(f->keyField().AsInteger(), 57);
        EXPECT_EQ(f->qryItensCompra.RecordCount(), 2);
    }
    loginAs(1, 1, "A", "ADMINISTRADOR");
    prompter.expect(PurchaseDeletion::kMovimento, "Sim")
        .expect(PurchaseDeletion::kItens, "Sim")
        .expect("Confirma a exclusão?", "Sim");
    ctrl(f, Qt::Key_D);
    // The document and its lines are gone from their tables, while the movements and their items
    // stay there marked S.
    EXPECT_EQ(snapshot(), QStringList({"", "", "100|S;101|S;102|S", "901|S;902|S"}));
    EXPECT_TRUE(f->qryTabela.IsEmpty());
}

TEST_F(EntradaTest, AReminderNamesTheDocumentAndTheAgendaOpensItFromThere) {
    FormRegistry::add<TFCadAgenda>();
    setRights(TFCadAgenda::Spec().screen, "X", "X", "X", "X");
    document(57);
    TFCadCompra_nfe* f = open(false, 57);
    f->PageControl1->setCurrentWidget(f->TabAgenda);
    {
        ModalScript script;
        // The dialog gets nothing but Escape, yet the reminder is in the table below with its
        // origin, contact and text filled in.
        script.then([](QDialog* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QTest::mouseClick(f->Lembretes->spinclui_agenda, Qt::LeftButton);
    }
    EXPECT_EQ(
        rows("select ORIGEM, CHORIGEM, CH_COD_CLIENTE, TIPO, CAST(DESCRICAO AS VARCHAR(200)) from "
             "TBL_AGENDA"),
        QStringList{"7|57|10|Memorando|Origem do lembrete (Devolução mercadorias / Entrada) de número 57."});
    EXPECT_EQ(f->Lembretes->qryagenda.RecordCount(), 1);
    const int agenda = scalar("select COD_AGENDA from TBL_AGENDA").toInt();
    delete f;

    // "Visualiza" in the appointment opens this document on its key, without "Novo" and "Excluir"
    auto* a = openEditor<TFCadAgenda>(false, agenda);
    ASSERT_TRUE(a->sbVisualiza->isVisible());
    // Stays 0 if no dialog opens, so the check at the end also shows that the callback ran.
    int shown = 0;
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* e = qobject_cast<TFCadCompra_nfe*>(w);
        ASSERT_NE(e, nullptr);
        shown = e->keyField().AsInteger();
        EXPECT_FALSE(e->spIncluir->isVisible());
        EXPECT_FALSE(e->spExcluir->isVisible());
        EXPECT_EQ(e->edFornecedor->edLookup->text(), QString("OFICINA CENTRAL"));
        e->close();
    });
    QTest::mouseClick(a->sbVisualiza, Qt::LeftButton);
    EXPECT_EQ(shown, 57);
}

// The stand-in movement editor is compiled by moc here, once for the whole executable.
#include "moc_FakeMovementEditor.cpp"
