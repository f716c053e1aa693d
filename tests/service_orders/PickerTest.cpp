/*
 * Drives the product and service pickers with simulated mouse and keys, then checks which items
 * reach the order or the append callback. Each test queues a lambda in ModalScript before it opens
 * the picker, because the opening call blocks until the dialog closes and the lambda has to act
 * meanwhile. The marks live in the global Lista_Selecionados, which starts with the held keys and
 * is empty again afterwards. Two tests go through the lines window; the other two call
 * Seleciona_Itens directly with their own held keys and callback.
 */
#include "DbGrid.h"
#include "PartLinesFixture.h"
#include "SelecaoItensU.h"
#include "WindowInput.h"

#include <QCheckBox>
#include <QToolButton>

namespace {

// Finds a column by its field name, so the tests do not depend on column positions; -1 means the
// grid has no such field.
int columnOf(ui::DbGrid* g, const QString& field) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->queryModel()->fieldName(c) == field) return c;
    return -1;
}
QStringList gridColumn(ui::DbGrid* g, const QString& field) {
    QStringList out;
    const int c = columnOf(g, field);
    for (int r = 0; r < g->model()->rowCount(); ++r)
        out << g->model()->index(r, c).data().toString();
    return out;
}
// The point is in viewport coordinates, so clicks must be sent to Grade->viewport() and not to the
// grid itself.
QPoint cell(ui::DbGrid* g, int row) {
    return g->visualRect(g->model()->index(row, 2)).center();
}
// Keeps the warnings Qt logs while it lives.
class WarningLog {
public:
    WarningLog() {
        // The list is static, because a message handler is a plain function pointer and cannot
        // capture an instance. It therefore outlives each log and has to be emptied here.
        log().clear();
        previous_ =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg) log() << text;
            });
    }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    static QStringList& log() {
        static QStringList l;
        return l;
    }

private:
    QtMessageHandler previous_;
};

void tick(QCheckBox* cb) {
    // Clicks near the left edge, on the box itself: the centre of a wide check box can lie outside
    // the area that reacts.
    QTest::mouseClick(cb, Qt::LeftButton, {}, QPoint(6, cb->height() / 2));
}

} // namespace

TEST_F(PartLinesTest, PickedProductsAreAddedInTickOrderAfterTheHeldOnes) {
    line(1, 4, "2", "300");
    ModalScript modal;
    TFCadPecaOS* f = openLines(1);
    modal.then([&](QDialog* w) {
        auto* p = input::activeAs<TFSelecProduto>(w);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->windowTitle(), QString("Seleção de Produtos / Peças"));
        EXPECT_EQ(Lista_Selecionados, QStringList{"4"});
        EXPECT_EQ(p->Grade->model()->rowCount(), 0); // no group: nothing listed yet
        EXPECT_TRUE(p->edFiltros[0]->hasFocus());
        tick(p->cbTodaTabela);
        // active products only, the held one marked, retail prices
        EXPECT_EQ(gridColumn(p->Grade, "NOME"),
                  (QStringList{"AMORTECEDOR", "BATERIA", "CORREIA", "FILTRO", "LONA"}));
        EXPECT_EQ(gridColumn(p->Grade, "SEL"), (QStringList{"", "X", "", "", ""}));
        EXPECT_EQ(gridColumn(p->Grade, "PRECO"),
                  (QStringList{"100,00", "300,00", "30,00", "10,00", "40,00"}));
        // C by typing its name and Enter, A by Space on its row, F by a double click
        p->edNome->setFocus();
        type(p->edNome, "COR");
        EXPECT_EQ(p->qryLista.FieldByName("NOME").AsString(), QString("CORREIA"));
        QTest::keyClick(p->edNome, Qt::Key_Return);
        // The click makes row 0 current, so that Space marks AMORTECEDOR.
        QTest::mouseClick(p->Grade->viewport(), Qt::LeftButton, {}, cell(p->Grade, 0));
        QTest::keyClick(p->Grade, Qt::Key_Space);
        QTest::mouseDClick(p->Grade->viewport(), Qt::LeftButton, {}, cell(p->Grade, 3));
        // the held key unmarked: its line stays
        QTest::mouseDClick(p->Grade->viewport(), Qt::LeftButton, {}, cell(p->Grade, 1));
        EXPECT_EQ(gridColumn(p->Grade, "SEL"), (QStringList{"X", "", "X", "X", ""}));
        // The list began as 4; marking appended 3, 2 and 1 in that order, and unmarking BATERIA
        // took 4 out.
        EXPECT_EQ(Lista_Selecionados, (QStringList{"3", "2", "1"}));
        QTest::mouseClick(p->spOk, Qt::LeftButton);
    });
    QTest::mouseClick(f->sbListagemProd, Qt::LeftButton);
    // Product 4 keeps its quantity of 2 although its key was unmarked: the picker adds lines but
    // does not delete them. The new lines follow in tick order, with quantity 1 and CONF set.
    EXPECT_EQ(lines(1), (QStringList{"4|2|300||", "3|1|30||1", "2|1|100||1", "1|1|10||1"}));
    EXPECT_EQ(f->qryTabela.RecordCount(), 4);
    // 2 × 300 + 30 + 100 + 10 = 740.
    EXPECT_EQ(f->edTotal->text(), QString("740,00"));
    EXPECT_TRUE(Lista_Selecionados.isEmpty());

    // Cancel (here Esc) adds nothing, whatever was ticked
    modal.then([&](QDialog* w) {
        auto* p = input::activeAs<TFSelecProduto>(w);
        tick(p->cbTodaTabela);
        QTest::mouseDClick(p->Grade->viewport(), Qt::LeftButton, {}, cell(p->Grade, 4));
        EXPECT_EQ(Lista_Selecionados.last(), QString("6"));
        QTest::keyClick(p->Grade, Qt::Key_Escape);
        EXPECT_FALSE(p->isVisible());
    });
    // Ctrl+L opens the same picker as the button, so the queued lambda runs here.
    ctrl(f->Grade, Qt::Key_L);
    EXPECT_EQ(lines(1).size(), 4);
}

