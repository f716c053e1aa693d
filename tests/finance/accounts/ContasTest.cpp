/*
 * Tests which chart-of-accounts entries and groups are locked against change, first by calling the
 * rule functions and then by pressing keys in the editors and lists. Display, editor and list have
 * rules of their own that can disagree about one entry, so the case tables carry a flag for each.
 * Further tests cover the group lookup, required fields, filters and the moments at which a list
 * is read again. The fixture adds groups 5 and 6 and entries 14 and 20 to 24 to base data that
 * already holds groups 1 to 4 and entries 15 to 19. Expected messages are queued before the key
 * that raises them.
 */
#include "CadContaU.h"
#include "CadGrupoRDU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "FinanceFixture.h"
#include "LookupFieldU.h"
#include "LtContaU.h"
#include "LtGrupoRDU.h"
#include "ProtecaoContas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using protecao_contas::Msg_Conta;
using protecao_contas::Msg_Grupo;

namespace {

class ContasTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        // Type 'C' is listed as revenue and 'I' as investment; neither group has an expense kind.
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA) "
             "VALUES (5, 'RECEITAS DE SERVICOS', 'C', NULL)");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA) "
             "VALUES (6, 'APLICACOES', 'I', NULL)");
        // The group created through the lookup gets key 7.
        exec("SET GENERATOR GEN_COD_GRUPO_RD TO 6");
        for (const auto& [codigo, nome] : kEntradas)
            conta(codigo, nome);
        // Continues after the highest entry written above, so a new entry gets 25.
        exec("SET GENERATOR COD_CONTA TO 24");
    }
    // The name is put into the SQL as it is and must hold no apostrophe. Without a group given,
    // the entry goes to group 4, DESPESAS COM PESSOAL, which is an expense group.
    void conta(int codigo, const QString& nome, int grupo = 4) {
        exec(QString("INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (%1, '%2', %3)")
                 .arg(codigo)
                 .arg(nome)
                 .arg(grupo));
    }
    // Gives an empty string once the row is gone, which the check after a delete relies on.
    QString nome(int codigo) {
        return scalar(QString("select DESCRICAO from TBL_CONTAS where COD_CONTA = %1").arg(codigo))
            .toString();
    }
    // The last four names are spelled exactly as the rules compare them, because their codes lie
    // outside the range that is locked by number. Entries 14 and 20 are the free neighbours of
    // that range.
    static inline const QList<std::pair<int, QString>> kEntradas = {
        {14, "MATERIAL DE LIMPEZA"},         {20, "ALUGUEL"},
        {21, "TRANSF. ENTRE CONTAS-BANCO"},  {22, "DEVOLUCAO MERCADORIA / ENTRADA"},
        {23, "COMISSAO - FUNC.OPERACIONAL"}, {24, "COMISSAO - VENDEDORES"},
    };
};

} // namespace

// Calls the rules directly, so it needs no fixture, database or form.
TEST(ProtecaoContasTest, EachRuleNamesItsOwnRows) {
    struct Case {
        int codigo;
        const char* nome;
        bool exibicao, editor, lista;
    };
    // Codes 15 and 19 are locked whatever the name, while 14 and 20 are free. Code 30 is outside
    // that range, so the name decides there, and small letters or a space at the end are enough to
    // free it. The goods-return name is locked in the editor and the list but not for display; the
    // commission names are locked for display and in the editor but not in the list.
    const Case cases[] = {
        {14, "X", false, false, false},
        {15, "X", true, true, true},
        {19, "X", true, true, true},
        {20, "X", false, false, false},
        {30, "TRANSF. ENTRE CONTAS-BANCO", true, true, true},
        {30, "DEVOLUCAO MERCADORIA / ENTRADA", false, true, true},
        {30, "COMISSAO - FUNC.OPERACIONAL", true, true, false},
        {30, "COMISSAO - VENDEDORES", true, true, false},
        {30, "transf. entre contas-banco", false, false, false},
        {30, "TRANSF. ENTRE CONTAS-BANCO ", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.codigo) + " " + c.nome);
        EXPECT_EQ(protecao_contas::Conta_Bloqueada_Exibicao(c.codigo, c.nome), c.exibicao);
        EXPECT_EQ(protecao_contas::Conta_Protegida(c.codigo, c.nome), c.editor);
        EXPECT_EQ(protecao_contas::Conta_Protegida_Lista(c.codigo, c.nome), c.lista);
    }
    // Groups have the same split: the goods-return group is refused by the editor's rule and
    // passes the list's.
    EXPECT_TRUE(protecao_contas::Grupo_Protegido("DESPESAS-DEVOLUCAO/ENTRADA"));
    EXPECT_FALSE(protecao_contas::Grupo_Protegido_Lista("DESPESAS-DEVOLUCAO/ENTRADA"));
    EXPECT_TRUE(protecao_contas::Grupo_Protegido_Lista("TRANSF. ENTRE CONTAS-BANCO"));
}

