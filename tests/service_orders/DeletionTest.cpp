/*
 * Deletes service orders together with what depends on them, once through the order editor and
 * once through the vehicle history. Parts, services, check list and order are removed, while the
 * financial movement is only marked as deleted. Each kind of dependent raises a question of its
 * own, so the tests queue the expected answers in that order and then trigger the deletion. Any
 * "Não", a received installment or a refusal by the database must leave snapshot() as it was.
 */
#include "GeralU.h"
#include "LtHistVeiculoU.h"
#include "OSFixture.h"
#include "OtherWorkstation.h"
#include "RegistraOSU.h"
#include "WhileShown.h"

#include <QComboBox>

#include <QToolButton>

namespace {

// The questions are declared in the order in which they are asked: parts, services, check list,
// movement, and the confirmation last. A question about a dependent comes only if there is one.
const QString kPecasDeletion =
    "Para excluir o registro é necessário excluir as peças, deseja continuar com a exclusão?";
const QString kServicosDeletion =
    "Para excluir o registro é necessário excluir os serviços, deseja continuar com a exclusão?";
const QString kChecagem =
    "Para excluir o registro é necessário excluir o CHECK LIST, deseja continuar com a exclusão?";
const QString kMovimento = "Para excluir o registro é necessário excluir a movimentação financeira, deseja "
                           "continuar com a exclusão?";
const QString kConfirmaDeletion = "Confirma a exclusão?";

} // namespace

// Order 1 with a part line, a service line, a check list and a movement group of three installments, two of
// them with an item.
class OSDeletionTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        // The order points to movement 100, and its installments point to the same number through
        // CH_MOV_PARC1. That shared number ties the group together.
        order(1, "CHCOD_MOVIMENTO = 100");
        exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 1, 60)");
        exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 1, 40)");
        exec("INSERT INTO TBL_CHECAGEM (CH_COD_OS, PNEU_ESTEPE) VALUES (1, 'B')");
        // Gives movements 100, 101 and 102 as installments 1, 2 and 3. Only the first two receive
        // an item below, so the third shows whether an installment without items is treated like
        // the others.
        for (int p = 0; p < 3; ++p)
            exec(QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, "
                         "CH_COD_CONTATO, "
                         "CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM) VALUES (%1, 100, %2, 'C', 1, 2, 1, 1)")
                     .arg(100 + p)
                     .arg(p + 1));
        // Two items of 50 make 100, which matches the order's part of 60 plus its service of 40.
        exec("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (1, "
             "50, 15, 100)");
        exec("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (2, "
             "50, 15, 101)");
    }
    // Every row the deletion touches, with its marks.
    QStringList snapshot() {
        // Besides the keys this reads the deletion marks and their dates, so a movement marked too
        // early is noticed even though its row is still there. The settlement columns are left out
        // on purpose for the comparison: a receipt alone does not change the result.
        QStringList all;
        for (const char* sql :
             {"select CODIGO, CHCOD_MOVIMENTO, PAG from TBL_OS", "select CODIGO, CHOS from TBL_PECA",
              "select CODIGO, CHOS from TBL_SERVICO", "select CH_COD_OS, PNEU_ESTEPE from TBL_CHECAGEM",
              "select COD_MOVIMENTO, EXCLUSAO, DT_EXCLUSAO from TBL_MOVIMENTO order by 1",
              "select COD_ITENS_MOV, EXCLUSAO, DT_EXCLUSAO from TBL_ITENS_MOV order by 1"})
            all << rows(sql).join(";");
        return all;
    }
    void remove(TFCadOS* f) { QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier); }
};

