/*
 * Drives the budget list window with real clicks and key presses, then checks the grid, its
 * colours and the database tables. The fixture stores four budgets and registers the list together
 * with a small editor standing in for the budget form; each test opens the list and finds budgets
 * by code, not by row position. Answers to questions and steps for modal windows are queued before
 * the click or key that raises them. The tests also cover filtering, searching, re-reading after a
 * save, and deletion that must change everything or nothing.
 */
#include "BudgetRowsFixture.h"
#include "CadModeloU.h"
#include "DbGrid.h"
#include "LtOrcamentoU.h"
#include "ModalScript.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Deletion asks these in the order parts, services, final confirmation. A budget without lines
// gets the last one alone.
const QString kPecasLtOrcamento =
    "Para excluir o registro é necessário excluir as peças, deseja continuar com a exclusão?";
const QString kServicosLtOrcamento =
    "Para excluir o registro é necessário excluir os serviços, deseja continuar com a exclusão?";
const QString kTemCertezaLtOrcamento = "Tem certeza que deseja excluir?";

// Stands in for the budget editor: the budget's kilometres and what a new budget needs.
class TFCadOrcamentoFalso : public TFCadModelo {
public:
    // The select has to name every field the tests write through FieldByName: KM for the edit, and
    // DATA, CHCLIENTE, CHVEICULO and CHCONDPAG for a new budget. Tag 8 is the number used again
    // for the registration and the rights in SetUp.
    TFCadOrcamentoFalso() {
        setWindowTitle("Cadastro de Orçamentos");
        Tag = 8;
        keyGenerator = "COD_ORCAMENTO";
        qryTabela.setSQL("select O.KM, O.CODIGO, O.DATA, O.CHCLIENTE, O.CHVEICULO, O.CHCONDPAG from "
                         "TBL_ORCAMENTO O where O.CODIGO = :cod");
        upTabela.setTable("TBL_ORCAMENTO", {"CODIGO"});
    }
};

} // namespace

// Budgets 1 converted (into order 9), 2 and 4 not converted, 3 with no mark; budget 4 has two part lines
// and a service line.
class LtOrcamentoTest : public BudgetRowsTest {
protected:
    // Forms, rights and rows are all in place before the main window is shown, and the list is
    // opened later by each test, so it reads finished data.
    void SetUp() override {
        BudgetRowsTest::SetUp();
        FormRegistry::add<TFLtOrcamento>();
        FormRegistry::add("TFCadOrcamento", 8, [] { return new TFCadOrcamentoFalso; });
        setRights(7, "X", "X", "X", "X");
        setRights(8, "X", "X", "X", "X");
        budget(1, "VIROU_OS = 'S', CHOS = 9");
        budget(2);
        // With a null mark, budget 3 belongs to neither status filter; it shows up under "Todas"
        // alone.
        budget(3, "VIROU_OS = NULL");
        budget(4, "DESCRICAO = 'FREIOS'");
        setBudgetText(2, "OBSERVACAO", "TROCAR \"OLEO\" D'AGUA");
        // The two part lines give 1 x 10 + 2 x 20 = 50, the "50,00" expected in the parts column
        // and the value searched for later.
        partLine(4, 1, "1", "10");
        partLine(4, 2, "2", "20");
        serviceLine(4, 1, "1", "40");
        showMainWindow();
    }