TEST_F(PartLinesTest, ThePickerSkipsAProductAnotherWorkstationAddedAndTakesTheCustomerTerms) {
    ModalScript modal;
    TFCadPecaOS* f = openLines(1, "A", "10");
    modal.then([&](QDialog* w) {
        auto* p = input::activeAs<TFSelecProduto>(w);
        EXPECT_EQ(p->Tipo_Preco, QString("A"));
        tick(p->cbTodaTabela);
        EXPECT_EQ(gridColumn(p->Grade, "PRECO").first(), QString("90,00")); // wholesale
        // The keys are put straight into the shared list, as if 2 and 3 had been ticked. Product 3
        // is then inserted behind the open dialog, too late to count as held when it opened.
        Lista_Selecionados << "2"
                           << "3";
        // meanwhile another workstation adds CORREIA
        line(1, 3, "1", "25");
        QTest::mouseClick(p->spOk, Qt::LeftButton);
    });
    // Has to be announced before the click, since the notice appears while that call is still
    // running.
    prompter.expect("Produto já inserido nesta O.S");
    QTest::mouseClick(f->sbListagemProd, Qt::LeftButton);
    // the wholesale price less the customer's 10 %, once
    EXPECT_EQ(lines(1), (QStringList{"3|1|25||", "2|1|81||1"}));
    // The refused product must not leave the dataset in the middle of an insert.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
}