// Each entry against the editor's display, edit and delete and the list's delete.
TEST_F(ContasTest, ProtectedEntriesInTheEditorAndTheList) {
    struct Case {
        int codigo;
        bool nota;   // read-only with the note
        bool editor; // edit and delete refused in the editor
        bool lista;  // delete refused in the list
    };
    // With the fixture's names, 22 opens without the note and still refuses edit and delete, while
    // 23 and 24 show the note, refuse in the editor and can be deleted from the list.
    const Case cases[] = {{14, false, false, false}, {15, true, true, true}, {19, true, true, true},
                          {20, false, false, false}, {21, true, true, true}, {22, false, true, true},
                          {23, true, true, false},   {24, true, true, false}};
    TFLtConta* lista = openList<TFLtConta>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codigo);
        // Name and group are remembered because a free entry is renamed and deleted in the editor
        // below and has to be put back for the list's turn.
        const QString antes = nome(c.codigo);
        const int grupo =
            scalar(QString("select CH_COD_GRUPO_RD from TBL_CONTAS where COD_CONTA = %1").arg(c.codigo))
                .toInt();
        TFCadConta* f = openEditor<TFCadConta>(false, c.codigo);
        EXPECT_EQ(f->lbObs->isVisible(), c.nota);
        EXPECT_EQ(f->edDescricao->link().ownReadOnly(), c.nota);
        EXPECT_EQ(f->edGrupo->isEnabled(), !c.nota);
        if (c.editor) prompter.expect(Msg_Conta);
        ctrl(f, Qt::Key_E);
        EXPECT_EQ(int(f->qryTabela.State()),
                  int(c.editor ? db::DataSetState::Browse : db::DataSetState::Edit));
        if (!c.editor) {
            f->edDescricao->setFocus();
            f->edDescricao->selectAll();
            QTest::keyClicks(f->edDescricao, "outro nome");
            ctrl(f, Qt::Key_S);
            // Typed in small letters, stored in capitals.
            EXPECT_EQ(nome(c.codigo), "OUTRO NOME");
        }
        // The question is asked for a locked entry as well; the refusal follows the answer.
        prompter.expect("Confirma a exclusão?", "Sim");
        if (c.editor) prompter.expect(Msg_Conta);
        ctrl(f, Qt::Key_D);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(count("TBL_CONTAS", QString("COD_CONTA = %1").arg(c.codigo)), c.editor ? 1 : 0);
        EXPECT_EQ(nome(c.codigo), c.editor ? antes : QString());
        delete f;
        // Put back under its original name and group, so the list's rule meets the same entry as
        // the editor's did. A locked entry was not deleted and must not be inserted twice.
        if (!c.editor) conta(c.codigo, antes, grupo);

        // The list: "Todas" shows every row again.
        lista->Seleciona(0);
        ASSERT_TRUE(lista->qryPrincipal.Locate("COD_CONTA", c.codigo));
        prompter.expect("Tem certeza que deseja excluir?", "Sim");
        if (c.lista) prompter.expect(Msg_Conta);
        QTest::keyClick(lista->Grid1, Qt::Key_Delete);
        EXPECT_EQ(prompter.pending(), 0);
        // Entry 23 shows the difference: it is still there after the editor's delete and gone
        // after the list's.
        EXPECT_EQ(count("TBL_CONTAS", QString("COD_CONTA = %1").arg(c.codigo)), c.lista ? 1 : 0);
    }
    delete lista;
}

