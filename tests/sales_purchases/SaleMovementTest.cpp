/*
 * Drives the sale window with real clicks and keys to check how a sale's money reaches the
 * movement editor, how the link comes back and how it is undone. Each test seeds its rows through
 * SQL, opens the window and then compares both the window and the tables. Since an editor opened
 * by a click is modal, its ModalScript and the expected prompts have to be set up before that
 * click, and the script's body runs inside it. The last test does the same for the reminders
 * attached to a sale.
 */
#include "CadAgendaU.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbGrid.h"
#include "DocumentReminders.h"
#include "GeralU.h"
#include "ModalScript.h"
#include "MovementHandOff.h"
#include "SaleFixture.h"
#include "SaleMovementFakes.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString kGerada = "Movimentação Financeira Gerada";
const QString kNaoGerada = "Movimentação Financeira não Gerada";
const QString kComNFe = "Exclusão não permitida pois já existe uma NFe gerada para esta Venda!!!";
const QString kQuestao = "Deseja realmente excluir as parcelas já geradas?";

} // namespace

// The sale's money side handed to the movement editor, and its reminders.
class SaleMovementTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        // The fake is registered under the name the sale window opens, so the hand-off lands in an
        // object whose received values can be read.
        FormRegistry::add("TFCadMovimento", 9005,
                          [] { return static_cast<TForm*>(new FakeMovementEditor("TBL_VENDA")); });
        setRights(9005, "X", "X", "X", "X");
    }
    // Sale `code` of customer 1 with a line worth `price`.
    void saleWithTotal(int code, const QString& price, const QString& more = {}) {
        sale(code, 2, more);
        // The line takes the sale's code as its own key, and its quantity of 1 makes the sale's
        // total equal to the price.
        line(code, code, "1", price);
    }
    // Group 100 of sale 1: two open installments, the second without items.
    void linkedSale(const QString& more = {}) {
        // Extra columns are glued onto this list, so `more` has to begin with a comma, as in ",
        // CHNF_2 = 70".
        saleWithTotal(1, "100", "CHCOD_MOVIMENTO = 100, PAG = 'S', DATAPAG = '2024-05-01'" + more);
        // Gives movement 100 as installment 1 and 101 as installment 2, both grouped under 100,
        // the code of the first. ORIGEM 4 with CH_ORIGEM 1 ties them to sale 1.
        for (int p = 0; p < 2; ++p)
            exec(QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                         "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, BAIXA) VALUES (%1, 100, %2, "
                         "'C', 'VD-1', 1, 2, 4, 1, 'N')")
                     .arg(100 + p)
                     .arg(p + 1));
        exec("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (1, "
             "100, "
             "15, 100)");
    }
    // Columns are joined with "|" and a null comes out empty: a linked, paid sale reads
    // "100|S|2024-05-01", an unlinked and unpaid one "|N|".
    QStringList saleRow(int code = 1) {
        return rows(QString("select CHCOD_MOVIMENTO, PAG, CAST(DATAPAG AS VARCHAR(10)) from TBL_VENDA where "
                            "CODIGO = %1")
                        .arg(code));
    }
    // A disabled button would ignore the mouse, so that is reported here rather than as a puzzling
    // failure later. The assertion leaves this helper alone; the calling test goes on.
    static void click(QPushButton* b) {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void showInstallments(TFCadVenda* f) { f->PageControl1->setCurrentWidget(f->TabSheet2); }
};

