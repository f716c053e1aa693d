/*
 * Drives the payment condition editor and its list with clicks and keystrokes, then compares the
 * grid, the total label and the rows of TBL_CONDPAG and TBL_ITENS_CONDPAG with what the user
 * should get. SetUp seeds condition 11 with two 50 % terms, and the helpers enter the grid, add a
 * term and close the window. A message is queued on prompter before the action that raises it, and
 * pending() at 0 afterwards shows that it came. Since a closed editor frees itself, its pointer
 * must not be used after fecha returns true.
 */
#include "CadCondPagU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "FinanceFixture.h"
#include "GradeDigitavel.h"
#include "LtCondPagU.h"
#include "RowButtons.h"

#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

class CondPagTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        exec("INSERT INTO TBL_CONDPAG (CODIGO, DESCRICAO, TIPO) VALUES (11, '15/45 DIAS', 'A')");
        exec("INSERT INTO TBL_ITENS_CONDPAG (CODIGO, CHCONDPAG, PRAZO, PERCENTUAL, JUROS_PORC) "
             "VALUES (100, 11, 15, 50, 1)");
        exec("INSERT INTO TBL_ITENS_CONDPAG (CODIGO, CHCONDPAG, PRAZO, PERCENTUAL, JUROS_PORC) "
             "VALUES (101, 11, 45, 50, 2)");
        // The seeds carry hand-written keys, so both generators move up to the highest one used.
        // The next keys are then 12 and 102; left behind, a generator could hand out 11 or 101
        // again.
        exec("SET GENERATOR COD_CONDPAG TO 11");
        exec("SET GENERATOR COD_ITENS_CONDPAG TO 101");
    }
    // Types a term into the grid's new row: days and share, then "Salvar".
    static void termo(TFCadCondPag* f, const QString& prazo, const QString& percentual) {
        QTest::mouseClick(f->Botoes->incluir, Qt::LeftButton);
        // A failing ASSERT leaves only this helper, so the calling test still runs on to its own
        // checks.
        ASSERT_EQ(int(f->qryItensCond.State()), int(db::DataSetState::Insert));
        ASSERT_TRUE(f->GridItens->writeText("PRAZO", prazo));
        ASSERT_TRUE(f->GridItens->writeText("PERCENTUAL", percentual));
        QTest::mouseClick(f->Botoes->salvar, Qt::LeftButton);
    }
    // Enters the terms grid as the user does, with the mouse.
    static void entraNaGrade(TFCadCondPag* f) {
        f->GridItens->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    // Closes the editor as its title bar does; returns whether it closed. A closed editor frees itself.
    static bool fecha(TFCadCondPag* f) {
        f->close();
        QCoreApplication::processEvents();
        // Visibility must be read before the deferred deletions run, because afterwards f may
        // point to a freed editor. They are sent explicitly since processEvents alone does not
        // deliver them here.
        const bool fechou = !f->isVisible();
        if (fechou) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return fechou;
    }
    static bool colunaVisivel(TFCadCondPag* f, const QString& campo) {
        // A hidden column is one the grid's model does not hold, so the search goes by field name
        // and not by widget state.
        for (int c = 0; c < f->GridItens->queryModel()->columnCount(); ++c)
            if (f->GridItens->queryModel()->fieldName(c) == campo) return true;
        return false;
    }
};

const QString kSoma = "Atenção! A soma das porcentagens não totaliza 100 %.\rDeseja continuar mesmo assim?";

} // namespace