TEST_F(ContasTest, ProtectedGroupsInTheEditorAndTheList) {
    for (int codigo : {1, 3}) {
        SCOPED_TRACE(codigo);
        TFCadGrupoRD* f = openEditor<TFCadGrupoRD>(false, codigo);
        prompter.expect(Msg_Grupo);
        ctrl(f, Qt::Key_E);
        EXPECT_EQ(int(f->qryTabela.State()), int(db::DataSetState::Browse));
        prompter.expect("Confirma a exclusão?", "Sim").expect(Msg_Grupo);
        ctrl(f, Qt::Key_D);
        EXPECT_EQ(prompter.pending(), 0);
        delete f;
    }
    TFLtGrupoRD* lista = openList<TFLtGrupoRD>();
    // The transfer group is refused by the list; the goods-return group only by the database (entry 17).
    ASSERT_TRUE(lista->qryPrincipal.Locate("COD_GRUPO_RD", 2));
    prompter.expect("Tem certeza que deseja excluir?", "Sim").expect(Msg_Grupo);
    QTest::keyClick(lista->Grid1, Qt::Key_Delete);
    // The list's rule lets group 3 through, so the delete reaches the database, which refuses it
    // as long as entry 17 belongs to the group.
    ASSERT_TRUE(lista->qryPrincipal.Locate("COD_GRUPO_RD", 3));
    prompter.expect("Tem certeza que deseja excluir?", "Sim")
        .expect("Não é possível excluir este registro pois ele está vinculado a outros lançamentos no "
                "Banco de Dados.");
    QTest::keyClick(lista->Grid1, Qt::Key_Delete);
    exec("DELETE FROM TBL_CONTAS WHERE COD_CONTA = 17");
    // With entry 17 gone, the same key now deletes the group after the confirmation alone.
    ASSERT_TRUE(lista->qryPrincipal.Locate("COD_GRUPO_RD", 3));
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::keyClick(lista->Grid1, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);
    // The row left over is group 2, which the list refused.
    EXPECT_EQ(count("TBL_GRUPO_RD", "COD_GRUPO_RD IN (2, 3)"), 1);
    delete lista;
}

TEST_F(ContasTest, AnExpenseGroupTurnedRevenueKeepsItsKindAndListsAsRevenue) {
    TFCadGrupoRD* f = openEditor<TFCadGrupoRD>(false, 4);
    EXPECT_TRUE(f->rgTipoDespesa->isEnabled());
    ctrl(f, Qt::Key_E);
    // Item 1 is revenue, stored as C; item 2 is expense, stored as D.
    QRadioButton* receita = f->rgTipo->item(1);
    // Clicks near the left end, on the round mark, since a radio button does not react on the
    // empty space beside its text.
    QTest::mouseClick(receita, Qt::LeftButton, {}, QPoint(6, receita->height() / 2));
    // Choosing revenue disables the expense kind without clearing it, which is why the saved row
    // reads C|V.
    EXPECT_FALSE(f->rgTipoDespesa->isEnabled());
    EXPECT_EQ(f->rgTipoDespesa->itemIndex(), 1) << "the stored kind stays shown";
    ctrl(f, Qt::Key_S);
    EXPECT_EQ(rows("select TIPO, TIPO_DESPESA from TBL_GRUPO_RD where COD_GRUPO_RD = 4"), QStringList{"C|V"});
    delete f;

    TFLtGrupoRD* lista = openList<TFLtGrupoRD>();
    EXPECT_EQ(lista->qryPrincipal.FieldByName("COD_GRUPO_RD").AsInteger(), 6) << "newest first";
    QStringList tipos;
    for (int codigo : {1, 3, 4, 5, 6}) {
        ASSERT_TRUE(lista->qryPrincipal.Locate("COD_GRUPO_RD", codigo));
        tipos << lista->qryPrincipal.FieldByName("C_TIPO").AsString();
    }
    // Group 3 shows its kind together with the type and group 1 shows the type alone. Group 4
    // reads just RECEITA although V is still stored with it.
    EXPECT_EQ(tipos, (QStringList{"DESPESA", "DESPESA VARIÁVEL", "RECEITA", "RECEITA", "INVESTIMENTO"}));
    // "Despesa" narrows to the expense groups; no option is chosen when the list opens.
    lista->rbSeleciona.at(1)->click();
    // Groups 1 and 3 are left; group 4 no longer counts as an expense.
    EXPECT_EQ(lista->qryPrincipal.RecordCount(), 2);
    delete lista;
}

