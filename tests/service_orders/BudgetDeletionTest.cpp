/*
 * Checks what deleting a budget from its editor asks, removes and leaves alone. Each test scripts
 * the expected questions and answers in prompter, presses Ctrl+D through remove(), and compares
 * the tables with a snapshot or a fixed result. The expectations must be queued before the key
 * press, because the questions are answered while the key is being handled.
 */
#include "BudgetFixture.h"

namespace {

// These texts must match the editor's word for word. They are asked in this order: parts,
// services, final confirmation; a question about lines is left out when the budget has none.
const QString kPecas =
    "Para excluir o registro é necessário excluir as peças, deseja continuar com a exclusão?";
const QString kServicos =
    "Para excluir o registro é necessário excluir os serviços, deseja continuar com a exclusão?";
const QString kConfirma = "Confirma a exclusão?";

} // namespace

// Budget 1 with two part lines, a service line and a reminder; budget 2 without lines.
class BudgetDeletionTest : public BudgetTest {
protected:
    void SetUp() override {
        BudgetTest::SetUp();
        budget(1);
        partLine(1, "1", "60");
        partLine(1, "2", "5");
        serviceLine(1, "40");
        budget(2);
        // ORIGEM 5 with CHORIGEM 1 ties the reminder to budget 1; the snapshot reads both columns
        // to show that the link survives.
        exec("INSERT INTO TBL_AGENDA (COD_AGENDA, TIPO, ASSUNTO, DT_INICIO, ORIGEM, CHORIGEM) VALUES (1, "
             "'Memorando', 'LIGAR', '2024-05-21 10:00:00', 5, 1)");
    }
    // Gives one entry per table, with its rows joined by ";". An emptied table gives an empty
    // string, so the list keeps four entries and positions stay comparable.
    QStringList snapshot() {
        QStringList all;
        for (const char* sql : {"select CODIGO, CAST(VLTOTAL AS VARCHAR(20)) from TBL_ORCAMENTO order by 1",
                                "select CODIGO, CHORCAMENTO from TBL_PECA_OR order by 1",
                                "select CODIGO, CHORCAMENTO from TBL_SERVICO_OR order by 1",
                                "select COD_AGENDA, ORIGEM, CHORIGEM from TBL_AGENDA"})
            all << rows(sql).join(";");
        return all;
    }
    static void remove(TFCadOrcamento* f) { QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier); }
};

TEST_F(BudgetDeletionTest, NoAtAnyQuestionAGroupFOrARefusalAtTheEndLeavesEveryLine) {
    // the budget's deletion refused by the database, after every question was answered "Sim"
    config("TESTE_RECUSA_ORC", "S");
    exec("CREATE EXCEPTION E_TESTE_ORC 'ORCAMENTO PRESO PELO TESTE'");
    // The trigger refuses only while the TESTE_RECUSA_ORC row exists in TBL_CONFIG. It fires on
    // the budget's own row, so anything done to the lines before that must be undone with it.
    exec("CREATE TRIGGER T_TESTE_ORC FOR TBL_ORCAMENTO BEFORE DELETE AS BEGIN IF (EXISTS(SELECT 1 FROM "
         "TBL_CONFIG WHERE ITEM_CONFIG = 'TESTE_RECUSA_ORC')) THEN EXCEPTION E_TESTE_ORC; END");
    const QStringList before = snapshot();
    const QStringList questions = {kPecas, kServicos, kConfirma};
    TFCadOrcamento* f = openBudget(false, 1);
    // Round 0 answers "Não" to the first question, round 1 "Sim" and then "Não", round 2 refuses
    // only the confirmation. Round 3 answers "Sim" three times and meets the trigger's exception
    // instead.
    for (int no = 0; no <= questions.size(); ++no) {
        SCOPED_TRACE(no);
        for (int q = 0; q < questions.size() && q <= no; ++q)
            prompter.expect(questions[q], q == no ? "Não" : "Sim");
        if (no == questions.size()) prompter.expect("ORCAMENTO PRESO PELO TESTE");
        remove(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(snapshot(), before);
        // The same editor serves all four rounds, so after every refusal it must be back in Browse
        // and still show the budget's vehicle.
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        EXPECT_EQ(f->edPlaca->edLookup->text(), QString("ABC-1234"));
    }
    // group "F" is refused before any question
    loginAs(1, 1, "F", "ADMINISTRADOR");
    prompter.expect("Usuário sem acesso a essa opção!");
    remove(f);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(BudgetDeletionTest, DeletionRemovesTheLinesAndTheBudgetAndKeepsItsReminders) {
    TFCadOrcamento* f = openBudget(false, 1);
    prompter.expect(kPecas, "Sim").expect(kServicos, "Sim").expect(kConfirma, "Sim");
    remove(f);
    // Budget 2 is left with its total, both line tables are empty, and the reminder still carries
    // the number of the deleted budget.
    EXPECT_EQ(snapshot(), (QStringList{"2|0.00", "", "", "1|5|1"}));
    // With its record gone the editor must be blank, including fields looked up through the
    // vehicle, and hold no saved key.
    EXPECT_EQ(f->edCliente->edLookup->text(), QString());
    EXPECT_EQ(f->edFabricante->text(), QString());
    EXPECT_EQ(f->Chave_Salva.toInt(), 0);
    delete f;

    // a budget without lines asks only the final question
    f = openBudget(false, 2);
    prompter.expect(kConfirma, "Sim");
    remove(f);
    EXPECT_EQ(scalar("select count(*) from TBL_ORCAMENTO").toInt(), 0);
    delete f;

    // one deleted meanwhile by another workstation is reported, not deleted twice
    budget(3);
    f = openBudget(false, 3);
    // The row disappears behind the open editor, which still shows it. The confirmation therefore
    // comes as usual, and the message follows only after "Sim".
    exec("DELETE FROM TBL_ORCAMENTO WHERE CODIGO = 3");
    prompter.expect(kConfirma, "Sim").expect("Este Orçamento não existe mais no Banco de Dados.");
    remove(f);
}