    // Pending events are run before returning, so the window is laid out when a test clicks at a
    // position computed from the grid.
    TFLtOrcamento* openList() {
        auto* f = static_cast<TFLtOrcamento*>(Abre_Form("TFLtOrcamento", 1, nullptr));
        EXPECT_NE(f, nullptr);
        QCoreApplication::processEvents();
        return f;
    }
    static QAbstractItemModel* grid(TFLtModelo* f) { return f->Grid1->model(); }
    // Codes come out in displayed order, so comparing the list checks the sorting as well as the
    // filtering.
    static QList<int> codes(TFLtModelo* f) {
        QList<int> out;
        for (int r = 0; r < grid(f)->rowCount(); ++r)
            out << grid(f)->data(grid(f)->index(r, 0)).toInt();
        return out;
    }
    // Hidden columns are skipped, so a position in this list equals a model column only while no
    // hidden column stands before it. The editor test relies on that for "Nome".
    static QStringList titles(TFLtModelo* f) {
        QStringList out;
        for (int c = 0; c < grid(f)->columnCount(); ++c)
            if (!f->Grid1->isColumnHidden(c)) out << grid(f)->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Gives -1 for a code that is not listed, so callers must ask for a budget the current filter
    // shows.
    static int row(TFLtModelo* f, int codigo) { return int(codes(f).indexOf(codigo)); }
    // An item view takes its mouse events on the viewport, and visualRect is in viewport
    // coordinates, so the click must be sent there and not to the grid itself.
    static void pick(TFLtModelo* f, int codigo) {
        const QModelIndex i = grid(f)->index(row(f, codigo), 1);
        QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, {}, f->Grid1->visualRect(i).center());
    }
    // Returns "background/foreground". A cell without colours of its own would read
    // "#000000/#000000", because an invalid QColor has that name; tests for default colours
    // therefore check that the role is not valid.
    static QString colours(TFLtModelo* f, int codigo) {
        const QModelIndex i = grid(f)->index(row(f, codigo), 3);
        return i.data(Qt::BackgroundRole).value<QColor>().name() + "/" +
               i.data(Qt::ForegroundRole).value<QColor>().name();
    }
    // One string per table, with each line's budget beside its code, so a removed line and a line
    // moved to another budget both alter the result.
    QStringList snapshot() {
        return {rows("select CODIGO from TBL_ORCAMENTO order by 1").join(";"),
                rows("select CODIGO, CHORCAMENTO from TBL_PECA_OR order by 1").join(";"),
                rows("select CODIGO, CHORCAMENTO from TBL_SERVICO_OR order by 1").join(";")};
    }
};

