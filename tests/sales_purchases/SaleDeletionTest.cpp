/*
 * Deletes sales from the sale editor and checks what is left in the sale, its lines, its financial
 * movement and the movement's items. SetUp builds a sale that has all of these, and snapshot()
 * turns the affected rows into text, so a refused deletion can be shown to have changed none of
 * them. The prompter holds the expected questions in the order in which the editor asks them. The
 * cases cover a "Não" at each question, a refusal by the database, an installment received before
 * or during the questions, a login without access and a sale already gone.
 */
#include "OtherWorkstation.h"
#include "SaleFixture.h"
#include "WhileShown.h"

namespace {

// The three questions come in this order. The first belongs to a sale with a movement and the
// second to one with lines; a sale that has neither is asked only the last.
const QString kMovimentoSaleDeletion =
    "Para excluir o registro é necessário excluir a movimentação financeira, deseja "
    "continuar com a exclusão?";
const QString kItensSaleDeletion =
    "Para excluir o registro é necessário excluir itens da venda, deseja continuar com a exclusão?";
const QString kConfirma = "Confirma a exclusão?";

} // namespace

// Sale 1 with two lines and a movement group of three installments, two of them with an item.
class SaleDeletionTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        sale(1, 2, "CHCOD_MOVIMENTO = 100, PAG = 'S', DATAPAG = '2024-05-10'");
        line(1, 1, "1", "60");
        line(1, 2, "2", "20");
        // Gives movements 100, 101 and 102 for installments 1 to 3, all pointing to 100 as the
        // first of their group.
        for (int p = 0; p < 3; ++p)
            exec(QString(
                     "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, "
                     "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM) VALUES (%1, 100, %2, 'C', 1, 2, "
                     "4, 1)")
                     .arg(100 + p)
                     .arg(p + 1));
        // 99 + i puts the items on movements 100 and 101. Movement 102 stays without one, so the
        // deletion has to mark an installment that has no items too.
        for (int i = 1; i <= 2; ++i)
            exec(QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) "
                         "VALUES (%1, 50, 15, %2)")
                     .arg(i)
                     .arg(99 + i));
    }
    // Every row the deletion touches, with its marks.
    QStringList snapshot() {
        // The "order by" clauses keep the text comparable between two calls. Whether an
        // installment was received (BAIXA) is not among the columns read.
        QStringList all;
        for (const char* sql : {"select CODIGO, CHCOD_MOVIMENTO, PAG, DATAPAG from TBL_VENDA",
                                "select CODIGO, CHVENDA from TBL_ITENS_VENDA order by 1",
                                "select COD_MOVIMENTO, EXCLUSAO, DT_EXCLUSAO from TBL_MOVIMENTO order by 1",
                                "select COD_ITENS_MOV, EXCLUSAO, DT_EXCLUSAO from TBL_ITENS_MOV order by 1"})
            all << rows(sql).join(";");
        return all;
    }
    static void remove(TFCadVenda* f) { QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier); }
};