TEST_F(SaleMovementTest, GeraMovHandsTheSalesValuesAndShowsTheLinkItGot) {
    saleWithTotal(57, "100.005", "CHCONDPAG = 2, DT_FATURAMENTO = '2024-05-15'");
    TFCadVenda* f = open(false, 57, 2);
    EXPECT_EQ(f->sbMovimento->text(), QString("Gera Mov."));
    EXPECT_FALSE(f->sbApagaParc->isEnabled());

    ModalScript script;
    script.then([&](QDialog* w) {
        auto* m = qobject_cast<TFCadMovimentoVenda*>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->Inclusao);
        EXPECT_EQ(m->Tipo_DC, QString("C"));
        EXPECT_EQ(m->Num_Doc, QString("VD-57"));
        EXPECT_EQ(m->Historico, QString("Entrada Venda Nº. 57"));
        // The price of 100.005 ends in half a cent, so this also pins the rounding: the editor
        // must receive 100.01, not 100.00.
        EXPECT_EQ(m->Valor, *db::Money::fromStoredText("100.01"));
        EXPECT_EQ(m->Dt_Faturamento, QDate(2024, 5, 15));
        EXPECT_FALSE(m->Dt_Baixa.isValid()) << "not paid: not settled";
        EXPECT_EQ(m->Cod_Contato, 1);
        EXPECT_EQ(m->Cod_CondPag, 2);
        EXPECT_EQ(m->Origem, 4);
        EXPECT_EQ(m->Ch_Origem, 57);
        // the sale's movement editor keeps its navigation
        auto* navegacao = m->findChild<QWidget*>("PanelBtn1");
        ASSERT_NE(navegacao, nullptr);
        EXPECT_FALSE(navegacao->isHidden());
        // Values the sale has nothing to supply for must arrive as zero.
        for (int zero : {m->Cod_Conta_Fin, m->Cod_Tipo_Fatura, m->Origem_Sec, m->Ch_Origem_Sec})
            EXPECT_EQ(zero, 0);
        // Saving comes before Escape; closing with the new movement unsaved would raise the save
        // question instead.
        QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    click(f->sbMovimento);
    // The movement just saved is the single row of the table, so its code is the group the sale
    // must now point to.
    const int grupo = scalar("select COD_MOVIMENTO from TBL_MOVIMENTO").toInt();
    ASSERT_GT(grupo, 0);
    EXPECT_EQ(column(f, "CHCOD_MOVIMENTO").toInt(), grupo);
    EXPECT_EQ(f->sbMovimento->text(), "Mov. " + QString::number(grupo));
    EXPECT_EQ(f->pnMovimento->text(), kGerada);
    EXPECT_TRUE(f->pnMovimento->styleSheet().contains("teal"));
    EXPECT_TRUE(f->sbApagaParc->isEnabled());
    // These fields are locked while the sale has a movement; the deletion test checks that they
    // open again.
    for (QWidget* w : {static_cast<QWidget*>(f->edCondPag), static_cast<QWidget*>(f->edDtFaturamento),
                       static_cast<QWidget*>(f->cbcortesia)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    showInstallments(f);
    ASSERT_EQ(f->Movimento->qryparcelas.RecordCount(), 1);
    EXPECT_EQ(f->Movimento->qryparcelas.FieldByName("NUM_DOC").AsString(), QString("VD-57"));

    // F5 opens that movement
    ModalScript again;
    // With a link present the same editor opens on the existing group rather than inserting.
    // Nothing is changed, so Escape closes it without a question.
    again.then([&](QDialog* w) {
        auto* m = qobject_cast<TFCadMovimentoVenda*>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->Inclusao);
        EXPECT_EQ(m->keyField().AsInteger(), grupo);
        EXPECT_EQ(m->Origem, 4);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    QTest::keyClick(f, Qt::Key_F5);
}

TEST_F(SaleMovementTest, APaidSaleWithoutMovementIsHandedItsPaymentDate) {
    saleWithTotal(1, "80", "PAG = 'S', DATAPAG = '2024-03-05'");
    TFCadVenda* f = open(false, 1, 2);
    // Filled inside the script and compared after the click returns. If the editor never opened
    // they would stay invalid dates and the comparisons would fail.
    QDate baixa, faturamento;
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* m = static_cast<TFCadMovimentoVenda*>(w);
        baixa = m->Dt_Baixa;
        faturamento = m->Dt_Faturamento;
        QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    click(f->sbMovimento);
    EXPECT_EQ(baixa, QDate(2024, 3, 5));
    // The billing date must not be taken from the payment date of 5 March.
    EXPECT_EQ(faturamento, QDate(2024, 5, 1));
    EXPECT_EQ(rows("select BAIXA, CAST(DT_BAIXA AS VARCHAR(10)) from TBL_MOVIMENTO"),
              QStringList{"S|2024-03-05"});
}

TEST_F(SaleMovementTest, ClosingTheMovementEditorUnsavedLeavesTheSaleWithoutMovement) {
    saleWithTotal(1, "80");
    TFCadVenda* f = open(false, 1, 2);
    ModalScript script;
    script.then([&](QDialog* w) {
        // Two prompts follow one Escape: the editor asks about saving, then, after "Não", the user
        // is told that no movement was created.
        prompter.expect("Deseja Salvar as alterações?", "Não");
        prompter.expect("O movimento não foi criado!");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    click(f->sbMovimento);
    EXPECT_EQ(saleRow(), QStringList{"|N|"});
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 0);
    EXPECT_EQ(f->sbMovimento->text(), QString("Gera Mov."));
}

// One sale goes through four stages: refused because of its note, refused because an installment
// is settled, declined by the user, and finally confirmed. The first three must leave the sale's
// row as it was.
TEST_F(SaleMovementTest, ExcluirParcelasRefusedUnderANoteThenFreesTheSaleAgain) {
    linkedSale(", CHNF_2 = 70");
    exec("INSERT INTO TBL_NFE (CODIGO, STATUS_NFE, STATUS_NFE_CURTO) VALUES (70, 'AUTORIZADA', 'E')");
    TFCadVenda* f = open(false, 1, 2);
    EXPECT_EQ(f->sbMovimento->text(), QString("Mov. 100"));
    const QStringList before = saleRow();
    // refused before the question
    prompter.expect(kComNFe);
    click(f->sbApagaParc);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(saleRow(), before);
    // The window is closed before the note is unlinked by SQL, so that the next one reads the sale
    // afresh.
    delete f;

    exec("UPDATE TBL_VENDA SET CHNF_2 = NULL WHERE CODIGO = 1");
    // the sale paid at once: its money stays, refused before the question
    exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-05-01', CH_COD_CONTA_FIN = 1 WHERE "
         "COD_MOVIMENTO = 100");
    f = open(false, 1, 2);
    prompter.expect("Não é possível excluir as parcelas: a parcela 1 (Cód. Movimento 100) já foi baixada!");
    click(f->sbApagaParc);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(saleRow(), before);
    EXPECT_EQ(rows("select EXCLUSAO from TBL_MOVIMENTO order by 1"), (QStringList{"N", "N"}));
    // The window stays open while the settlement is undone, yet the next click gets as far as the
    // question: the settled check looks at the stored installments at click time.
    exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'N', DT_BAIXA = NULL, CH_COD_CONTA_FIN = NULL");
    prompter.expect(kQuestao, "Não");
    click(f->sbApagaParc);
    EXPECT_EQ(saleRow(), before);
    EXPECT_EQ(rows("select EXCLUSAO from TBL_MOVIMENTO order by 1"), (QStringList{"N", "N"}));

    prompter.expect(kQuestao, "Sim");
    click(f->sbApagaParc);
    // Deleting the installments clears the payment as well as the link: PAG goes from 'S' to 'N'
    // and the date is emptied.
    EXPECT_EQ(saleRow(), QStringList{"|N|"});
    // Deletion is a mark, not a removal: both installments and the item stay in their tables with
    // EXCLUSAO 'S'.
    EXPECT_EQ(rows("select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1"),
              (QStringList{"100|S", "101|S"}));
    EXPECT_EQ(rows("select EXCLUSAO from TBL_ITENS_MOV"), QStringList{"S"});
    showInstallments(f);
    // A closed query and an open one without rows both count as no installments; Active is tested
    // first so that a closed query isn't asked whether it is empty.
    EXPECT_FALSE(f->Movimento->qryparcelas.Active() && !f->Movimento->qryparcelas.IsEmpty());
    EXPECT_EQ(f->sbMovimento->text(), QString("Gera Mov."));
    EXPECT_EQ(f->pnMovimento->text(), kNaoGerada);
    EXPECT_FALSE(f->sbApagaParc->isEnabled());
    EXPECT_TRUE(f->sbMovimento->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(f->edCondPag), static_cast<QWidget*>(f->edDtFaturamento),
                       static_cast<QWidget*>(f->cbcortesia)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(SaleMovementTest, ButtonRightsOfScreenThirtyStopTheHandOff) {
    linkedSale();
    TFCadVenda* f = open(false, 1, 2);
    // The denials are stored after the window has opened, so they must take effect at the click.
    // The buttons stay enabled and answer with the message.
    for (const char* botao : {"sbMovimento", "sbApagaParc"})
        exec(
            QString("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, '%1', "
                    "'F', 30)")
                .arg(botao));
    prompter.expect(Msg_Nao_Autorizado);
    click(f->sbMovimento);
    prompter.expect(Msg_Nao_Autorizado);
    click(f->sbApagaParc);
    EXPECT_EQ(saleRow(), (QStringList{"100|S|2024-05-01"}));
}

TEST_F(SaleMovementTest, RemindersOfTheSaleCarryItsCustomerAndAreDeletedWithoutAQuestion) {
    FormRegistry::add<TFCadAgenda>();
    setRights(TFCadAgenda::Spec().screen, "X", "X", "X", "X");
    sale(1, 2);
    sale(2, 1);
    // Shares the number 1 with the sale but has ORIGEM 2, so a filter on CHORIGEM alone would
    // wrongly list it.
    exec("INSERT INTO TBL_AGENDA (COD_AGENDA, TIPO, ASSUNTO, DT_INICIO, ORIGEM, CHORIGEM, ALARME, REALIZADO) "
         "VALUES (10, 'Memorando', 'DE OUTRA ORIGEM', '2024-05-01 08:00', 2, 1, 'S', 'N')");
    TFCadVenda* f = open(false, 1, 2);
    f->PageControl2->setCurrentWidget(f->TabAgenda);
    DocumentReminders* r = f->Lembretes;
    EXPECT_TRUE(r->qryagenda.IsEmpty()) << "an order's reminder with the same number is not the sale's";
    int shown = 0;
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* a = qobject_cast<TFCadAgenda*>(w);
            ASSERT_NE(a, nullptr);
            // Taken while the editor is open, to find the row afterwards. Escape follows at once,
            // so the reminder must be stored without anything being typed.
            shown = a->keyField().AsInteger();
            QTest::keyClick(a, Qt::Key_Escape);
        });
        QTest::mouseClick(r->spinclui_agenda, Qt::LeftButton);
    }
    ASSERT_GT(shown, 0);
    // The empty fourth value is CHVEICULO, which the sale leaves unset, while the customer is
    // filled in.
    EXPECT_EQ(
        rows("select ORIGEM, CHORIGEM, CH_COD_CLIENTE, CHVEICULO, TIPO, CAST(DESCRICAO AS VARCHAR(200)) "
             "from TBL_AGENDA where COD_AGENDA = " +
             QString::number(shown)),
        QStringList{"4|1|1||Memorando|Origem do lembrete (Vendas / Orçamento de Vendas) de número 1."});
    ASSERT_EQ(r->qryagenda.RecordCount(), 1);

    // No answer is prepared, because this deletion must not ask. Unlike the installments, the row
    // is really removed, and the one left at the end is the order's reminder 10.
    QTest::mouseClick(r->spexclui_agenda, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_AGENDA where ORIGEM = 4").toInt(), 0);
    EXPECT_TRUE(r->qryagenda.IsEmpty());
    EXPECT_EQ(scalar("select count(*) from TBL_AGENDA").toInt(), 1);
}

// The fakes header is compiled by moc here, once for the whole executable.
#include "moc_FakeMovementEditor.cpp"
#include "moc_SaleMovementFakes.cpp"