TEST_F(LtOrcamentoTest, StatusSelectionsFilterByConversionAndTheLegendTakesTheirPlace) {
    auto* f = openList();
    EXPECT_EQ(f->windowTitle(), "Listagem de Orçamentos");
    EXPECT_EQ(codes(f), (QList<int>{4, 3, 2, 1}));
    EXPECT_EQ(titles(f),
              (QStringList{"Código", "Data", "Placa", "Nome", "Modelo", "Vl. Total Prod.", "Vl. Total Serv.",
                           "Total Orçamento", "Cortesia", "Gerou O.S?", "Obs. (Descrição)", "Observações"}));
    EXPECT_EQ(grid(f)->index(row(f, 4), 5).data().toString(), "50,00");
    EXPECT_EQ(grid(f)->index(row(f, 2), 11).data().toString(), "TROCAR \"OLEO\" D'AGUA") << "the memo's text";
    ASSERT_EQ(f->rbSeleciona.size(), 3);
    for (QRadioButton* rb : f->rbSeleciona)
        EXPECT_FALSE(rb->isChecked()) << "no status chosen at opening";

    // "Convertido em O.S" comes back after "Todas" to show that a filter can be applied again once
    // the full list has been read.
    const struct {
        const char* botao;
        QList<int> codigos;
    } cases[] = {{"Convertido em O.S", {1}},
                 {"Não Convertido em O.S", {4, 2}},
                 {"Todas", {4, 3, 2, 1}},
                 {"Convertido em O.S", {1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.botao);
        QRadioButton* rb = nullptr;
        for (QRadioButton* r : f->rbSeleciona)
            if (r->text() == QString::fromUtf8(c.botao)) rb = r;
        ASSERT_NE(rb, nullptr);
        QTest::mouseClick(rb, Qt::LeftButton);
        EXPECT_EQ(codes(f), c.codigos);
        EXPECT_EQ(f->cbCampo->currentText(), "Todos");
    }

    QTest::mouseClick(f->sbLegenda, Qt::LeftButton);
    EXPECT_FALSE(f->pnSeleciona->isVisible());
    EXPECT_TRUE(f->pnLegenda->isVisible());
    EXPECT_EQ(f->sbLegenda->text(), "Ocultar Legenda");
    // Stops the test here if the count differs, because the lines below index the list directly.
    ASSERT_EQ(f->lbAmostras.size(), 2);
    EXPECT_EQ(f->lbAmostras[0]->text(), "Convertido em O.S");
    EXPECT_EQ(f->lbAmostras[0]->palette().color(QPalette::Window), TFLtModelo::Cor3DClara());
    EXPECT_EQ(f->lbAmostras[1]->text(), "Não convertido em O.S");
    EXPECT_EQ(f->lbAmostras[1]->palette().color(QPalette::Window), QColor(Qt::white));
    QTest::mouseClick(f->sbLegenda, Qt::LeftButton);
    EXPECT_TRUE(f->pnSeleciona->isVisible());
    EXPECT_EQ(f->sbLegenda->text(), "Ver Legenda");
}

TEST_F(LtOrcamentoTest, PartsValueIsSearchedAsTextAndTypedQuotesStayText) {
    auto* f = openList();
    // Works the selector with arrow keys, as a user would. It may stand above or below the target
    // after an earlier search, hence one loop for each direction; Return in the value box starts
    // the search.
    const auto search = [f](const QString& campo, const QString& texto) {
        const int target = f->cbCampo->findText(campo);
        ASSERT_GE(target, 0) << campo.toStdString();
        f->cbCampo->setFocus();
        while (f->cbCampo->currentIndex() < target)
            QTest::keyClick(f->cbCampo, Qt::Key_Down);
        while (f->cbCampo->currentIndex() > target)
            QTest::keyClick(f->cbCampo, Qt::Key_Up);
        f->edValorString->clear();
        f->edValorString->setFocus();
        QTest::keyClicks(f->edValorString, texto);
        QTest::keyClick(f->edValorString, Qt::Key_Return);
    };
    search("Vl. Peças", "50");
    EXPECT_EQ(codes(f), QList<int>{4});
    // Joined into the SQL unescaped, this text would make the condition true for every row. An
    // empty result shows it was compared as a plain name, and the next search shows that the same
    // field does find all four budgets.
    search("Nome", "MARIA' OR 'A'='A");
    EXPECT_TRUE(codes(f).isEmpty());
    search("Nome", "MARIA");
    EXPECT_EQ(codes(f), (QList<int>{4, 3, 2, 1}));
}

TEST_F(LtOrcamentoTest, ConvertedRowsInLight3DAndTheSelectedRowBlue) {
    const QString cinza = TFLtModelo::Cor3DClara().name();
    auto* f = openList();
    // The first row is selected at opening.
    EXPECT_EQ(colours(f, 4), "#0000ff/#ffffff");
    EXPECT_EQ(colours(f, 1), cinza + "/#000000");
    EXPECT_FALSE(grid(f)->index(row(f, 2), 3).data(Qt::BackgroundRole).isValid()) << "default colours";
    pick(f, 1);
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 1);
    EXPECT_EQ(colours(f, 1), "#0000ff/#ffffff") << "selected, whatever its state";
    // Row 4 was blue while selected and has no colour of its own, so it must fall back to the
    // default once the selection moves.
    EXPECT_FALSE(grid(f)->index(row(f, 4), 3).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(f->Grid1->palette().color(QPalette::Highlight), QColor(Qt::blue));
    EXPECT_EQ(f->Grid1->palette().color(QPalette::HighlightedText), QColor(Qt::white));
}

TEST_F(LtOrcamentoTest, EditorOpensOnTheRowAndTheListIsReadAgainOnlyAfterASave) {
    auto* f = openList();
    pick(f, 2);
    const int nome = int(titles(f).indexOf("Nome"));
    // Another workstation renames the customer meanwhile.
    exec("UPDATE TBL_CLIENTE SET NOME = 'MARIA RENOMEADA' WHERE CODIGO = 1");
    {
        // The step is queued first because the key press opens a modal window and returns only
        // after that window has closed.
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* e = qobject_cast<TFCadModelo*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_FALSE(e->Inclusao);
            EXPECT_EQ(e->qryTabela.FieldByName("CODIGO").AsInteger(), 2);
            w->close();
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    // The old name still showing is the proof: the customer was already renamed in the database,
    // so a re-read would have brought the new one.
    EXPECT_EQ(grid(f)->index(row(f, 2), nome).data().toString(), kNomeCliente) << "nothing saved, no re-read";
    {
        ModalScript modal;
        modal.then([this](QDialog* w) {
            prompter.expect("Deseja Salvar as alterações?", "Não");
            w->close();
        });
        QTest::keyClick(f->Grid1, Qt::Key_Insert);
    }
    EXPECT_EQ(grid(f)->index(row(f, 2), nome).data().toString(), kNomeCliente);

    {
        ModalScript modal;
        // Only this pass saves, so only now may the renamed customer appear, with budget 2 still
        // the current row.
        modal.then([](QDialog* w) {
            auto* e = static_cast<TFCadModelo*>(w);
            QTest::mouseClick(e->spEditar, Qt::LeftButton);
            e->qryTabela.FieldByName("KM").setValue("777");
            QTest::mouseClick(e->spSalvar, Qt::LeftButton);
            w->close();
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    EXPECT_EQ(scalar("select KM from TBL_ORCAMENTO where CODIGO = 2").toString(), "777");
    EXPECT_EQ(grid(f)->index(row(f, 2), nome).data().toString(), "MARIA RENOMEADA");
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 2);

    // "Novo": a saved budget is listed and becomes the current row.
    exec("ALTER SEQUENCE COD_ORCAMENTO RESTART WITH 20");
    {
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* e = static_cast<TFCadModelo*>(w);
            EXPECT_TRUE(e->Inclusao);
            for (const auto& [campo, valor] : QList<std::pair<const char*, QVariant>>{
                     {"DATA", QDate(2024, 5, 20)}, {"CHCLIENTE", 1}, {"CHVEICULO", 1}, {"CHCONDPAG", 1}})
                e->qryTabela.FieldByName(campo).setValue(valor);
            QTest::mouseClick(e->spSalvar, Qt::LeftButton);
            w->close();
        });
        QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    }
    const int novo = scalar("select max(CODIGO) from TBL_ORCAMENTO").toInt();
    // The restart leaves the sequence at 20, so the next number drawn is 21. Being the highest
    // code, it is listed first.
    EXPECT_EQ(novo, 21);
    EXPECT_EQ(codes(f).first(), novo);
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), novo);
}

