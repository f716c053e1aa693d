/*
 * Checks how a service order is tied to its financial movement: "Gera Mov." creates and links it,
 * "Excluir Parcelas" marks it deleted and unlinks it, and a notice appears when the order's total
 * changes afterwards. Most tests store orders and movements by SQL, open the order window, queue
 * the answers, click a button, and then compare both the database rows and the window's controls.
 * A fake movement editor takes the place of the real one in the form registry. Refusals are
 * checked by taking the movement marks before the click and finding them unchanged after it. The
 * last fixture instead adds a part to an order that already has its installments.
 */
#include "MovementHandOff.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbGrid.h"
#include "FakeMovementEditor.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "MovementHistory.h"
#include "OSFixture.h"
#include "OtherWorkstation.h"
#include "PartLinesFixture.h"
#include "Transaction.h"
#include "WhileShown.h"
#include "WindowInput.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

using TFCadMovimentoTeste = FakeMovementEditor;

// These are the captions after a link has been looked up. They differ in letter case from the
// first caption, "Movimentação Financeira não gerada", so a test can tell a refreshed panel from
// one just opened.
const QString kNaoGerada = "Movimentação Financeira não Gerada";
const QString kGerada = "Movimentação Financeira Gerada";

} // namespace

class MovementHandOffTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        // Saved before the fake editor is added; the other way round, restoring it would not give
        // a program without that editor.
        withoutMovementEditor = FormRegistry::save();
        FormRegistry::add("TFCadMovimento", 9005,
                          [] { return static_cast<TForm*>(new FakeMovementEditor("TBL_OS")); });
        setRights(9005, "X", "X", "X", "X");
    }
    // Order `code` of customer 1 with a part line worth `price`.
    void orderWithTotal(int code, const QString& price, const QString& more = {}) {
        // `more` holds further column assignments for the order, separated by commas. With a
        // single line of quantity 1, the order's total equals `price`.
        order(code, more);
        exec(QString("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (%1, 1, 1, %2)")
                 .arg(code)
                 .arg(price));
    }
    // Group 100 of order 1: three open installments, the last without items.
    void linkedOrder(const QString& more = {}) {
        // `more` is appended straight after the date, so it must be empty or begin with a comma.
        // Installments 100, 101 and 102 are numbered 1 to 3 and share CH_MOV_PARC1 = 100, which
        // makes them one group.
        orderWithTotal(1, "100", "CHCOD_MOVIMENTO = 100, DT_FATURAMENTO = '2024-05-01'" + more);
        for (int p = 0; p < 3; ++p)
            exec(QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                         "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, BAIXA) VALUES (%1, 100, %2, "
                         "'C', 'OS-1', 1, 2, 1, 1, 'N')")
                     .arg(100 + p)
                     .arg(p + 1));
        // Items 1 and 2, of 50 each, go to installments 100 and 101 and make up the order's 100.
        // Installment 102 stays without items, to show that marking does not depend on them.
        for (int i = 0; i < 2; ++i)
            exec(QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) "
                         "VALUES (%1, 50, 15, %2)")
                     .arg(i + 1)
                     .arg(100 + i));
    }
    // Lists movements as 'M' and items as 'I' in one result, sorted by letter and then code, so
    // items come first. It shows the deletion mark and its time, because deleting here marks rows
    // and does not remove them.
    QStringList marks() {
        return rows(
            "select 'M', COD_MOVIMENTO, EXCLUSAO, CAST(DT_EXCLUSAO AS VARCHAR(24)) from TBL_MOVIMENTO "
            "union all select 'I', COD_ITENS_MOV, EXCLUSAO, CAST(DT_EXCLUSAO AS VARCHAR(24)) from "
            "TBL_ITENS_MOV order by 1, 2");
    }
    // Link, paid flag and payment date joined by bars, with nulls left empty: "100|N|" is a linked
    // unpaid order, "|N|" an unlinked one.
    QStringList orderRow() {
        return rows("select CHCOD_MOVIMENTO, PAG, CAST(DATAPAG AS VARCHAR(10)) from TBL_OS where CODIGO = 1");
    }
    // Writes the settlement straight to the table, with no window involved, as if the money had
    // been received before the order was opened.
    void settle(int installment) {
        exec(QString(
                 "UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-05-10', CH_COD_CONTA_FIN = 1 WHERE "
                 "COD_MOVIMENTO = %1")
                 .arg(installment));
    }
    // A disabled button would ignore the click, and a test expecting no change could then pass for
    // the wrong reason. The assertion ends only this helper, not the test that called it.
    static void click(QPushButton* b) {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void showInstallments(TFCadOS* f) { f->PageControl2->setCurrentWidget(f->TabSheet2); }

    // The registry as it was before the fake editor was added, for the case in which "Gera Mov."
    // has no editor to open.
    std::shared_ptr<const FormRegistry::Saved> withoutMovementEditor;
};