TEST_F(OSDeletionTest, NoAtAnyQuestionOrARefusalAtTheEndLeavesEveryRowAndMark) {
    // the order's deletion refused by the database, after every question was answered "Sim"
    config("TESTE_RECUSA_OS", "S");
    exec("CREATE EXCEPTION E_TESTE_OS 'ORDEM PRESA PELO TESTE'");
    // The trigger refuses only while the configuration row exists, so the refusal depends on data
    // and comes at the very end, when the order itself is deleted.
    exec("CREATE TRIGGER T_TESTE_OS FOR TBL_OS BEFORE DELETE AS BEGIN IF (EXISTS(SELECT 1 FROM TBL_CONFIG "
         "WHERE ITEM_CONFIG = 'TESTE_RECUSA_OS')) THEN EXCEPTION E_TESTE_OS; END");
    const QStringList before = snapshot();
    const QStringList questions = {kPecasDeletion, kServicosDeletion, kChecagem, kMovimento,
                                   kConfirmaDeletion};
    TFCadOS* f = open(false, 1);
    // The counter is the position of the "Não". With 0 only the first question is asked; with 2
    // the answers are "Sim", "Sim", "Não"; with 5 all are "Sim" and the database refuses instead.
    for (int no = 0; no <= questions.size(); ++no) {
        SCOPED_TRACE(no);
        for (int q = 0; q < questions.size() && q <= no; ++q)
            prompter.expect(questions[q], q == no ? "Não" : "Sim");
        if (no == questions.size()) prompter.expect("ORDEM PRESA PELO TESTE");
        remove(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(snapshot(), before);
        // The same window serves all six passes, so after each attempt it must be back in Browse
        // and still show the order, or the next pass would start from another state.
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_EQ(f->edPlaca->edLookup->text(), QString("ABC-1234"));
    }
}

// The complete deletion, with every answer "Sim". It checks the tables, the history entry and the
// emptied window.
TEST_F(OSDeletionTest, DeletionRemovesLinesCheckListAndOrderAndSoftDeletesTheMovement) {
    TFCadOS* f = open(false, 1);
    for (const QString& q : {kPecasDeletion, kServicosDeletion, kChecagem, kMovimento, kConfirmaDeletion})
        prompter.expect(q, "Sim");
    remove(f);
    for (const char* table : {"TBL_OS", "TBL_PECA", "TBL_SERVICO", "TBL_CHECAGEM"})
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
    EXPECT_EQ(scalar("select count(*) from TBL_HIST_CADASTRO where TIPO = 'D' and CODIGO_TELA = 1").toInt(),
              1);
    EXPECT_TRUE(f->qryTabela.IsEmpty());
    // An empty plate field can still show its dash, so that is taken out before comparing with an
    // empty text.
    EXPECT_EQ(f->edPlaca->edLookup->text().remove('-'), QString());
    EXPECT_EQ(f->edFabricante->text(), QString());
    EXPECT_EQ(f->edCliente->edLookup->text(), QString());
}

// A received installment keeps the order: refused before any question, or after the last one when another
// workstation settled it meanwhile; every row and mark stays.
TEST_F(OSDeletionTest, AnInstallmentReceivedRefusesTheDeletionBeforeAnyQuestionOrAfterTheLast) {
    const QString refusal =
        "Não é possível excluir as parcelas: a parcela 2 (Cód. Movimento 101) já foi baixada!";
    const QString settle =
        "UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-05-20', CH_COD_CONTA_FIN = 1 "
        "WHERE COD_MOVIMENTO = 101";
    TFCadOS* f = open(false, 1);
    for (bool meanwhile : {false, true}) {
        SCOPED_TRACE(meanwhile ? "settled while the last question waits" : "settled before");
        // Clears the receipt left by the previous pass, so that in the second pass the installment
        // is open until the last question appears.
        exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'N', DT_BAIXA = NULL, CH_COD_CONTA_FIN = NULL");
        if (!meanwhile) exec(settle);
        const QStringList before = snapshot();
        std::optional<WhileShown> outra;
        if (meanwhile) {
            // Settles installment 2 as another workstation while the last question is on the
            // screen. The check made before the questions has passed by then, so only a second
            // check at the deletion itself can refuse.
            outra.emplace(kConfirmaDeletion, [&] { otherWorkstationExec(copy.mainPath(), settle); });
            for (const QString& q :
                 {kPecasDeletion, kServicosDeletion, kChecagem, kMovimento, kConfirmaDeletion})
                prompter.expect(q, "Sim");
        }
        prompter.expect(refusal);
        remove(f);
        EXPECT_EQ(prompter.pending(), 0);
        // The receipt itself is not part of the snapshot, so both passes can demand equality
        // although installment 2 was settled during the second one.
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_EQ(f->edPlaca->edLookup->text(), QString("ABC-1234"));
    }
}

// The movement question depends on the items, but the marking does not: without items nobody is
// asked, and all three installments must still be marked.
TEST_F(OSDeletionTest, AMovementGroupWithoutItemsIsMarkedDeletedWithTheOrder) {
    exec("DELETE FROM TBL_ITENS_MOV");
    // installments of 0,00 under an order of 100,00: no change of the order's, nothing said at the opening
    TFCadOS* f = open(false, 1);
    // no item: the movement question is not asked
    for (const QString& q : {kPecasDeletion, kServicosDeletion, kChecagem, kConfirmaDeletion})
        prompter.expect(q, "Sim");
    remove(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_OS").toInt(), 0);
    // "is distinct from" treats NULL as a value, so an installment never marked is counted; a
    // plain "<>" would leave it out.
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO where EXCLUSAO is distinct from 'S'").toInt(), 0);
    EXPECT_EQ(rows("select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1"),
              (QStringList{"100|S", "101|S", "102|S"}));
}

// The user type decides first: type "U" is refused before any question, even with an
// administrator's name. Type "A" may delete, and order 2 has no dependents, so only the
// confirmation remains.
TEST_F(OSDeletionTest, OnlyGroupTypeADeletesAndAnOrderWithoutDependentsAsksOnlyTheLastQuestion) {
    const QStringList before = snapshot();
    loginAs(1, 1, "U", "ADMINISTRADOR");
    TFCadOS* f = open(false, 1);
    prompter.expect("Usuário sem acesso a essa opção!");
    remove(f);
    EXPECT_EQ(snapshot(), before);
    delete f;

    loginAs(1, 1, "A", "ADMINISTRADOR");
    order(2);
    f = open(false, 2);
    prompter.expect(kConfirmaDeletion, "Sim");
    remove(f);
    EXPECT_EQ(scalar("select count(*) from TBL_OS where CODIGO = 2").toInt(), 0);
    // Order 2 was added after the snapshot and is gone again, so equality also proves that order 1
    // and its dependents were not touched.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(OSDeletionTest, TheVehicleHistoryDeletesAnOrderThroughTheSameService) {
    Registra_OS();
    FormRegistry::add<TFLtHistVeiculo>();
    setRights(51, "X", "X", "X", "X");
    showMainWindow();
    auto* h = static_cast<ServiceOrderHistoryList*>(Abre_Form("TFLtHistVeiculo", 1, nullptr));
    ASSERT_NE(h, nullptr);
    h->cbEscolha->setFocus();
    // Presses Down until an entry of the list is selected, because the query has no current order
    // before a choice is made.
    while (h->cbEscolha->currentIndex() < 0)
        QTest::keyClick(h->cbEscolha, Qt::Key_Down);
    ASSERT_EQ(h->qryPrincipal.FieldByName("CODIGO").AsInteger(), 1);
    ASSERT_TRUE(h->spExcluir->isEnabled());

    // "Não" at a dependent question: nothing written.
    const QStringList before = snapshot();
    // The history asks its own question first and then goes through the dependents. Its question
    // takes the place of the editor's final confirmation, which is therefore not expected in
    // either attempt.
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    prompter.expect(kPecasDeletion, "Sim");
    prompter.expect(kServicosDeletion, "Não");
    QTest::mouseClick(h->spExcluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(snapshot(), before);

    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    for (const QString& q : {kPecasDeletion, kServicosDeletion, kChecagem, kMovimento})
        prompter.expect(q, "Sim");
    QTest::mouseClick(h->spExcluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    for (const char* table : {"TBL_OS", "TBL_PECA", "TBL_SERVICO", "TBL_CHECAGEM"})
        EXPECT_EQ(scalar(QString("select count(*) from %1").arg(table)).toInt(), 0) << table;
    EXPECT_EQ(rows("select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1"),
              (QStringList{"100|S", "101|S", "102|S"}));
    // The list must have dropped the deleted order too, so that no row remains on which the button
    // could act again.
    EXPECT_TRUE(h->qryPrincipal.IsEmpty());
}
