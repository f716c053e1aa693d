/*
 * Exercises the lists of open and settled installments through their real widgets, then checks the
 * outcome in the list's query, in the grid model and by SQL on the tables. Rows are prepared
 * directly in the database with parcela and baixa before a list is opened, because a list shows
 * later outside changes only once it is activated again. Dialog steps and expected prompts have to
 * be queued before the key or click that raises them, since that call returns only after the
 * dialog has closed. The tests share a fixed clock, which makes the deletion stamps predictable.
 */
#include "CadReciboU.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "LtMovimentoEstadoU.h"
#include "LtMovimentoU.h"
#include "MovimentoFixture.h"
#include "MovimentoOrigem.h"
#include "WindowInput.h"

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <functional>

namespace {

// The open and settled lists over installments of contact 1 ("SILVA"), with the real movement and receipt
// editors registered.
class MxMovEstadoTest : public MovimentoTest {
protected:
    void SetUp() override {
        MovimentoTest::SetUp();
        // The deletion test compares DT_EXCLUSAO with exactly this moment, 20/05/2024 09:30:00.
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        for (int tela : {TFLtMovimentoAberto::kScreen, TFLtMovimentoBaixa::kScreen, TFCadRecibo::kScreen})
            setRights(tela, "X", "X", "X", "X");
    }
    void TearDown() override {
        MovimentoTest::TearDown();
        // The fixed time is set through a static call and would otherwise outlive this test and
        // reach the next one.
        os::Clock::reset();
    }
    // Settled on CAIXA (account 1), or on no account.
    void baixa(int codigo, bool comConta = true) {
        // Writes straight to the table, so a list that is already open knows nothing of it. The
        // account is inserted unquoted, which lets "NULL" become a real SQL null.
        exec(QString("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-05-02', CH_COD_CONTA_FIN = %1 "
                     "WHERE COD_MOVIMENTO = %2")
                 .arg(comConta ? "1" : "NULL")
                 .arg(codigo));
    }
    // Reads the rows by index in the query's own order, without stepping the cursor itself, so the
    // comparisons check the sort order as well as the content.
    static QStringList mxCol(TFLtModelo* l, const char* campo) {
        QStringList out;
        db::Query& q = l->qryPrincipal;
        for (int r = 0; r < q.RecordCount(); ++r)
            out << q.valueAt(r, q.FieldByName(campo).Index()).toString();
        return out;
    }
    static QStringList mxTitulos(TFLtModelo* l) {
        QStringList out;
        for (int c = 0; c < l->Grid1->model()->columnCount(); ++c)
            out << l->Grid1->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // The filter's fields, sorted (the list offers them in the order of its query).
    static QStringList mxFiltros(TFLtModelo* l) {
        QStringList out;
        for (int i = 0; i < l->cbCampo->count(); ++i)
            out << l->cbCampo->itemText(i);
        // The sort goes by character code, not by Portuguese rules: "ó" comes after "n", which is
        // why the settled list's expectation has "Contato" before "Código".
        out.sort();
        return out;
    }
    // Background/text of a grid row as "#rrggbb/#rrggbb".
    static QString mxCores(TFLtModelo* l, int linha) {
        // Column 0 stands for the whole row. A row without a brush of its own would read as
        // "#000000", the colour of a default QBrush.
        const QModelIndex i = l->Grid1->model()->index(linha, 0);
        return i.data(Qt::BackgroundRole).value<QBrush>().color().name() + "/" +
               i.data(Qt::ForegroundRole).value<QBrush>().color().name();
    }
    // Activation is what makes a list re-read its rows; the events are processed here so that the
    // caller can check the new content straight away.
    static void mxAtiva(TFLtModelo* l) {
        auto* area = l->mdiSubWindow()->mdiArea();
        area->setActiveSubWindow(l->mdiSubWindow());
        QCoreApplication::processEvents();
    }
};

} // namespace

// The open list holds live unsettled rows only, custody ones on light yellow; the settled list the settled
// rows that have an account, with its name; the titles, filters, selections, legends and plain sum.
TEST_F(MxMovEstadoTest, EachListHoldsItsStateWithItsColumnsAndColours) {
    // One installment for each case: 1 is open, 2 is an open payable in custody, 3 is settled on
    // an account, 4 is settled without one and 5 is soft-deleted. The open list must therefore
    // hold 2 and 1, and the settled list only 3.
    parcela(1, 1, 1, 0, {"10"});
    parcela(2, 2, 1, 0, {"20"}, "D");
    exec("UPDATE TBL_MOVIMENTO SET CUSTODIA = 'S' WHERE COD_MOVIMENTO = 2");
    parcela(3, 3, 1, 0, {"30"});
    baixa(3);
    parcela(4, 4, 1, 0, {"40"});
    baixa(4, false);
    parcela(5, 5, 1, 0, {"50"});
    exec("UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S' WHERE COD_MOVIMENTO = 5");

    auto* a = openList<TFLtMovimentoAberto>();
    EXPECT_EQ(a->windowTitle(), "Movimentos em Aberto");
    EXPECT_EQ(mxCol(a, "COD_MOVIMENTO"), (QStringList{"2", "1"}));
    EXPECT_EQ(mxTitulos(a), (QStringList{"Código", "N.Doc", "D/C", "Parc.", "Contato", "Dt. Fat.",
                                         "Dt. Venc.", "V. Parcela", "Baixado"}));
    EXPECT_EQ(mxFiltros(a), (QStringList{"Baixado", "Código", "D/C", "Dt. Faturamento", "Dt. Vencimento",
                                         "N.Doc", "Nome", "PARCELA", "Todos", "Valor"}));
    // The selection colour replaces a row's own colour, so the cursor is moved to installment 1 in
    // the second row. That leaves the custody colour of installment 2 visible in the first.
    ASSERT_TRUE(a->qryPrincipal.Locate("COD_MOVIMENTO", 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(mxCores(a, 0), "#ffffe0/#ff0000") << "in custody, not settled";
    EXPECT_EQ(mxCores(a, 1), "#0000ff/#ffffff") << "the selected row in its type's colour";
    // "Listar Valores": payables and receivables added together
    ASSERT_EQ(a->Campos_Soma, QStringList{"VALOR_TOTAL"});
    // 10 + 20 gives 30,00: the payable is not subtracted, and the settled and deleted rows add
    // nothing.
    QTest::mouseClick(a->sp_soma_valores, Qt::LeftButton);
    EXPECT_EQ(a->ed_soma_vl.at(0)->text(), "30,00");
    EXPECT_EQ(a->lb_soma.at(0)->text(), "Soma Campo (Valor)");
    QStringList legenda;
    for (QLabel* l : a->lbAmostras)
        legenda << l->text() + "=" + l->palette().color(QPalette::Window).name();
    EXPECT_EQ(legenda, (QStringList{"Despesa Em Aberto=#ffffff", "Receita Em Aberto=#ffffff",
                                    "Investimento Em Aberto=#ffffff"}));
    QTest::mouseClick(a->rbSeleciona.at(1), Qt::LeftButton);
    EXPECT_EQ(a->rbSeleciona.at(1)->text(), "Despesa Aberta");
    EXPECT_EQ(mxCol(a, "COD_MOVIMENTO"), QStringList{"2"});
    a->close();

    auto* b = openList<TFLtMovimentoBaixa>();
    EXPECT_EQ(b->windowTitle(), "Movimentos Baixados");
    EXPECT_EQ(mxCol(b, "COD_MOVIMENTO"), QStringList{"3"}) << "a settled row without account is not listed";
    EXPECT_EQ(mxCol(b, "BANCO"), QStringList{"CAIXA"});
    EXPECT_EQ(mxTitulos(b), (QStringList{"Código", "N. Doc.", "D/C", "Parc.", "Contato", "Dt. Fat.",
                                         "Dt. Venc.", "Valor", "Banco", "Dt. Baixa", "Histórico"}));
    EXPECT_EQ(mxFiltros(b), (QStringList{"Banco", "Contato", "Código", "Dt. Baixa", "Dt. Fat.", "Dt. Venc.",
                                         "Histórico", "N. Doc.", "Todos", "Valor"}));
    EXPECT_EQ(b->lbAmostras.at(2)->text(), "Investimento Baixado");
    EXPECT_EQ(b->lbAmostras.at(2)->palette().color(QPalette::Window), TFLtModelo::Cor3DClara());
    EXPECT_EQ(b->sbGerarRecibo, nullptr) << "the receipt is the open list's";
    b->close();
}

// Settled in the editor opened from the open list: gone from it; the settled list lying behind shows it
// with its bank when it is activated, and the open list re-reads a settlement made elsewhere likewise.
TEST_F(MxMovEstadoTest, ASettledInstallmentMovesToTheSettledListAtItsActivation) {
    parcela(900, 900, 1, 0, {"100"});
    parcela(901, 901, 1, 0, {"50"});
    // Opened first so that it lies behind the open list with an empty result while the settlement
    // is made.
    auto* b = openList<TFLtMovimentoBaixa>();
    EXPECT_TRUE(mxCol(b, "COD_MOVIMENTO").isEmpty());
    auto* a = openList<TFLtMovimentoAberto>();
    ASSERT_TRUE(a->qryPrincipal.Locate("COD_MOVIMENTO", 900));
    {
        ModalScript script;
        // Return opens the editor modally, so these steps run inside the keyClick below, which
        // comes back only when the editor has closed.
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadMovimento*>(w);
            ASSERT_NE(e, nullptr);
            QApplication::setActiveWindow(e);
            EXPECT_EQ(e->qryTabela.FieldByName("COD_MOVIMENTO").AsInteger(), 900);
            input::retype(e->edValorPago, "100");
            QRadioButton* sim = e->rgBaixa->item(0);
            // The click lands near the left edge, on the radio indicator; a button stretched wider
            // than its text may not react to a click at its centre.
            QTest::mouseClick(sim, Qt::LeftButton, {}, QPoint(6, sim->height() / 2));
            input::retype(e->edBanco->edLookup, "CAIXA");
            // Moves the focus off the bank lookup, so that it gets its focus-out before Ctrl+S
            // saves.
            e->edNumDoc->setFocus();
            QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
            e->close();
        });
        QTest::keyClick(a->Grid1, Qt::Key_Return);
    }
    EXPECT_EQ(scalar("select BAIXA from TBL_MOVIMENTO where COD_MOVIMENTO = 900").toString(), "S");
    // The open list has already re-read after the editor closed, with no activation needed, unlike
    // the settled list checked next.
    EXPECT_EQ(mxCol(a, "COD_MOVIMENTO"), QStringList{"901"});
    EXPECT_TRUE(mxCol(b, "COD_MOVIMENTO").isEmpty()) << "read only on activation";
    mxAtiva(b);
    EXPECT_EQ(mxCol(b, "COD_MOVIMENTO"), QStringList{"900"});
    EXPECT_EQ(mxCol(b, "BANCO"), QStringList{"CAIXA"});

    // Settled behind the lists' backs by SQL: the open list still shows 901 until it is activated.
    // The settled list is the active window here, so activating the open one is a real change of
    // window.
    baixa(901);
    EXPECT_EQ(mxCol(a, "COD_MOVIMENTO"), QStringList{"901"});
    mxAtiva(a);
    EXPECT_TRUE(mxCol(a, "COD_MOVIMENTO").isEmpty());
    a->close();
    b->close();
}

// "Gerar Recibo" (Ctrl+R) twice on the same installment makes two receipts, neither tied to it; the report
// menu offers its two dialogs.
TEST_F(MxMovEstadoTest, TheReceiptMadeTwiceGivesTwoReceiptsNotTiedToTheInstallment) {
    // The third decimal shows the rounding: 12.345 must reach the receipt as 12,35 and not be cut
    // to 12,34.
    parcela(60, 60, 1, 0, {"12.345"}, "D");
    auto* a = openList<TFLtMovimentoAberto>();
    ASSERT_TRUE(a->sbGerarRecibo->isEnabled());
    QStringList vistos;
    for (int vez = 0; vez < 2; ++vez) {
        // Each round needs its own script, as each opens a new receipt editor. The first goes
        // through the shortcut and the second through the button, so both routes must give the
        // same receipt.
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* r = qobject_cast<TFCadRecibo*>(w);
            ASSERT_NE(r, nullptr);
            QApplication::setActiveWindow(r);
            vistos
                << QString("%1|%2|%3|%4").arg(r->Origem, r->Valor.toString(2), r->Tipo).arg(r->Cod_Cliente);
            ctrl(r, Qt::Key_S);
            r->close();
        });
        if (vez == 0)
            ctrl(a->Grid1, Qt::Key_R);
        else
            QTest::mouseClick(a->sbGerarRecibo, Qt::LeftButton);
    }
    EXPECT_EQ(vistos, (QStringList{"Movimento 60|12,35|D|1", "Movimento 60|12,35|D|1"}));
    // The two empty fields at the end of each row are CH_ORIGEM and ORIGEM_GERAL: the receipt
    // names the movement in its text but keeps no link to it.
    EXPECT_EQ(rows("select ORIGEM, VALOR, TIPO, CH_ORIGEM, coalesce(ORIGEM_GERAL, '') from TBL_RECIBO "
                   "where ORIGEM = 'Movimento 60'"),
              (QStringList{"Movimento 60|12,35|D||", "Movimento 60|12,35|D||"}));

    QStringList menu;
    for (QAction* acao : a->PopupMenu_relatorios->actions())
        menu << acao->text() + (acao->isEnabled() ? "" : " (off)");
    EXPECT_EQ(menu, (QStringList{"Movimentação Financeira", "Fluxo de Caixa"}));
    a->close();
}