TEST_F(MovementHandOffTest, HistoryTextPadsNoteNumbersWithoutCuttingThem) {
    // Numbers are padded to six digits, so 123 becomes 000123, while the seven digits of 1234567
    // are kept whole. With no numbers at all the text names the order instead.
    const struct {
        QList<qint64> numbers;
        const char* text;
    } cases[] = {{{123, 4567}, "N.F.: 000123 / 004567 (OS-55)"},
                 {{7, 1234567}, "N.F.: 000007 / 1234567 (OS-55)"},
                 {{}, "Entrada O.S. Nº. 55"}};
    for (const auto& c : cases)
        EXPECT_EQ(movement_history::texto(c.numbers, 55), QString::fromUtf8(c.text));
}

// By default the numbers come from TBL_FORMULARIO; with TOTALIZADO_NF set to NF_2 they come from
// TBL_NF_2. In both, the higher number is inserted first and the lower one is expected first, so
// the text follows the numbers and not the order of insertion.
TEST_F(MovementHandOffTest, HistoryReadsTheSheetsOrTheOlderNotesAsConfigured) {
    exec("INSERT INTO TBL_NATUREZA_OP (CODIGO, CFOP, DESCRICAO) VALUES (901, '5102', 'VENDA')");
    exec("INSERT INTO TBL_NF (CODIGO, TIPO, CHNATUREZA_OP, CHCLIENTE, DATA_EMISSAO) VALUES (1, 'P', 901, 1, "
         "'2024-05-01')");
    exec("INSERT INTO TBL_NF (CODIGO, TIPO, CHNATUREZA_OP, CHCLIENTE, DATA_EMISSAO) VALUES (2, 'P', 901, 1, "
         "'2024-05-01')");
    // sheets of two notes billed from order 55, and one of another order
    exec("INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES "
         "(1, 4567, 1, 1, 'S', 'N')");
    exec("INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES "
         "(2, 123, 2, 2, 'S', 'N')");
    exec("INSERT INTO TBL_ITENS_NF (CODIGO, CHNF, CHOS) VALUES (1, 1, 55)");
    exec("INSERT INTO TBL_ITENS_NF (CODIGO, CHNF, CHOS) VALUES (2, 2, 55)");
    // Order 56 has an item on note 1 but nothing in TBL_ITENS_NF_2, so under the NF_2 setting it
    // gets the text without note numbers.
    exec("INSERT INTO TBL_ITENS_NF (CODIGO, CHNF, CHOS) VALUES (3, 1, 56)");
    exec("INSERT INTO TBL_NF_2 (CODIGO, NUMERO) VALUES (9, 1234567)");
    exec("INSERT INTO TBL_NF_2 (CODIGO, NUMERO) VALUES (8, 7)");
    exec("INSERT INTO TBL_ITENS_NF_2 (CODIGO, CHNF_2, CHOS) VALUES (1, 9, 55)");
    exec("INSERT INTO TBL_ITENS_NF_2 (CODIGO, CHNF_2, CHOS) VALUES (2, 8, 55)");
    db::Transaction t(&Modulo->Conect);
    EXPECT_EQ(movement_history::Historico_OS(t, 55), QString("N.F.: 000123 / 004567 (OS-55)"));
    EXPECT_EQ(movement_history::Historico_OS(t, 57), QString("Entrada O.S. Nº. 57"));
    // The setting takes effect on the next call, within the same transaction.
    config("TOTALIZADO_NF", "NF_2");
    EXPECT_EQ(movement_history::Historico_OS(t, 55), QString("N.F.: 000007 / 1234567 (OS-55)"));
    EXPECT_EQ(movement_history::Historico_OS(t, 56), QString("Entrada O.S. Nº. 56"));
}