TEST_F(PartLinesTest, PickerFiltersSearchAndRebuildTheList) {
    WarningLog warnings;
    ModalScript modal;
    QStringList appended;
    modal.then([&](QDialog* w) {
        auto* p = input::activeAs<TFSelecProduto>(w);
        // the kit's picker opens on group 1 with its list built
        EXPECT_EQ(p->edFiltros[0]->text(), QString("GERAL"));
        EXPECT_EQ(gridColumn(p->Grade, "NOME"), (QStringList{"AMORTECEDOR", "BATERIA", "CORREIA", "LONA"}));
        EXPECT_EQ(gridColumn(p->Grade, "PRECO").first(), QString("90,00"));
        p->LimparFiltro();
        // Four GERAL products plus FILTRO; VELHO is inactive and stays out.
        EXPECT_EQ(p->Grade->model()->rowCount(), 5);

        // a sub-group needs a group
        prompter.expect("Defina o Grupo primeiramente !");
        QTest::keyClick(p->edFiltros[1], Qt::Key_F3);
        EXPECT_TRUE(p->edFiltros[0]->hasFocus());
        // Three letters are enough: the edit completes to FILTROS when the focus moves on.
        type(p->edFiltros[0], "FIL");
        p->edFiltros[1]->setFocus();
        EXPECT_EQ(p->edFiltros[0]->text(), QString("FILTROS"));
        EXPECT_EQ(gridColumn(p->Grade, "NOME"), QStringList{"FILTRO"});
        type(p->edFiltros[1], "OL");
        p->edFiltros[2]->setFocus();
        EXPECT_EQ(p->filterKey(1), 1);
        EXPECT_EQ(gridColumn(p->Grade, "NOME"), QStringList{"FILTRO"});

        // nothing found: the search's notice, then the filter's, the edit emptied
        prompter.expect("Nenhum registro localizado!!!");
        prompter.expect(
            "Categoria não encontrado(a)!!! Para selecionar um(a) Categoria já cadastrado(a) clique "
            "no botão (filtro) ao lado do campo Categoria !!!");
        // The apostrophe is deliberate: it would end a quoted SQL text if pasted in raw, and here
        // it must simply find nothing.
        type(p->edFiltros[2], "PESADA'");
        p->edRef->setFocus();
        EXPECT_EQ(p->edFiltros[2]->text(), QString());
        EXPECT_TRUE(p->edFiltros[2]->hasFocus());

        // "Toda Tabela" lists every active item whatever the filters; unticked, the filters again
        tick(p->cbTodaTabela);
        EXPECT_EQ(p->Grade->model()->rowCount(), 5);
        tick(p->cbTodaTabela);
        EXPECT_EQ(gridColumn(p->Grade, "NOME"), QStringList{"FILTRO"});
        p->edRef->setFocus();
        type(p->edRef, "F");
        // The filtered list holds one row, FILTRO, so Enter marks key 1.
        QTest::keyClick(p->edRef, Qt::Key_Enter);
        QTest::mouseClick(p->spOk, Qt::LeftButton);
    });
    SelecaoItens s;
    s.picker = "TFSelecProduto";
    s.prepare = [](TForm* w) {
        w->setProperty("Cod_Grupo_Produto", 1);
        w->setProperty("Tipo_Preco", "A");
    };
    // No product in the catalogue has key 9. It is held from the start, so append must not receive
    // it.
    s.held = {"9"};
    s.append = [&](qint64 key) { appended << QString::number(key); };
    EXPECT_TRUE(Seleciona_Itens(s));
    EXPECT_EQ(appended, QStringList{"1"});
    // every search built its statement whole
    EXPECT_EQ(WarningLog::log().filter("QString::arg"), QStringList());
}

TEST_F(PartLinesTest, ServicePickerListsActiveServicesAndEscCancels) {
    ModalScript modal;
    QStringList appended;
    modal.then([&](QDialog* w) {
        auto* p = input::activeAs<TFSelecServico>(w);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->windowTitle(), QString("Filtro para Serviços"));
        EXPECT_EQ(p->Grade->model()->rowCount(), 0);
        tick(p->cbTodaTabela);
        EXPECT_EQ(gridColumn(p->Grade, "SERVICO"), (QStringList{"ALINHAMENTO", "TROCA"}));
        // Service 1 is the held key passed in below, hence the mark on TROCA.
        EXPECT_EQ(gridColumn(p->Grade, "SEL"), (QStringList{"", "X"}));
        QTest::mouseDClick(p->Grade->viewport(), Qt::LeftButton, {}, cell(p->Grade, 0));
        QTest::keyClick(p->edFiltros[0], Qt::Key_Escape);
    });
    // Filled by position, so the values must follow the member order of SelecaoItens; the fourth
    // is held, the last append.
    SelecaoItens s{
        "TFSelecServico", nullptr, {}, {"1"}, [&](qint64 key) { appended << QString::number(key); }};
    // Esc makes the call return false, and ALINHAMENTO, marked before it, is not appended.
    EXPECT_FALSE(Seleciona_Itens(s));
    EXPECT_TRUE(appended.isEmpty());
    EXPECT_TRUE(Lista_Selecionados.isEmpty());
}