TEST_F(ContasTest, ANewEntryNamedAsTheTransferBecomesProtectedAndAPartialGroupIsTakenAtOnce) {
    TFCadConta* f = openEditor<TFCadConta>(true);
    QTest::keyClicks(f->edDescricao, "TRANSF. ENTRE CONTAS-BANCO");
    f->edGrupo->edLookup->setFocus();
    QTest::keyClicks(f->edGrupo->edLookup, "DESPESAS C");
    f->edDescricao->setFocus(); // leaving the box searches: one match, taken without a notice
    EXPECT_EQ(f->qryTabela.FieldByName("CH_COD_GRUPO_RD").AsInteger(), 4);
    EXPECT_EQ(f->edGrupo->edLookup->text(), "DESPESAS COM PESSOAL");
    // A protected name does not lock the new entry while it is being typed; the note appears after
    // the save.
    EXPECT_FALSE(f->lbObs->isVisible());
    ctrl(f, Qt::Key_S);
    // Key 25 lies outside 15 to 19, so from here on the name alone locks the entry.
    EXPECT_EQ(f->keyField().AsInteger(), 25);
    EXPECT_EQ(nome(25), "TRANSF. ENTRE CONTAS-BANCO");
    EXPECT_TRUE(f->lbObs->isVisible());
    EXPECT_TRUE(f->edDescricao->link().ownReadOnly());
    prompter.expect(Msg_Conta);
    ctrl(f, Qt::Key_E);
    EXPECT_EQ(int(f->qryTabela.State()), int(db::DataSetState::Browse));
    delete f;
}

TEST_F(ContasTest, RequiredFieldsAndTheNotFoundQuestionIncludesAGroup) {
    TFCadConta* f = openEditor<TFCadConta>(true);
    // Missing fields are reported one at a time: the name stops the first save, and the group is
    // asked for once the name is filled in.
    prompter.expect("O campo \"DESCRICAO\" é de preenchimento obrigatório!");
    ctrl(f, Qt::Key_S);
    QTest::keyClicks(f->edDescricao, "energia");
    prompter.expect("O campo \"Grupo\" é de preenchimento obrigatório!");
    ctrl(f, Qt::Key_S);

    const QString L = "Grupo";
    // Two messages follow each other: the search finds nothing, then comes the question whose
    // "Sim" opens the group editor.
    prompter.expect("Nenhum registro localizado!!!");
    prompter.expect(L + " não encontrado(a)! Para incluir um(a) novo(a) " + L + " clique em sim !!!\r" +
                        "Caso deseje selecionar um(a) " + L +
                        " já cadastrado(a) clique em não e clique no botão filtro (seta para baixo) ao lado "
                        "do campo " +
                        L + " !!!",
                    "Sim");
    // Starts as false, so the check after the dialog also fails if the script did not run.
    bool semNavegacao = false;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* g = active<TFCadGrupoRD>(w);
        ASSERT_NE(g, nullptr);
        // The panel may be absent or merely hidden when the editor is opened from the lookup; both
        // count.
        semNavegacao = !g->PanelBtn1 || !g->PanelBtn1->isVisible();
        EXPECT_TRUE(g->Inclusao);
        QTest::keyClicks(g->edDescricao, "utilidades");
        QRadioButton* despesa = g->rgTipo->item(2);
        QTest::mouseClick(despesa, Qt::LeftButton, {}, QPoint(6, despesa->height() / 2));
        // Choosing expense makes the kind available; its item 0 is stored as F.
        EXPECT_TRUE(g->rgTipoDespesa->isEnabled());
        QRadioButton* fixa = g->rgTipoDespesa->item(0);
        QTest::mouseClick(fixa, Qt::LeftButton, {}, QPoint(6, fixa->height() / 2));
        ctrl(g, Qt::Key_S);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    f->edGrupo->edLookup->setFocus();
    QTest::keyClicks(f->edGrupo->edLookup, "XYZ");
    // Leaving the box starts the search, and this call returns after both messages and the group
    // editor are finished. The script therefore has to be in place before it.
    f->edDescricao->setFocus();
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(semNavegacao);
    EXPECT_EQ(
        rows("select COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA from TBL_GRUPO_RD where COD_GRUPO_RD = 7"),
        QStringList{"7|UTILIDADES|D|F"});
    // The group just saved is taken into the entry without being searched for again.
    EXPECT_EQ(f->qryTabela.FieldByName("CH_COD_GRUPO_RD").AsInteger(), 7);
    EXPECT_EQ(f->edGrupo->edLookup->text(), "UTILIDADES");
    ctrl(f, Qt::Key_S);
    EXPECT_EQ(rows("select DESCRICAO, CH_COD_GRUPO_RD from TBL_CONTAS where COD_CONTA = 25"),
              QStringList{"ENERGIA|7"});
    delete f;
}