// Before any link is shown the panel keeps its first caption, already in the colours of an order without
// a movement: the light face colour behind grey text, on a new order and on a stored one alike.
// The notice of a document's total changed under its movement: both totals (with the interest or discount
// of the condition its installments were made with, when they had one), and what the installments must
// follow by what was received.
TEST(MovementHandOffNotice, TellsBothTotalsAndWhatTheInstallmentsMustFollow) {
    // The parsed value is dereferenced unchecked, so the literals must be valid amounts with a
    // decimal point.
    auto m = [](const char* v) { return *db::Money::fromStoredText(v); };
    const QString gerado = ", mas o movimento 9 foi gerado antes dessa mudança.\n";
    // Each `d` holds the old and new total, the same two after the payment condition, the movement
    // number, and the counts of received and open installments. The amount to settle comes from
    // the second pair: 122,40 - 102,00 = 20,40 and 142,50 - 95,00 = 47,50. The part in brackets is
    // expected only where the two pairs differ.
    const struct {
        const char* caso;
        MovementHandOff::Divergencia d;
        QString aviso;
    } casos[] = {
        {"nothing received",
         {m("100"), m("80"), m("100"), m("80"), 9, 0, 3},
         "O total da venda nº 5 passou de 100,00 para 80,00" + gerado +
             "Para acertar, use \"Excluir Parcelas\" e depois \"Gera Mov.\" novamente."},
        {"one received, with interest",
         {m("100"), m("120"), m("102"), m("122.40"), 9, 1, 2},
         "O total da venda nº 5 passou de 100,00 para 120,00 (de 102,00 para 122,40 com os juros da condição "
         "de pagamento)" +
             gerado +
             "Como já há parcela baixada, acrescente 20,40 às parcelas em aberto do movimento (botão "
             "\"Mov. 9\")."},
        {"all received, with a discount, more owed",
         {m("100"), m("150"), m("95"), m("142.50"), 9, 3, 0},
         "O total da venda nº 5 passou de 100,00 para 150,00 (de 95,00 para 142,50 com o desconto da "
         "condição "
         "de pagamento)" +
             gerado +
             "Todas as parcelas do movimento já foram baixadas: lance no movimento (botão \"Mov. 9\") "
             "uma nova parcela de 47,50 com o que falta."},
        {"all received, less owed",
         {m("100"), m("80"), m("100"), m("80"), 9, 2, 0},
         "O total da venda nº 5 passou de 100,00 para 80,00" + gerado +
             "Todas as parcelas do movimento já foram baixadas, com 20,00 acima do total da venda nº 5: esse "
             "valor deve ser devolvido."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MovementHandOff::diferenca("da venda nº 5", c.d), c.aviso) << c.caso;
}

TEST_F(MovementHandOffTest, ThePanelOpensInTheColoursOfAnOrderWithoutMovement) {
    order(55);
    for (const bool nova : {true, false}) {
        SCOPED_TRACE(nova ? "new order" : "stored order");
        TFCadOS* f = open(nova, 55);
        QLabel* panel = f->pnMovimento;
        ASSERT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->text(), QString("Movimentação Financeira não gerada"));
        // The panel is painted into an image because a palette alone does not prove which colours
        // reach the screen. Pixel (1, 1) lies in the corner, away from the caption, and so shows
        // the background.
        const QImage seen = panel->grab().toImage();
        EXPECT_EQ(seen.pixelColor(1, 1), panel->palette().color(QPalette::Light));
        // the darkest ink of the caption is the grey, not the default black
        int darkest = 255;
        // Smoothed letter edges blend into the light background, so the darkest pixel is the
        // closest to the text colour itself. Black text would bring it near 0; the grey gives
        // about 128, with 12 allowed for smoothing.
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                darkest = std::min(darkest, qGray(seen.pixel(x, y)));
        EXPECT_NEAR(darkest, 128, 12);
        // A new order counts as changed even when nothing was typed, so closing it asks about
        // saving; the stored one closes without a question.
        if (nova) prompter.expect("Deseja Salvar as alterações?", "Não");
        f->close();
    }
}