TEST_F(CondPagTest, FiftyAndFiftyCloseSilentlyAndThreeThirdsAsk) {
    TFCadCondPag* f = openEditor<TFCadCondPag>(true);
    // A new condition starts with TIPO N, the kind that shows neither interest column.
    EXPECT_EQ(f->qryTabela.FieldByName("TIPO").AsString(), "N");
    EXPECT_FALSE(colunaVisivel(f, "JUROS_PORC"));
    EXPECT_FALSE(colunaVisivel(f, "JUROS_PORC_DESC"));
    QTest::keyClicks(f->edDescricao, "30/60");
    entraNaGrade(f); // the new condition is saved before its first term
    EXPECT_EQ(f->keyField().AsInteger(), 12);
    termo(f, "30", "50");
    // "50" and "50,00" must end as the same stored number, which the rows below show as 50 for
    // both.
    termo(f, "60", "50,00");
    EXPECT_EQ(f->lbSoma->text(), "100,00 %");
    EXPECT_EQ(
        rows(
            "select PRAZO, PERCENTUAL, CHCONDPAG from TBL_ITENS_CONDPAG where CHCONDPAG = 12 order by PRAZO"),
        (QStringList{"30|50|12", "60|50|12"}));
    EXPECT_TRUE(fecha(f)) << "no question";

    // The first editor freed itself on closing, so f has to take a new one.
    f = openEditor<TFCadCondPag>(true);
    QTest::keyClicks(f->edDescricao, "tres vezes");
    entraNaGrade(f);
    for (const char* prazo : {"30", "60", "90"})
        termo(f, prazo, "33,33");
    EXPECT_EQ(f->lbSoma->text(), "99,99 %");
    // Three times 33,33 makes 99,99, and one missing hundredth is enough to ask. "Não" keeps the
    // window open, so f stays valid for the second attempt, which "Sim" lets through.
    prompter.expect(kSoma, "Não");
    EXPECT_FALSE(fecha(f));
    prompter.expect(kSoma, "Sim");
    EXPECT_TRUE(fecha(f));
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(CondPagTest, InterestColumnsFollowTheKindAndATermNeedsItsValues) {
    TFCadCondPag* f = openEditor<TFCadCondPag>(false, 11);
    EXPECT_EQ(f->lbSoma->text(), "100,00 %");
    EXPECT_TRUE(colunaVisivel(f, "JUROS_PORC"));
    EXPECT_FALSE(colunaVisivel(f, "JUROS_PORC_DESC"));
    ctrl(f, Qt::Key_E);
    QRadioButton* desconto = f->rgTipo->item(2);
    // A radio button reacts only over its indicator and label, so the click lands near the left
    // edge and not at the centre of a possibly wider widget.
    QTest::mouseClick(desconto, Qt::LeftButton, {}, QPoint(6, desconto->height() / 2));
    EXPECT_FALSE(colunaVisivel(f, "JUROS_PORC"));
    EXPECT_TRUE(colunaVisivel(f, "JUROS_PORC_DESC"));
    ctrl(f, Qt::Key_S);

    QTest::mouseClick(f->Botoes->incluir, Qt::LeftButton);
    ASSERT_TRUE(f->GridItens->writeText("PRAZO", "75"));
    prompter.expect("O campo \"Parcela Porc (%)\" é de preenchimento obrigatório!");
    QTest::mouseClick(f->Botoes->salvar, Qt::LeftButton);
    // The refused save leaves the row in Insert, so the next value is typed into the same
    // unfinished term.
    EXPECT_EQ(int(f->qryItensCond.State()), int(db::DataSetState::Insert));
    prompter.expect("'abc' não é um valor válido");
    EXPECT_FALSE(f->GridItens->writeText("PERCENTUAL", "abc"));
    QCoreApplication::processEvents();
    // Cancelling drops the unfinished term, so the deletion below starts again from the two seeded
    // ones.
    QTest::mouseClick(f->Botoes->cancelar, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);

    // Deleting a term asks first.
    prompter.expect("Deseja realmente excluir?", "Sim");
    QTest::mouseClick(f->Botoes->excluir, Qt::LeftButton);
    // One of two 50 % terms is left, so the total falls to 50,00 % and closing has to ask.
    EXPECT_EQ(count("TBL_ITENS_CONDPAG", "CHCONDPAG = 11"), 1);
    EXPECT_EQ(f->lbSoma->text(), "50,00 %");
    prompter.expect(kSoma, "Sim");
    EXPECT_TRUE(fecha(f));
}

// Condition 10 is the system's own, 11 is not: each action in the editor and the list.
TEST_F(CondPagTest, SystemConditionsRefuseChangesButTakeNewTerms) {
    struct Case {
        int codigo;
        bool protegida;
    };
    for (const Case& c : {Case{10, true}, Case{11, false}}) {
        SCOPED_TRACE(c.codigo);
        const QString chave = QString("CHCONDPAG = %1").arg(c.codigo);
        // Counting first makes the later checks relative, whatever number of terms condition 10
        // already has.
        const int termos = count("TBL_ITENS_CONDPAG", chave);
        TFCadCondPag* f = openEditor<TFCadCondPag>(false, c.codigo);

        // edit the name
        if (c.protegida) prompter.expect(TFCadCondPag::Msg_Protegida);
        ctrl(f, Qt::Key_E);
        // A refused edit leaves the dataset in Browse; only 11 gets as far as Edit.
        EXPECT_EQ(int(f->qryTabela.State()),
                  int(c.protegida ? db::DataSetState::Browse : db::DataSetState::Edit));
        if (!c.protegida) {
            f->edDescricao->selectAll();
            QTest::keyClicks(f->edDescricao, "quinze e quarenta e cinco");
            ctrl(f, Qt::Key_S);
        }
        // edit a term
        if (c.protegida) prompter.expect(TFCadCondPag::Msg_Protegida);
        f->qryItensCond.First();
        const bool editou = f->GridItens->writeText("PRAZO", "20");
        EXPECT_EQ(editou, !c.protegida);
        if (editou) QTest::mouseClick(f->Botoes->salvar, Qt::LeftButton);
        // insert a term: accepted on both
        termo(f, "99", "1");
        // With the 1 % term added, condition 11 stands at 101 % until the deletion below takes
        // that term out again.
        EXPECT_EQ(count("TBL_ITENS_CONDPAG", chave), termos + 1);
        // delete a term
        prompter.expect("Deseja realmente excluir?", "Sim");
        // The refusal comes after the confirmation, so the two messages are queued in that order.
        if (c.protegida) prompter.expect(TFCadCondPag::Msg_Protegida);
        QTest::mouseClick(f->Botoes->excluir, Qt::LeftButton);
        EXPECT_EQ(count("TBL_ITENS_CONDPAG", chave), c.protegida ? termos + 1 : termos);
        EXPECT_EQ(prompter.pending(), 0);
        // delete the condition in the editor (its terms make the database refuse 11)
        prompter.expect("Confirma a exclusão?", "Sim");
        if (c.protegida) prompter.expect(TFCadCondPag::Msg_Protegida);
        // The failure message closes both cases: for 10 it follows the protection message, for 11
        // it follows the database's refusal.
        prompter.expect(TFCadCondPag::Msg_Falha_Exclusao);
        ctrl(f, Qt::Key_D);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(count("TBL_CONDPAG", QString("CODIGO = %1").arg(c.codigo)), 1);
        // 10 keeps its new term (101 %), 11 is back at 100 %.
        if (c.protegida) prompter.expect(kSoma, "Sim");
        EXPECT_TRUE(fecha(f));
        EXPECT_EQ(prompter.pending(), 0);
    }
    // The name was typed in lower case and is stored in capitals.
    EXPECT_EQ(scalar("select DESCRICAO from TBL_CONDPAG where CODIGO = 11").toString(),
              "QUINZE E QUARENTA E CINCO");

    // The list: 10 refused with both messages; 11 goes once its terms are gone.
    TFLtCondPag* lista = openList<TFLtCondPag>();
    EXPECT_EQ(lista->windowTitle(), "Listagem de Cond. de Pag.");
    // The Delete key acts on the current row, so a failed Locate must stop the test before another
    // condition is removed.
    ASSERT_TRUE(lista->qryPrincipal.Locate("CODIGO", 10));
    prompter.expect("Tem certeza que deseja excluir?", "Sim")
        .expect(TFCadCondPag::Msg_Protegida)
        .expect(TFCadCondPag::Msg_Falha_Exclusao);
    QTest::keyClick(lista->Grid1, Qt::Key_Delete);
    exec("DELETE FROM TBL_ITENS_CONDPAG WHERE CHCONDPAG = 11");
    ASSERT_TRUE(lista->qryPrincipal.Locate("CODIGO", 11));
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::keyClick(lista->Grid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);
    // The single row left is condition 10.
    EXPECT_EQ(count("TBL_CONDPAG", "CODIGO IN (10, 11)"), 1);
    // This list was not closed like the editors, so the test deletes it itself.
    delete lista;
}

TEST_F(CondPagTest, EnteringTheTermsOfANamelessConditionAsksForTheName) {
    TFCadCondPag* f = openEditor<TFCadCondPag>(true);
    prompter.expect("O campo \"Descrição\" é de preenchimento obrigatório!");
    entraNaGrade(f);
    EXPECT_EQ(prompter.pending(), 0);
    // The missing name stops the save, so the condition stays in Insert without a row that a term
    // could refer to.
    EXPECT_EQ(int(f->qryTabela.State()), int(db::DataSetState::Insert));
    QTest::mouseClick(f->Botoes->incluir, Qt::LeftButton);
    EXPECT_FALSE(f->qryItensCond.State() == db::DataSetState::Insert) << "no term without a condition";
    EXPECT_EQ(count("TBL_CONDPAG", "CODIGO > 11"), 0);
    // The unsaved condition is still pending, so closing asks about it, and "Não" discards it.
    prompter.expect("Deseja Salvar as alterações?", "Não");
    fecha(f);
}