// The simple filter offers the kind as it is shown, next to the code, the name and the group.
TEST_F(ContasTest, TheSimpleFilterSearchesTheKindAsShown) {
    // One entry in a revenue group and one in the investment group, so that both kinds have
    // something to find beside the expenses.
    conta(40, "MAO DE OBRA", 5);
    conta(41, "POUPANCA", 6);
    TFLtConta* lista = openList<TFLtConta>();
    QStringList campos;
    for (int i = 0; i < lista->cbCampo->count(); ++i)
        campos << lista->cbCampo->itemText(i);
    EXPECT_EQ(campos, (QStringList{"Código", "Descrição", "Grupo", "Tipo R/D", "Todos"}));
    const int tipo = lista->cbCampo->findText("Tipo R/D");
    lista->cbCampo->setCurrentIndex(tipo);
    // Setting the index in code does not emit activated as a user's choice does, so it is emitted
    // by hand.
    emit lista->cbCampo->activated(tipo);
    // "INVEST" finds the investment entry by the start of its kind, and "*SAS" finds DESPESAS by
    // its end, with the asterisk standing for the letters before. The keys are compared in list
    // order, newest first; 16 is a revenue entry of the base data.
    const struct {
        const char* texto;
        QList<int> codigos;
    } casos[] = {{"RECEITA", {40, 16}}, {"INVEST", {41}}, {"*SAS", {24, 23, 22, 21, 20, 19, 18, 17, 15, 14}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Typing adds to the text already in the box, so it is emptied between cases.
        lista->edValorString->selectAll();
        lista->edValorString->del();
        QTest::keyClicks(lista->edValorString, c.texto);
        QTest::mouseClick(lista->sbExecutar, Qt::LeftButton);
        QList<int> codigos;
        for (lista->qryPrincipal.First(); !lista->qryPrincipal.Eof(); lista->qryPrincipal.Next())
            codigos << lista->qryPrincipal.FieldByName("COD_CONTA").AsInteger();
        EXPECT_EQ(codigos, c.codigos);
    }
    delete lista;
}

TEST_F(ContasTest, ListStandsOnTheNewEntryAndIsNotReadAgainAfterAnUnchangedClose) {
    TFLtConta* lista = openList<TFLtConta>();
    EXPECT_EQ(lista->windowTitle(), "Listagem de Contas");
    EXPECT_EQ(lista->qryPrincipal.FieldByName("COD_CONTA").AsInteger(), 24) << "newest first";
    EXPECT_EQ(lista->qryPrincipal.FieldByName("TI").AsString(), "DESPESAS");
    for (QRadioButton* b : lista->rbSeleciona)
        EXPECT_FALSE(b->isChecked());
    // The later counts are relative to this one, so they do not depend on how many entries the
    // base data has.
    const int linhas = lista->qryPrincipal.RecordCount();

    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* e = active<TFCadConta>(w);
        ASSERT_NE(e, nullptr);
        QTest::keyClicks(e->edDescricao, "servicos prestados");
        e->edGrupo->edLookup->setFocus();
        QTest::keyClicks(e->edGrupo->edLookup, "RECEITAS");
        e->edDescricao->setFocus();
        ctrl(e, Qt::Key_S);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    // Returns once the editor is closed. By then the list has been read again and stands on the
    // saved entry, 25.
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_EQ(lista->qryPrincipal.RecordCount(), linhas + 1);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("COD_CONTA").AsInteger(), 25);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("TI").AsString(), "RECEITA");

    // Another workstation adds an entry; an editor closed unchanged does not re-read the list.
    conta(30, "OUTRA ESTACAO");
    // Entry 20 is made current to show that the position survives the unchanged close as well.
    ASSERT_TRUE(lista->qryPrincipal.Locate("COD_CONTA", 20));
    modal.then([](QDialog* w) {
        auto* e = active<TFCadConta>(w);
        ASSERT_NE(e, nullptr);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::keyClick(lista->Grid1, Qt::Key_Return);
    // Still one more than at the start: entry 30 is in the table but not yet in the list.
    EXPECT_EQ(lista->qryPrincipal.RecordCount(), linhas + 1);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("COD_CONTA").AsInteger(), 20);

    // "Receita" narrows under the join; "Todas" brings every entry back, the new one included.
    lista->rbSeleciona.at(2)->click();
    EXPECT_EQ(lista->qryPrincipal.RecordCount(), 2); // entries 16 and 25
    lista->rbSeleciona.at(0)->click();
    // Changing the choice reads the table again, so entry 30 turns up along with 25.
    EXPECT_EQ(lista->qryPrincipal.RecordCount(), linhas + 2);
    delete lista;
}