TEST_F(MovementHandOffTest, GeraMovSavesTheOrderAndPrefillsANewMovementThenShowsItsLink) {
    // The price has half a cent, so the total must round up to 100,01. The order is paid but has
    // no movement and no billing date, which sets up the dates checked in the editor.
    orderWithTotal(55, "100.005", "PAG = 'S', DATAPAG = '2024-03-05', CHCONDPAG = 2, DT_FATURAMENTO = NULL");
    TFCadOS* f = open(false, 55);
    EXPECT_EQ(f->sbMovimento->text(), QString("Gera Mov."));
    EXPECT_EQ(f->pnMovimento->text(), QString("Movimentação Financeira não gerada"));
    EXPECT_FALSE(f->sbApagaParc->isEnabled());

    ModalScript script;
    // Runs inside the movement editor while the click on "Gera Mov." is still waiting for it to
    // close, so these values are what the order handed over before anything was typed.
    script.then([&](QDialog* w) {
        auto* m = qobject_cast<TFCadMovimentoTeste*>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->Inclusao);
        EXPECT_FALSE(m->PanelBtn1->isVisible());
        EXPECT_EQ(m->Tipo_DC, QString("C"));
        EXPECT_EQ(m->Num_Doc, QString("OS-55"));
        EXPECT_EQ(m->Historico, QString("Entrada O.S. Nº. 55"));
        EXPECT_EQ(m->Valor, *db::Money::fromStoredText("100.01"));
        EXPECT_EQ(m->Dt_Faturamento, QDate(2024, 5, 20)); // the empty billing date became today
        EXPECT_EQ(m->Dt_Baixa, QDate(2024, 3, 5));        // paid without movement: born settled
        EXPECT_EQ(m->Cod_Contato, 1);
        EXPECT_EQ(m->Cod_CondPag, 2);
        EXPECT_EQ(m->Origem, 1);
        EXPECT_EQ(m->Ch_Origem, 55);
        // The order has nothing to offer for these fields, and zero stands for "not chosen".
        for (int zero : {m->Cod_Conta_Fin, m->Cod_Tipo_Fatura, m->Origem_Sec, m->Ch_Origem_Sec})
            EXPECT_EQ(zero, 0);
        // Ctrl+S stores the movement before Escape closes the editor. Closing without saving is
        // the subject of the next test.
        QTest::keyClick(m, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    click(f->sbMovimento);
    // Today's date must be in the table and not just in the editor, which shows that the order
    // itself was saved during the hand-off.
    EXPECT_EQ(rows("select CAST(DT_FATURAMENTO AS VARCHAR(10)) from TBL_OS where CODIGO = 55"),
              QStringList{"2024-05-20"});
    // The number is read back from the table, since it is drawn when the movement is saved. The
    // checks below compare the order's link and the button's caption with it.
    const int grupo = scalar("select COD_MOVIMENTO from TBL_MOVIMENTO").toInt();
    ASSERT_GT(grupo, 0);
    // what the movement editor wrote is shown, with its status and locks
    EXPECT_EQ(column(f, "CHCOD_MOVIMENTO").toInt(), grupo);
    EXPECT_EQ(column(f, "PAG").toString(), QString("S"));
    EXPECT_TRUE(f->cbPag->isChecked());
    EXPECT_EQ(f->sbMovimento->text(), "Mov. " + QString::number(grupo));
    EXPECT_EQ(f->pnMovimento->text(), kGerada);
    EXPECT_TRUE(f->sbApagaParc->isEnabled());
    // The payment condition and billing date went into the movement, so they are locked while the
    // link exists. "Excluir Parcelas" unlocks them again.
    EXPECT_FALSE(f->edCondPag->isEnabled());
    EXPECT_FALSE(f->edDtFaturamento->isEnabled());
    showInstallments(f);
    ASSERT_EQ(f->Movimento->qryparcelas.RecordCount(), 1);
    EXPECT_EQ(f->Movimento->qryparcelas.FieldByName("NUM_DOC").AsString(), QString("OS-55"));
    EXPECT_EQ(f->Movimento->grdParcelas->model()->rowCount(), 1);

    // a second click opens that movement
    ModalScript again;
    // With a link present the same button opens the stored movement: not in insertion, and
    // standing on the group's number.
    again.then([&](QDialog* w) {
        auto* m = qobject_cast<TFCadMovimentoTeste*>(w);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->Inclusao);
        EXPECT_EQ(m->keyField().AsInteger(), grupo);
        EXPECT_EQ(m->Origem, 1);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    click(f->sbMovimento);
}

TEST_F(MovementHandOffTest, ClosingTheMovementEditorUnsavedSaysNoMovementWasCreated) {
    orderWithTotal(1, "80");
    TFCadOS* f = open(false, 1);
    ModalScript script;
    script.then([&](QDialog* w) {
        // The two messages come in this order: first the editor asks about its unsaved record,
        // then the order reports that no movement exists.
        prompter.expect("Deseja Salvar as alterações?", "Não");
        prompter.expect("O movimento não foi criado!");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    click(f->sbMovimento);
    // The order stays unpaid and unlinked, so "Gera Mov." can be tried again.
    EXPECT_EQ(orderRow(), QStringList{"|N|"});
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO").toInt(), 0);
    EXPECT_EQ(f->sbMovimento->text(), QString("Gera Mov."));
}

TEST_F(MovementHandOffTest, GeraMovNeedsATotalNoCourtesyAndTheMovementEditor) {
    orderWithTotal(1, "80");
    order(2);
    orderWithTotal(3, "80", "CORTESIA = 'S'");
    const struct {
        int order;
        bool registered;
        // Order 1 is the one that qualifies, order 2 has no lines and so no total, and order 3 is
        // a courtesy. The last case takes order 1 again without the editor, so the missing editor
        // is the sole reason for the button being disabled.
        bool enabled;
    } cases[] = {{1, true, true}, {2, true, false}, {3, true, false}, {1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // The fake editor is not registered again inside the loop, so a case without it has to
        // come last.
        if (!c.registered) FormRegistry::restore(withoutMovementEditor);
        TFCadOS* f = open(false, c.order);
        EXPECT_EQ(f->sbMovimento->isEnabled(), c.enabled);
        delete f;
    }
}

TEST_F(MovementHandOffTest, ExcluirParcelasIsRefusedUnderAnNFeAndChangesNothingOnNao) {
    linkedOrder(", CHNF_2 = 5");
    const QStringList before = marks();
    TFCadOS* f = open(false, 1);
    ASSERT_TRUE(f->sbApagaParc->isEnabled());
    prompter.expect("Exclusão não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    click(f->sbApagaParc);
    delete f;

    // a note written by another workstation after the order was read
    exec("UPDATE TBL_OS SET CHNF_2 = NULL WHERE CODIGO = 1");
    f = open(false, 1);
    // The open window still holds an order without a note, so the refusal can only come from
    // reading the row again at the click.
    exec("UPDATE TBL_OS SET CHNF_2 = 6 WHERE CODIGO = 1");
    prompter.expect("Exclusão não permitida pois já existe uma NFe gerada para esta O.S.!!!");
    click(f->sbApagaParc);
    exec("UPDATE TBL_OS SET CHNF_2 = NULL WHERE CODIGO = 1");

    prompter.expect(MovementHandOff::kQuestao, "Não");
    click(f->sbApagaParc);
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(orderRow(), QStringList{"100|N|"});
    // Neither a refusal nor a "Não" may leave the order in edit state.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
}

// Money received stays: a settled installment refuses "Excluir Parcelas" before its question, and one settled
// on another workstation while the question waits refuses it after "Sim"; nothing is marked either way.
TEST_F(MovementHandOffTest, ExcluirParcelasIsRefusedWhileAnInstallmentOfTheGroupIsSettled) {
    linkedOrder(", PAG = 'S', DATAPAG = '2024-05-10'");
    const struct {
        const char* when;
        bool beforeQuestion;
        QString refusal;
    } cases[] = {
        {"settled before", true,
         "Não é possível excluir as parcelas: a parcela 2 (Cód. Movimento 101) já foi baixada!"},
        {"settled while the question waits", false,
         "Não é possível excluir as parcelas: as parcelas 1 (Cód. Movimento 100) e 2 (Cód. Movimento "
         "101) já foram baixadas!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // The first case settles 101 and the second 100 and 101, so every pass starts by opening
        // all installments again.
        exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'N', DT_BAIXA = NULL, CH_COD_CONTA_FIN = NULL");
        if (c.beforeQuestion) settle(101);
        const QStringList before = marks();
        TFCadOS* f = open(false, 1);
        // Built only for the second case, and kept until the end of the pass so that it is still
        // there when the question appears during the click.
        std::optional<WhileShown> outra;
        if (!c.beforeQuestion) {
            outra.emplace(MovementHandOff::kQuestao, [&] {
                // Settles two installments over a separate connection, after the window's first
                // check has passed. "Sim" must therefore be followed by a second check, whose
                // refusal names both 100 and 101 and uses the plural.
                otherWorkstationExec(copy.mainPath(), "UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = "
                                                      "'2024-05-20', CH_COD_CONTA_FIN = 1 WHERE "
                                                      "COD_MOVIMENTO IN (100, 101)");
            });
            prompter.expect(MovementHandOff::kQuestao, "Sim");
        }
        prompter.expect(c.refusal);
        click(f->sbApagaParc);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(marks(), before);
        // The order keeps its own paid flag and date along with the link, since nothing was
        // undone.
        EXPECT_EQ(orderRow(), QStringList{"100|S|2024-05-10"});
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_EQ(column(f, "CHCOD_MOVIMENTO").toInt(), 100);
        EXPECT_EQ(f->sbMovimento->text(), QString("Mov. 100"));
        EXPECT_TRUE(f->sbApagaParc->isEnabled());
        delete f;
    }
}

TEST_F(MovementHandOffTest, ExcluirParcelasMarksTheWholeGroupUnlinksAndResetsTheOrder) {
    linkedOrder(", PAG = 'S', DATAPAG = '2024-05-01'");
    TFCadOS* f = open(false, 1);
    EXPECT_EQ(f->Movimento->qryparcelas.RecordCount(), 3);
    // an installment the movement editor committed meanwhile shows when the tab comes into view
    exec("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, CH_COD_CONTATO, "
         "CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM) VALUES (103, 100, 4, 'C', 'OS-1', 1, 2, 1, 1)");
    showInstallments(f);
    // The query held three rows when the order opened. Showing the tab reads them again and finds
    // installment 103, which must then be marked with the others.
    EXPECT_EQ(f->Movimento->qryparcelas.RecordCount(), 4);
    EXPECT_EQ(f->pnMovimento->text(), kGerada);
    EXPECT_EQ(f->sbMovimento->text(), QString("Mov. 100"));
    EXPECT_FALSE(f->edCondPag->isEnabled());

    prompter.expect(MovementHandOff::kQuestao, "Sim");
    click(f->sbApagaParc);
    // every installment (the one without items too) and every item, at this moment; nothing removed
    const QString at = "2024-05-20 09:30:00.0000";
    // Items sort before movements. All six rows carry the same moment, and 102, which has no
    // items, is marked too.
    EXPECT_EQ(marks(), (QStringList{"I|1|S|" + at, "I|2|S|" + at, "M|100|S|" + at, "M|101|S|" + at,
                                    "M|102|S|" + at, "M|103|S|" + at}));
    // Besides the link, the paid flag and the payment date are reset, though the order started out
    // paid.
    EXPECT_EQ(orderRow(), QStringList{"|N|"});
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_FALSE(f->cbPag->isChecked());
    EXPECT_EQ(f->sbMovimento->text(), QString("Gera Mov."));
    EXPECT_EQ(f->pnMovimento->text(), kNaoGerada);
    EXPECT_FALSE(f->sbApagaParc->isEnabled());
    EXPECT_TRUE(f->edCondPag->isEnabled());
    EXPECT_TRUE(f->edDtFaturamento->isEnabled());
    EXPECT_TRUE(f->Movimento->qryparcelas.IsEmpty());
    EXPECT_EQ(f->Movimento->grdParcelas->model()->rowCount(), 0);
    // the shared installments transaction is left inactive when the order closes
    f->close();
    // This transaction belongs to the shared module and outlives the window, so leaving it active
    // would carry over to the next order opened.
    EXPECT_FALSE(Modulo->Transaction_parcelas.InTransaction());
}

TEST_F(MovementHandOffTest, ARefusalOfTheOrderOrOfTheMarksLeavesBothAsTheyWere) {
    linkedOrder();
    const QStringList before = marks();
    exec("CREATE EXCEPTION E_TESTE_MOV 'RECUSADO PELO TESTE'");
    // One trigger refuses the reset of the order and the other refuses the deletion mark.
    // Whichever write comes first, a refusal of either must also undo the other, so both cases
    // expect the same unchanged rows.
    const struct {
        const char* trigger;
    } cases[] = {{"CREATE TRIGGER T_TESTE FOR TBL_OS BEFORE UPDATE AS BEGIN IF (NEW.PAG = 'N') THEN "
                  "EXCEPTION E_TESTE_MOV; END"},
                 {"CREATE TRIGGER T_TESTE FOR TBL_MOVIMENTO BEFORE UPDATE AS BEGIN IF (NEW.EXCLUSAO = 'S') "
                  "THEN EXCEPTION E_TESTE_MOV; END"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        exec(c.trigger);
        TFCadOS* f = open(false, 1);
        prompter.expect(MovementHandOff::kQuestao, "Sim");
        prompter.expect("RECUSADO PELO TESTE");
        click(f->sbApagaParc);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(marks(), before);
        EXPECT_EQ(orderRow(), QStringList{"100|N|"});
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_EQ(column(f, "CHCOD_MOVIMENTO").toInt(), 100);
        EXPECT_EQ(f->pnMovimento->text(), kGerada);
        delete f;
        // Both cases use the same trigger name, so the first must be dropped before the second is
        // created.
        exec("DROP TRIGGER T_TESTE");
    }
}

// "Excluir Parcelas" on an order another workstation changed since it was read here (its group 100 deleted
// and a new group 200 linked there), or deleted: nothing is marked, one sentence says the installments were
// not deleted and why, and the order is shown as it is now.
TEST_F(MovementHandOffTest, ExcluirParcelasOnAnOrderChangedElsewhereSaysNothingWasDeleted) {
    // `elsewhere` is run by the other workstation once the order is open here; `order` and
    // `button` are what must be found afterwards. For the deleted order the row list is empty and
    // the button returns to "Gera Mov.".
    const struct {
        const char* when;
        QStringList elsewhere;
        QString refusal;
        QStringList order;
        QString button;
    } cases[] = {
        {"relinked",
         {"UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S', DT_EXCLUSAO = CURRENT_TIMESTAMP WHERE CH_MOV_PARC1 = 100",
          "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
          "CH_COD_CONTATO, "
          "CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, BAIXA) VALUES (200, 200, 1, 'C', 'OS-1', 1, 2, 1, 1, 'N')",
          "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (200, "
          "100, 15, "
          "200)",
          "UPDATE TBL_OS SET CHCOD_MOVIMENTO = 200 WHERE CODIGO = 1"},
         "As parcelas não foram excluídas porque o registro da O.S. foi alterado em outra estação; ele foi "
         "lido "
         "de novo.",
         {"200|N|"},
         "Mov. 200"},
        {"deleted",
         {"DELETE FROM TBL_PECA WHERE CHOS = 1", "DELETE FROM TBL_OS WHERE CODIGO = 1"},
         "As parcelas não foram excluídas porque o registro da O.S. foi excluído em outra estação; ele foi "
         "lido "
         "de novo.",
         {},
         "Gera Mov."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // Items go before movements and parts before orders, so no row is left pointing at one
        // already deleted. Order 1 and group 100 can then be created afresh for the next case.
        exec("DELETE FROM TBL_ITENS_MOV");
        exec("DELETE FROM TBL_MOVIMENTO");
        exec("DELETE FROM TBL_PECA");
        exec("DELETE FROM TBL_OS");
        linkedOrder();
        TFCadOS* f = open(false, 1);
        ASSERT_EQ(f->sbMovimento->text(), QString("Mov. 100"));
        for (const QString& sql : c.elsewhere)
            otherWorkstationExec(copy.mainPath(), sql);
        // Taken after the other workstation's changes, because in the relinked case those already
        // mark group 100. Only what this window does is being measured.
        const QStringList before = marks();
        prompter.expect(MovementHandOff::kQuestao, "Sim").expect(c.refusal);
        click(f->sbApagaParc);
        EXPECT_EQ(prompter.pending(), 0);
        // The refusal must also be the last message shown, so that no success notice or second
        // error follows it.
        EXPECT_EQ(prompter.shown.last(), c.refusal);
        EXPECT_EQ(prompter.titles.last(), "Alerta");
        EXPECT_EQ(marks(), before);
        EXPECT_EQ(orderRow(), c.order);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_EQ(f->sbMovimento->text(), c.button);
        delete f;
    }
}

// The movements are rows of the movement editor's: with every right on the order but only viewing that
// editor, "Excluir Parcelas" is refused before anything, as "Gera Mov." is.
TEST_F(MovementHandOffTest, BothButtonsAskTheMovementEditorsRights) {
    // Each order allows one of the buttons: order 1 is linked, so its installments could be
    // deleted, and order 2 has a total and no link, so a movement could be made.
    linkedOrder();
    orderWithTotal(2, "80");
    setRights(9005, "X", "", "", "");
    // The refusal quotes the screen's name, so the name is fixed here to make the expected
    // sentence known.
    exec("UPDATE TBL_PERMISSAO SET NOME_TELA = 'Financeiro - (Cadastro de Movimentação)' WHERE NUM_TELA = "
         "9005");
    const QStringList before = marks();
    // No steps are queued, because neither click should get as far as opening a window.
    ModalScript none;
    TFCadOS* f = open(false, 1);
    prompter.expect(
        "Usuário sem acesso de \"Exclusão\" na tela \"Financeiro - (Cadastro de Movimentação)\"!");
    click(f->sbApagaParc);
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
    f = open(false, 2);
    prompter.expect(
        "Usuário sem acesso de \"Inclusão\" na tela \"Financeiro - (Cadastro de Movimentação)\"!");
    click(f->sbMovimento);
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(orderRow(), QStringList{"100|N|"});
    EXPECT_EQ(rows("select CHCOD_MOVIMENTO from TBL_OS where CODIGO = 2"), QStringList{""});
}

TEST_F(MovementHandOffTest, ButtonRightsRefuseBothButtonsBeforeAnything) {
    linkedOrder();
    const QStringList before = marks();
    int code = 1;
    // A row with status 'F' for the button's name withdraws that button from group 1. Both are
    // withdrawn, and both clicks must end in the same message with nothing written.
    for (const char* button : {"sbMovimento", "sbApagaParc"})
        exec(QString("INSERT INTO TBL_GRUPO_PERMISSAO (CODIGO, CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES "
                     "(%1, 1, '%2', 'F', 6)")
                 .arg(code++)
                 .arg(button));
    TFCadOS* f = open(false, 1);
    ModalScript none;
    const QString refused =
        "Usuário não autorizado a executar este procedimento (verifique suas permissões em "
        "Grupos de usuários)!!!";
    prompter.expect(refused);
    click(f->sbMovimento);
    prompter.expect(refused);
    click(f->sbApagaParc);
    EXPECT_EQ(marks(), before);
    EXPECT_EQ(orderRow(), QStringList{"100|N|"});
}

// Order 1 of 415,75 handed off as group 300 of three open installments (138,57 + 138,59 + 138,59); a
// litre of oil (32,90, barcode 789007) is in the catalogue.
class HandedOffOrderTest : public PartLinesTest {
protected:
    void SetUp() override {
        PartLinesTest::SetUp();
        FormRegistry::add<TFCadPecaOS>();
        // Price type 'V' and no discount let the oil enter the order at its full 32,90, which the
        // expected 448,65 depends on.
        exec("UPDATE TBL_CLIENTE SET TIPO_PRECO = 'V', PERC_DESC_PRODUTO = 0 WHERE CODIGO = 1");
        product(7, "OLEO 1L", "O-7", "A", 1, "32.90", "30", "789007");
        line(1, 1, "1", "415.75");
        // The amounts add up exactly to the order's 415,75, so the order and its movement agree
        // until a line is added.
        const char* valores[] = {"138.57", "138.59", "138.59"};
        for (int p = 0; p < 3; ++p) {
            exec(QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                         "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, BAIXA) VALUES (%1, 300, %2, "
                         "'C', 'OS-1', 1, 2, 1, 1, 'N')")
                     .arg(300 + p)
                     .arg(p + 1));
            // %1 appears twice and both places receive the same number, so each item has the code
            // of its installment.
            exec(QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) "
                         "VALUES (%1, %2, 15, %1)")
                     .arg(300 + p)
                     .arg(valores[p]));
        }
        exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 300 WHERE CODIGO = 1");
    }
    // "Peças" of the order: the oil by its barcode, then the lines window closed.
    static void addOil(TFCadOS* f) {
        // Two windows open one inside the other. Insert in the first step opens the entry window,
        // where the second step runs; when that closes, the first step goes on to Escape. The
        // steps must therefore be queued in the order in which the windows open.
        ModalScript script;
        script.then([](QDialog* w) {
            auto* linhas = qobject_cast<TFCadPecaOS*>(w);
            ASSERT_NE(linhas, nullptr);
            QTest::keyClick(linhas->Grade, Qt::Key_Insert);
            QTest::keyClick(linhas, Qt::Key_Escape);
        });
        script.then([](QDialog* w) {
            auto* e = input::activeAs<TFCadAuxPecaOS>(w);
            // Return in the barcode field looks the product up, and has to come before OK so that
            // the line has a product to save.
            type(lookupEdit(e, "edCodBarra"), "789007");
            QTest::keyClick(lookupEdit(e, "edCodBarra"), Qt::Key_Return);
            QTest::mouseClick(e->spOk, Qt::LeftButton);
        });
        QTest::mouseClick(f->sbPecas, Qt::LeftButton);
    }
};

// A part added after the hand-off takes the order to 448,65 while its installments still add up to 415,75:
// the order says so with both figures and the way to set it right, which depends on whether money was
// received already. Saving the header without a new total says nothing again.
TEST_F(HandedOffOrderTest, ALineAddedAfterTheHandOffTellsBothFiguresAndTheWayToSetItRight) {
    const QString diferenca = "O total da O.S. nº 1 passou de 415,75 para 448,65, mas o movimento 300 foi "
                              "gerado antes dessa mudança.";
    const struct {
        const char* when;
        bool received;
        QString remedy;
    } cases[] = {
        {"nothing received", false,
         "Para acertar, use \"Excluir Parcelas\" e depois \"Gera Mov.\" novamente."},
        {"installment 1 received", true,
         "Como já há parcela baixada, acrescente 32,90 às parcelas em aberto do movimento (botão \"Mov. "
         "300\")."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // Takes out the oil added by the previous pass, so the order is back at 415,75; the check
        // after opening confirms it.
        exec("DELETE FROM TBL_PECA WHERE CHPRODUTO = 7");
        exec(QString("UPDATE TBL_MOVIMENTO SET BAIXA = '%1' WHERE COD_MOVIMENTO = 300")
                 .arg(c.received ? "S" : "N"));
        TFCadOS* f = openEditor<TFCadOS>(false, 1);
        EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), *db::Money::fromStoredText("415.75"));
        // Queued before the part is added, because the notice appears while addOil is still
        // running. The remedy's 32,90 is 448,65 - 415,75.
        prompter.expect(diferenca + "\n" + c.remedy);
        addOil(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(f->qryTabela.FieldByName("VLTOTAL").AsMoney(), *db::Money::fromStoredText("448.65"));
        // the header saved again with the same total: told once is enough
        QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
        // No message is queued for this save, since the total is the same as at the last notice.
        save(f);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        // The notice only informs: the installments still add up to the old total, and correcting
        // them is left to the user.
        EXPECT_EQ(rows("select sum(VALOR_TOTAL) from TBL_MOVIMENTO where CH_MOV_PARC1 = 300"),
                  QStringList{"415,75"});
        delete f;
    }
}

#include "MovementHandOffTest.moc"
#include "moc_FakeMovementEditor.cpp"