// Delete refuses an installment with live items and one of an origin document, and soft-deletes one without
// items after the question, with the user and the moment.
TEST_F(MxMovEstadoTest, DeletingRefusesLiveItemsAndDocumentsAndMarksTheRest) {
    // Installment 71 has a live item; 72 has none and can be deleted; 73 has no items either, so
    // its refusal can only come from its origin, the fourth argument; 74 is settled and is deleted
    // from the other list.
    parcela(71, 71, 1, 0, {"10"});
    parcela(72, 72, 1, 0);
    parcela(73, 73, 1, 1);
    parcela(74, 74, 1, 0);
    baixa(74);
    // The current user, expected further down in CH_COD_USUARIO_EXCLUSAO.
    Cod_Usuario = 1;
    auto* a = openList<TFLtMovimentoAberto>();
    ASSERT_TRUE(a->qryPrincipal.Locate("COD_MOVIMENTO", 71));
    prompter.expect("Não é possível Excluir existem Itens em sua Movimentação");
    QTest::keyClick(a->Grid1, Qt::Key_Delete);
    ASSERT_TRUE(a->qryPrincipal.Locate("COD_MOVIMENTO", 73));
    prompter.expect(movimento::Recusa_Exclusao(1));
    QTest::keyClick(a->Grid1, Qt::Key_Delete);
    ASSERT_TRUE(a->qryPrincipal.Locate("COD_MOVIMENTO", 72));
    // Answering "Não" must leave the row as it was. The zero pending count then proves that both
    // refusals and this question were really shown.
    prompter.expect("Tem certeza que deseja excluir?", "Não");
    QTest::mouseClick(a->spExcluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_MOVIMENTO", "EXCLUSAO = 'S'"), 0);
    EXPECT_EQ(count("TBL_ITENS_MOV", "EXCLUSAO = 'S'"), 0);

    // The cursor is still on 72 after the refused question, so no new Locate is needed.
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::mouseClick(a->spExcluir, Qt::LeftButton);
    EXPECT_EQ(mxCol(a, "COD_MOVIMENTO"), (QStringList{"73", "71"}));
    a->close();

    auto* b = openList<TFLtMovimentoBaixa>();
    // Installment 74 is the only row of this list, so Delete acts on it without a Locate.
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::keyClick(b->Grid1, Qt::Key_Delete);
    EXPECT_TRUE(mxCol(b, "COD_MOVIMENTO").isEmpty());
    EXPECT_EQ(rows("select COD_MOVIMENTO, CH_COD_USUARIO_EXCLUSAO, DT_EXCLUSAO from TBL_MOVIMENTO "
                   "where EXCLUSAO = 'S' order by 1"),
              (QStringList{"72|1|20/05/2024 09:30:00", "74|1|20/05/2024 09:30:00"}));
    b->close();
}

// The movement list's "Mov. em Aberto" and "Mov. Baixados" open the lists, a second press bringing the same
// window forward.
TEST_F(MxMovEstadoTest, TheMovementListOpensBothListsOnce) {
    setRights(40, "X", "X", "X", "X");
    auto* m = openList<TFLtMovimento>();
    ASSERT_TRUE(m->sbMovAberto->isEnabled());
    ASSERT_TRUE(m->sbMovBaixados->isEnabled());
    // The second round finds both windows already open and must bring them forward instead of
    // creating others.
    for (int vez = 0; vez < 2; ++vez) {
        QTest::mouseClick(m->sbMovAberto, Qt::LeftButton);
        QTest::mouseClick(m->sbMovBaixados, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Counts the live forms by class, since a duplicate window would show up as a second form of
    // the same class.
    int abertas = 0, baixadas = 0;
    for (TForm* f : FormRegistry::liveForms()) {
        abertas += qobject_cast<TFLtMovimentoAberto*>(f) != nullptr;
        baixadas += qobject_cast<TFLtMovimentoBaixa*>(f) != nullptr;
    }
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(baixadas, 1);
    // Both lists derive from TFLtMovimentoEstado, so one cast finds them; the movement list that
    // opened them is closed last.
    for (TForm* f : FormRegistry::liveForms())
        if (f != m && qobject_cast<TFLtMovimentoEstado*>(f)) f->close();
    m->close();
}

// A group that may only view the movement screens deletes nothing from any of the three lists and opens
// no editor from them: the keys are refused as the buttons are, before any question.
TEST_F(MxMovEstadoTest, AViewOnlyGroupNeitherDeletesNorEditsFromTheLists) {
    parcela(81, 81, 1, 0);
    parcela(82, 82, 1, 0);
    baixa(82);
    // Only the first right, viewing, is left; the last of the four is the right to delete.
    setRights(41, "X", "", "", "");
    // Pairs each list with the screen whose rights govern it and with an installment it actually
    // shows: 81 is open, while 82 is settled and so has to be looked for in the settled list. The
    // lambdas let the loop handle the three types through their common base.
    const struct {
        const char* lista;
        std::function<TFLtModelo*()> abre;
        int tela;
        int parcela;
    } kListas[] = {
        {"movimentos", [this] { return openList<TFLtMovimento>(); }, TFLtMovimento::kScreen, 81},
        {"em aberto", [this] { return openList<TFLtMovimentoAberto>(); }, TFLtMovimentoAberto::kScreen, 81},
        {"baixados", [this] { return openList<TFLtMovimentoBaixa>(); }, TFLtMovimentoBaixa::kScreen, 82},
    };
    for (const auto& c : kListas) {
        SCOPED_TRACE(c.lista);
        // Takes back the full rights given in SetUp, and does so before the list is opened, so
        // that the button checked below already reflects them.
        setRights(c.tela, "X", "", "", "");
        TFLtModelo* l = c.abre();
        ASSERT_TRUE(l->qryPrincipal.Locate("COD_MOVIMENTO", c.parcela));
        EXPECT_FALSE(l->spExcluir->isEnabled());
        {
            // Has no steps because no editor may open: each key should produce just its refusal.
            ModalScript nenhuma;
            prompter.expect("Usuário sem acesso de \"Exclusão\" nesta tela!");
            QTest::keyClick(l->Grid1, Qt::Key_Delete);
            prompter.expect("Usuário sem acesso de \"Alteração\" nesta tela!");
            QTest::keyClick(l->Grid1, Qt::Key_Return);
            EXPECT_EQ(prompter.pending(), 0);
        }
        l->close();
    }
    // Checked once after all three lists, so a deletion slipping through any of them would show
    // here.
    EXPECT_EQ(count("TBL_MOVIMENTO", "EXCLUSAO = 'S'"), 0);
}
