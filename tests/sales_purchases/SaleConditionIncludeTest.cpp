/*
 * Follows a payment condition from the moment it is typed in a new sale and not found until it is
 * stored with the sale. Leaving the lookup raises two messages, and answering "Sim" opens the
 * condition editor, where a queued script fills in the condition and its term. Once the editor
 * closes, the test checks the new code in the sale's pending record, in the lookup and, after
 * saving, in the tables.
 */
#include "CadCondPagU.h"
#include "DbGrid.h"
#include "GradeDigitavel.h"
#include "ModalScript.h"
#include "RegistraFinanceiroU.h"
#include "RowButtons.h"
#include "SaleFixture.h"

#include <QApplication>
#include <QToolButton>

// A condition typed in a sale and not found is included in the condition editor, as the program
// registers it, and comes back as the sale's condition.
class SaleConditionIncludeTest : public SaleTest {
protected:
    // The registration and the rights to screen 35 are in place before the sale editor is opened,
    // so its button for a new condition is enabled.
    void SetUp() override {
        SaleTest::SetUp();
        Registra_Financeiro();
        setRights(35, "X", "X", "X", "X");
    }
};

TEST_F(SaleConditionIncludeTest, ANewConditionSavedFromTheQuestionBecomesTheSaleCondition) {
    TFCadVenda* f = open(true, 0, 2);
    EXPECT_TRUE(f->edCondPag->sbNovo->isEnabled());
    typeAndLeave(f->edCliente, "MARIA", f->edDescricaoCurta);

    const QString rotulo = "Cond. de Pag.";
    prompter.expect("Nenhum registro localizado!!!");
    prompter.expect(rotulo + " não encontrado(a)! Para incluir um(a) novo(a) " + rotulo +
                        " clique em sim !!!\rCaso deseje selecionar um(a) " + rotulo +
                        " já cadastrado(a) clique em não e clique no botão filtro (seta para baixo) ao "
                        "lado do campo " +
                        rotulo + " !!!",
                    "Sim");
    // A failed ASSERT in the script would only leave the script, so this flag lets the test body
    // tell that the editor really appeared.
    bool editorShown = false;
    {
        // Queued before the lookup is left, because leaving it opens the modal editor and doesn't
        // return until that is closed.
        ModalScript script;
        script.then([&editorShown](QDialog* w) {
            auto* e = qobject_cast<TFCadCondPag*>(w);
            ASSERT_NE(e, nullptr) << w->metaObject()->className();
            editorShown = true;
            QApplication::setActiveWindow(e);
            EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Insert);
            QTest::keyClicks(e->edDescricao, "45 DIAS CORRIDOS");
            e->GridItens->setFocus(Qt::MouseFocusReason); // the condition is saved before its term
            QCoreApplication::processEvents();
            QTest::mouseClick(e->Botoes->incluir, Qt::LeftButton);
            ASSERT_TRUE(e->GridItens->writeText("PRAZO", "45"));
            ASSERT_TRUE(e->GridItens->writeText("PERCENTUAL", "100"));
            QTest::mouseClick(e->Botoes->salvar, Qt::LeftButton);
            e->close(); // a full condition closes without a question
        });
        typeAndLeave(f->edCondPag, "45 DIAS CORRIDOS", f->edDescricaoCurta);
    }
    ASSERT_TRUE(editorShown);
    EXPECT_EQ(prompter.pending(), 0);
    const int novo = scalar("select CODIGO from TBL_CONDPAG where DESCRICAO = '45 DIAS CORRIDOS'").toInt();
    // The query on the terms further down names 11 directly, so a change in the conditions already
    // stored must be carried to both places.
    EXPECT_EQ(novo, 11);
    EXPECT_EQ(column(f, "CHCONDPAG").toInt(), novo);
    EXPECT_EQ(f->edCondPag->edLookup->text(), QString("45 DIAS CORRIDOS"));

    save(f);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(rows("select CHCONDPAG from TBL_VENDA"), QStringList{QString::number(novo)});
    EXPECT_EQ(rows("select PRAZO, PERCENTUAL from TBL_ITENS_CONDPAG where CHCONDPAG = 11"),
              QStringList{"45|100"});
}