TEST_F(LtOrcamentoTest, DeletionAsksEverythingFirstAndWritesAllOrNothing) {
    // The trigger refuses a deletion only while the configuration row exists, so removing that row
    // later lets the same deletion through without touching the trigger.
    exec("CREATE EXCEPTION E_TESTE_ORC 'ORCAMENTO PRESO PELO TESTE'");
    exec("CREATE TRIGGER T_TESTE_ORC FOR TBL_ORCAMENTO BEFORE DELETE AS BEGIN IF (EXISTS(SELECT 1 FROM "
         "TBL_CONFIG WHERE ITEM_CONFIG = 'TESTE_RECUSA_ORC')) THEN EXCEPTION E_TESTE_ORC; END");
    config("TESTE_RECUSA_ORC", "S");
    auto* f = openList();
    pick(f, 4);
    const QStringList before = snapshot();

    // Group "F" and a group without the delete right are refused before any question.
    loginAs(1, 1, "F", "FUNCIONARIO");
    prompter.expect("Usuário sem acesso a essa opção!");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(snapshot(), before);
    loginAs(1, 1, "A", "ADMINISTRADOR");
    f->Perm_Exclui = false;
    prompter.expect("Usuário sem acesso de \"Exclusão\" nesta tela!");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(snapshot(), before);
    f->Perm_Exclui = true;

    // "Não" at each question, then a refusal by the database after every "Sim".
    const QStringList questions = {kPecasLtOrcamento, kServicosLtOrcamento, kTemCertezaLtOrcamento};
    // `no` is the question answered "Não". For 1, the parts question gets "Sim", the services
    // question "Não", and the last is not expected. For 3 every answer is "Sim" and the trigger's
    // message follows.
    for (int no = 0; no <= questions.size(); ++no) {
        SCOPED_TRACE(no);
        for (int q = 0; q < questions.size() && q <= no; ++q)
            prompter.expect(questions[q], q == no ? "Não" : "Sim");
        if (no == questions.size()) prompter.expect("ORCAMENTO PRESO PELO TESTE");
        QTest::keyClick(f->Grid1, Qt::Key_Delete);
        EXPECT_EQ(prompter.pending(), 0);
        // Parts and services must still be there even when their own questions were answered
        // "Sim".
        EXPECT_EQ(snapshot(), before);
    }

    exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'TESTE_RECUSA_ORC'");
    for (const QString& q : questions)
        prompter.expect(q, "Sim");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(scalar("select count(*) from TBL_PECA_OR").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_SERVICO_OR").toInt(), 0);
    EXPECT_EQ(codes(f), (QList<int>{3, 2, 1}));

    // A budget without lines asks only the final question; one deleted meanwhile is told and leaves the list.
    pick(f, 3);
    exec("DELETE FROM TBL_ORCAMENTO WHERE CODIGO = 3");
    prompter.expect(kTemCertezaLtOrcamento, "Sim");
    prompter.expect("Este Orçamento não existe mais no Banco de Dados.");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(codes(f), (QList<int>{2, 1}));

    // Delete is pressed twice without picking a row, so after the first deletion the list must
    // have a current row again.
    for (int i = 0; i < 2; ++i) {
        prompter.expect(kTemCertezaLtOrcamento, "Sim");
        QTest::keyClick(f->Grid1, Qt::Key_Delete);
    }
    EXPECT_TRUE(codes(f).isEmpty());
    prompter.expect("Não há registros a serem excluídos!");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
}