// In round 0 the first question gets "Não", in round 1 the second, in round 2 the last. In round 3
// all get "Sim" and the trigger stops the deletion of the sale itself, so whatever was done to
// lines and movement before it has to be rolled back.
TEST_F(SaleDeletionTest, NoAtAnyQuestionOrARefusalAtTheEndLeavesMovementAndLines) {
    // the sale's deletion refused by the database, after every question was answered "Sim"
    config("TESTE_RECUSA_VENDA", "S");
    exec("CREATE EXCEPTION E_TESTE_VENDA 'VENDA PRESA PELO TESTE'");
    exec("CREATE TRIGGER T_TESTE_VENDA FOR TBL_VENDA BEFORE DELETE AS BEGIN IF (EXISTS(SELECT 1 FROM "
         "TBL_CONFIG WHERE ITEM_CONFIG = 'TESTE_RECUSA_VENDA')) THEN EXCEPTION E_TESTE_VENDA; END");
    const QStringList before = snapshot();
    const QStringList questions = {kMovimentoSaleDeletion, kItensSaleDeletion, kConfirma};
    TFCadVenda* f = open(false, 1);
    for (int no = 0; no <= questions.size(); ++no) {
        SCOPED_TRACE(no);
        for (int q = 0; q < questions.size() && q <= no; ++q)
            prompter.expect(questions[q], q == no ? "Não" : "Sim");
        if (no == questions.size()) prompter.expect("VENDA PRESA PELO TESTE");
        remove(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_EQ(f->edCliente->edLookup->text(), QString("MARIA SOUZA"));
    }
}

// The sale and its lines are really deleted, while movements and items stay as rows with EXCLUSAO
// set to "S". The expected time is the fixture's fixed clock, 20/05/2024 09:30.
TEST_F(SaleDeletionTest, DeletionRemovesLinesAndSaleAndSoftDeletesTheMovement) {
    TFCadVenda* f = open(false, 1, 2);
    for (const QString& q : {kMovimentoSaleDeletion, kItensSaleDeletion, kConfirma})
        prompter.expect(q, "Sim");
    remove(f);
    for (const char* table : {"TBL_VENDA", "TBL_ITENS_VENDA"})
        EXPECT_EQ(scalar(QString("select count(*) from %1").arg(table)).toInt(), 0) << table;
    // every installment (one without items too) and every item is marked, at this moment; nothing
    // financial is removed
    EXPECT_EQ(
        rows(
            "select COD_MOVIMENTO, EXCLUSAO, CAST(DT_EXCLUSAO AS VARCHAR(24)) from TBL_MOVIMENTO order by 1"),
        (QStringList{"100|S|2024-05-20 09:30:00.0000", "101|S|2024-05-20 09:30:00.0000",
                     "102|S|2024-05-20 09:30:00.0000"}));
    EXPECT_EQ(rows("select COD_ITENS_MOV, EXCLUSAO from TBL_ITENS_MOV order by 1"),
              (QStringList{"1|S", "2|S"}));
    // The deletion must leave exactly one history entry of type "D" for sale 1.
    EXPECT_EQ(scalar("select count(*) from TBL_HIST_CADASTRO where TIPO = 'D' and CODIGO_TELA = 1 and "
                     "NOME_TELA = 'Cadastro de Vendas'")
                  .toInt(),
              1);
    EXPECT_TRUE(f->qryTabela.IsEmpty());
    EXPECT_EQ(f->edCliente->edLookup->text(), QString());
}

// A sale paid at once keeps its payment: refused before any question, or after the last one when another
// workstation received an installment meanwhile; the sale, its lines and the marks stay.
TEST_F(SaleDeletionTest, AReceivedInstallmentRefusesTheDeletionBeforeAnyQuestionOrAfterTheLast) {
    const QString settle =
        "UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-05-20', CH_COD_CONTA_FIN = 1 "
        "WHERE COD_MOVIMENTO = 100";
    TFCadVenda* f = open(false, 1);
    for (bool meanwhile : {false, true}) {
        SCOPED_TRACE(meanwhile ? "received while the last question waits" : "received before");
        // Undoes the receipt of the round before, so that both rounds start from open
        // installments.
        exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'N', DT_BAIXA = NULL, CH_COD_CONTA_FIN = NULL");
        if (!meanwhile) exec(settle);
        const QStringList before = snapshot();
        std::optional<WhileShown> outra;
        if (meanwhile) {
            // The other workstation receives installment 1 while the last question is on the
            // screen, after any check made before the questions. Only a second check during the
            // deletion itself can notice it.
            outra.emplace(kConfirma, [&] { otherWorkstationExec(copy.mainPath(), settle); });
            prompter.expect(kMovimentoSaleDeletion, "Sim")
                .expect(kItensSaleDeletion, "Sim")
                .expect(kConfirma, "Sim");
        }
        prompter.expect(
            "Não é possível excluir as parcelas: a parcela 1 (Cód. Movimento 100) já foi baixada!");
        remove(f);
        EXPECT_EQ(prompter.pending(), 0);
        // Holds in the second round although the installment was received after the snapshot,
        // because snapshot() doesn't read the columns that receipt changes.
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_EQ(f->edCliente->edLookup->text(), QString("MARIA SOUZA"));
    }
}

// The first half logs in with group F and expects the refusal alone. The second half logs in with
// group U and deletes sale 2, which has no lines and no movement; the snapshot then equals the one
// taken before sale 2 existed.
TEST_F(SaleDeletionTest, GroupFIsRefusedBeforeAnyQuestionAndABareSaleAsksOnlyTheLastOne) {
    const QStringList before = snapshot();
    loginAs(1, 1, "F", "ADMINISTRADOR");
    TFCadVenda* f = open(false, 1);
    prompter.expect("Usuário sem acesso a essa opção!");
    remove(f);
    EXPECT_EQ(snapshot(), before);
    delete f;

    loginAs(1, 1, "U", "ADMINISTRADOR");
    sale(2, 1);
    f = open(false, 2, 1);
    prompter.expect(kConfirma, "Sim");
    remove(f);
    EXPECT_EQ(scalar("select count(*) from TBL_VENDA where CODIGO = 2").toInt(), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SaleDeletionTest, ASaleDeletedOnAnotherWorkstationIsReportedNotDeletedAgain) {
    sale(2, 2);
    TFCadVenda* f = open(false, 2, 2);
    // Removes the row behind the open editor, which still shows the sale when the deletion is
    // asked for.
    exec("DELETE FROM TBL_VENDA WHERE CODIGO = 2");
    const QStringList before = snapshot();
    prompter.expect(kConfirma, "Sim");
    prompter.expect("Esta Venda não existe mais no Banco de Dados.");
    remove(f);
    EXPECT_EQ(snapshot(), before);
    // A deletion that found nothing to delete must not be entered in the history.
    EXPECT_EQ(scalar("select count(*) from TBL_HIST_CADASTRO where TIPO = 'D'").toInt(), 0);
}
