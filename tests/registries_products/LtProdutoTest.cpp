/*
 * Exercises the product list as its user sees it: columns and calculated values, row colours,
 * filters, legend, editing and the report menu. The fixture opens the list inside a main window's
 * MDI area, and the helpers find rows by product code and columns by title, so checks do not
 * depend on screen positions. Edits run in modal editors, whose steps are queued beforehand, and
 * afterwards the list is checked for its current row and for whether it read the table again.
 * Products are normally added before the list opens, since a row inserted later stays unseen until
 * the next read.
 */
#include "CadProdutosU.h"
#include "DbCurrencyEdit.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "LtProdutoU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QString kSalvarLtProduto = "Deseja Salvar as alterações?";

// A stand-in for a report dialog of another subsystem.
class TFRelatorioFalso : public TForm {
public:
    TFRelatorioFalso() { setWindowTitle("Relatório Falso"); }
};

class LtProdutoTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        setRights(17, "X", "X", "X", "X");
        FormRegistry::add<TFCadProdutos>();
        FormRegistry::add<TFLtProduto>();
        mainWindow = std::make_unique<QMainWindow>();
        auto* area = new QMdiArea;
        mainWindow->setCentralWidget(area);
        mainWindow->resize(1200, 700);
        FormRegistry::setMdiArea(area);
        mainWindow->show();
        (void)QTest::qWaitForWindowExposed(mainWindow.get());
    }
    void TearDown() override {
        // Forms go first, while the area and the base fixture are still in place. Then the
        // registry gives up the area before the window that owns it is destroyed, and the base
        // fixture is taken down last.
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        FormRegistry::setMdiArea(nullptr);
        mainWindow.reset();
        RegistriesTest::TearDown();
    }

    // code, name, SITUACAO, ESTFISICO, PRECOVENDA, PRECOATACADO, PRECOCOMPRA (NULL for "")
    void addProduto(int codigo, const QString& nome, const QString& situacao, const QString& estoque = "0",
                    const QString& varejo = "0", const QString& atacado = "0", const QString& compra = "10") {
        // Numbers go into the SQL unquoted, so they need a decimal point, and an empty text
        // becomes NULL. That keeps "no stock recorded" apart from a stock of 0.
        auto v = [](const QString& s) { return s.isEmpty() ? QString("NULL") : s; };
        // The code fills %1, then one arg call with six texts fills %2 to %7 in a single pass, so
        // a percent sign in a name is not taken for a place marker.
        exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, SITUACAO, ESTFISICO, PRECOVENDA, "
                     "PRECOATACADO, PRECOCOMPRA) VALUES (%1, '%2', 1, %3, %4, %5, %6, %7)")
                 .arg(codigo)
                 .arg(nome, situacao.isEmpty() ? "NULL" : "'" + situacao + "'", v(estoque), v(varejo),
                      v(atacado), v(compra)));
    }

    TFLtProduto* openList() {
        auto* f = createForm<TFLtProduto>(nullptr);
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }

    static QAbstractItemModel* grid(TFLtProduto* f) { return f->Grid1->model(); }
    // Compares the displayed header, so a renamed title gives -1 here rather than another column's
    // data.
    static int column(TFLtProduto* f, const QString& title) {
        QAbstractItemModel* m = grid(f);
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == title) return c;
        return -1;
    }
    // Column 0 holds the product code; -1 means that the product is not in the list at present.
    static int row(TFLtProduto* f, int codigo) {
        QAbstractItemModel* m = grid(f);
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->data(m->index(r, 0)).toString() == QString::number(codigo)) return r;
        return -1;
    }
    // The texts of a product's row under the given column titles, joined by "|".
    static QString cells(TFLtProduto* f, int codigo, const QStringList& titles) {
        QStringList out;
        const int r = row(f, codigo);
        for (const QString& t : titles)
            out << grid(f)->data(grid(f)->index(r, column(f, t))).toString();
        return out.join('|');
    }
    // Codes in displayed order, so comparing them checks both which products are listed and how
    // they are sorted.
    static QList<int> codes(TFLtProduto* f) {
        QList<int> out;
        for (int r = 0; r < grid(f)->rowCount(); ++r)
            out << grid(f)->data(grid(f)->index(r, 0)).toInt();
        return out;
    }
    // A row without a colour of its own yields an invalid QColor, so tests can compare two rows
    // without knowing the default colour.
    static QColor background(TFLtProduto* f, int codigo, int col) {
        return grid(f)->data(grid(f)->index(row(f, codigo), col), Qt::BackgroundRole).value<QColor>();
    }

    std::unique_ptr<QMainWindow> mainWindow;
};

TEST_F(LtProdutoTest, ColumnsShowTheSituationAndTheStockValues) {
    // After the situation come stock, retail, wholesale and purchase price. Products 1 and 5 have
    // products of stock and price that end exactly on a half cent, to test rounding up and down
    // from zero.
    addProduto(1, "ATIVO", "A", "1.5", "0.57", "1.15", "2.01");
    addProduto(2, "ULTRAPASSADO", "U", "2", "10", "8", "5");
    addProduto(3, "INATIVO", "I", "3", "1", "1", "1");
    addProduto(4, "SEM ESTOQUE", "A", "0", "99.99", "88.88", "77.77");
    addProduto(5, "ESTOQUE NEGATIVO", "A", "-2.5", "3.33", "1.01", "0.5");
    // Situation, stock and wholesale price are NULL here: the first two must show as blank cells,
    // while the three stock values still show 0,00.
    addProduto(6, "ESTOQUE VAZIO", "", "", "12", "", "3");
    TFLtProduto* f = openList();
    EXPECT_EQ(f->windowTitle(), "Listagem de Produtos");
    EXPECT_EQ(codes(f), (QList<int>{6, 5, 4, 3, 2, 1})); // newest first

    QStringList titles;
    for (int c = 0; c < grid(f)->columnCount(); ++c)
        titles << grid(f)->headerData(c, Qt::Horizontal).toString();
    // The whole list of titles is compared in order, because the helpers above look columns up by
    // these exact texts.
    EXPECT_EQ(titles, (QStringList{"Cód.Produto",
                                   "Ref.",
                                   "GTIN / EAN (Cód Barra)",
                                   "Nome do Produto",
                                   "Categoria",
                                   "Sit.",
                                   "Lucro Varejo (%)",
                                   "Pr. Varejo",
                                   "Lucro Atac (%)",
                                   "Pr. Atacado",
                                   "Estoque",
                                   "Un.",
                                   "Grupo",
                                   "Sub-Grupo",
                                   "Est. Min.",
                                   "Est. Máx.",
                                   "Pr. Compra",
                                   "Ult. Compra",
                                   "Ult. Venda",
                                   "Calc. Automático",
                                   "Est. * Pr.Varej.",
                                   "Est. * Pr.Ataca.",
                                   "Est. * Pr.Compra.",
                                   "Complemento"}));

    // R(R(stock) x R(price)) on the decimal values: 1,5 x 0,57 = 0,855 gives 0,86.
    const QStringList shown = {"Sit.", "Estoque", "Est. * Pr.Varej.", "Est. * Pr.Ataca.",
                               "Est. * Pr.Compra."};
    struct Case {
        int codigo;
        QString cells;
    };
    // Halves are rounded away from zero: 1.5 x 1.15 = 1.725 shows 1,73 and 1.5 x 2.01 = 3.015
    // shows 3,02. With negative stock, -2.5 x 3.33 = -8.325 shows -8,33 and -2.5 x 1.01 = -2.525
    // shows -2,53.
    for (const Case& c : QList<Case>{{1, "Ativo|1,50|0,86|1,73|3,02"},
                                     {2, "Ultrapassado|2,00|20,00|16,00|10,00"},
                                     {3, "Inativo|3,00|3,00|3,00|3,00"},
                                     {4, "Ativo|0,00|0,00|0,00|0,00"},
                                     {5, "Ativo|-2,50|-8,33|-2,53|-1,25"},
                                     {6, "||0,00|0,00|0,00"}}) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(cells(f, c.codigo, shown), c.cells);
    }
    EXPECT_EQ(f->qryPrincipal.Locate("CODIGO", 1), true);
    // The query field itself holds the rounded amount; it is not only the grid that rounds for
    // display.
    EXPECT_EQ(f->qryPrincipal.FieldByName("CQTD_VAREJO").AsMoney(), *db::Money::fromStoredText("0,86"));

    // Inactive rows on light 3-D; "U" and empty drawn as an active row.
    for (int col : {0, column(f, "Sit."), grid(f)->columnCount() - 1}) {
        // The first, the "Sit." and the last column stand for the full width, to show that the
        // colour covers the row and not one cell.
        EXPECT_EQ(background(f, 3, col), TFLtModelo::Cor3DClara());
        EXPECT_EQ(grid(f)->data(grid(f)->index(row(f, 3), col), Qt::ForegroundRole).value<QColor>(),
                  QColor(Qt::black));
        // Product 4 is active and serves as the reference for the plain colour.
        for (int codigo : {2, 6})
            EXPECT_EQ(background(f, codigo, col), background(f, 4, col)) << codigo;
        EXPECT_NE(background(f, 2, col), TFLtModelo::Cor3DClara());
    }
}

TEST_F(LtProdutoTest, InactiveThenAllListsEveryProductWithTheFiltersCleared) {
    addProduto(1, "CORREIA", "A");
    addProduto(2, "CORREIA VELHA", "I");
    addProduto(3, "FILTRO", "U");
    addProduto(4, "FILTRO VELHO", "I");
    TFLtProduto* f = openList();
    ASSERT_EQ(f->rbSeleciona.size(), 3);
    EXPECT_EQ(f->rbSeleciona[0]->text(), "Todas");
    EXPECT_EQ(f->rbSeleciona[1]->text(), "Ativo");
    EXPECT_EQ(f->rbSeleciona[2]->text(), "Inativo");
    // No button is marked at the start, although the list shows every product, just as "Todas"
    // would.
    for (QRadioButton* rb : f->rbSeleciona)
        EXPECT_FALSE(rb->isChecked());
    EXPECT_EQ(codes(f), (QList<int>{4, 3, 2, 1}));

    // A simple filter on the name and a general filter in force.
    const int nome = f->cbCampo->findText("Nome do Produto");
    ASSERT_GE(nome, 0);
    f->cbCampo->setCurrentIndex(nome);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the user,
    // so the signal is sent by hand to make the form react to the field.
    emit f->cbCampo->activated(nome);
    f->edValorString->setFocus();
    QTest::keyClicks(f->edValorString, "FILTRO");
    QTest::keyClick(f->edValorString, Qt::Key_Return);
    EXPECT_EQ(codes(f), (QList<int>{4, 3}));
    // Set directly in the state, so nothing is read yet. Left in force, it would drop product 2
    // from the next result; the name filter would drop it as well, since CORREIA VELHA does not
    // contain FILTRO.
    f->Estado.Texto_Filtro_Geral = "P.CODIGO > 3";

    QTest::mouseClick(f->rbSeleciona[2], Qt::LeftButton);
    // Both inactive products appear, which is only possible if the two filters were cleared before
    // the read.
    EXPECT_EQ(codes(f), (QList<int>{4, 2}));
    EXPECT_EQ(f->cbCampo->currentText(), "Todos");
    EXPECT_TRUE(f->Estado.Texto_Filtro_Geral.isEmpty());

    QTest::mouseClick(f->rbSeleciona[1], Qt::LeftButton);
    // Product 3 has situation "U", which is neither active nor inactive to these buttons: it is
    // listed under "Todas" alone.
    EXPECT_EQ(codes(f), (QList<int>{1}));

    QTest::mouseClick(f->rbSeleciona[0], Qt::LeftButton);
    EXPECT_EQ(codes(f), (QList<int>{4, 3, 2, 1}));
    EXPECT_EQ(f->lb_total_registros->text(), "4");
}

// One button switches between the selection panel and the legend, and its caption names what the
// next click will do. The second click must bring back the starting state.
TEST_F(LtProdutoTest, LegendSwapsWithTheSelection) {
    TFLtProduto* f = openList();
    ASSERT_NE(f->sbLegenda, nullptr);
    EXPECT_EQ(f->sbLegenda->text(), "Ver Legenda");
    EXPECT_TRUE(f->pnSeleciona->isVisible());
    EXPECT_FALSE(f->pnLegenda->isVisible());
    QTest::mouseClick(f->sbLegenda, Qt::LeftButton);
    EXPECT_EQ(f->sbLegenda->text(), "Ocultar Legenda");
    EXPECT_FALSE(f->pnSeleciona->isVisible());
    ASSERT_EQ(f->lbAmostras.size(), 2);
    EXPECT_EQ(f->lbAmostras[0]->text(), "Inativo");
    // The samples use the colours of the rows: the inactive one is the same Cor3DClara that the
    // grid paints, so a change of either one alone is noticed here.
    EXPECT_EQ(f->lbAmostras[0]->palette().color(QPalette::Window), TFLtModelo::Cor3DClara());
    EXPECT_EQ(f->lbAmostras[1]->text(), "Ativo");
    EXPECT_EQ(f->lbAmostras[1]->palette().color(QPalette::Window), QColor(Qt::white));
    QTest::mouseClick(f->sbLegenda, Qt::LeftButton);
    EXPECT_EQ(f->sbLegenda->text(), "Ver Legenda");
    EXPECT_TRUE(f->pnSeleciona->isVisible());
    EXPECT_FALSE(f->pnLegenda->isVisible());
}

TEST_F(LtProdutoTest, SavedNewProductIsSelectedAndAnUnsavedCloseLeavesTheList) {
    for (int codigo = 1; codigo <= 3; ++codigo)
        addProduto(codigo, QString("PRODUTO %1").arg(codigo), "A");
    // The next product saved in the editor gets code 4. The row with code 10 below is inserted
    // with its code given, so it does not move the generator.
    exec("SET GENERATOR COD_PRODUTO TO 3");
    TFLtProduto* f = openList();
    // Another workstation adds a product meanwhile.
    addProduto(10, "DE OUTRA ESTACAO", "A");

    // Editing without saving: the list stays on its row.
    QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, {},
                      f->Grid1->visualRect(grid(f)->index(row(f, 2), 3)).center());
    ASSERT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 2);
    {
        // The block ends the life of this script before the next one is created.
        ModalScript modal;
        modal.then([](QDialog* w) {
            auto* e = qobject_cast<TFCadProdutos*>(w);
            ASSERT_NE(e, nullptr);
            QApplication::setActiveWindow(e);
            EXPECT_FALSE(e->Bloqueia_Fornecedores);
            EXPECT_FALSE(e->Bloqueia_Marcas);
            EXPECT_EQ(e->edNome->text(), "PRODUTO 2");
            e->edNome->setFocus();
            e->edNome->selectAll();
            QTest::keyClicks(e->edNome, "OUTRO NOME");
            // Escape with a changed name raises the question about saving. The "Não" queued below
            // discards the change and lets the editor close.
            QTest::keyClick(e, Qt::Key_Escape);
        });
        prompter.expect(kSalvarLtProduto, "Não");
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 2);
    EXPECT_EQ(f->qryPrincipal.FieldByName("NOME").AsString(), "PRODUTO 2");
    // The grid's own current row is compared as well as the query's, since the two have to stay on
    // the same product.
    EXPECT_EQ(f->Grid1->currentIndex().row(), row(f, 2));
    EXPECT_EQ(rows("select NOME from TBL_PRODUTO where CODIGO = 2"), QStringList{"PRODUTO 2"});

    // A new product saved: the list reads again and stands on it.
    {
        ModalScript modal;
        modal.then([this](QDialog* w) {
            auto* e = qobject_cast<TFCadProdutos*>(w);
            ASSERT_NE(e, nullptr);
            QApplication::setActiveWindow(e);
            EXPECT_TRUE(e->Inclusao);
            retype(e->edNome, "CORREIA DENTADA");
            retype(e->edUnidade->edLookup, "UNID");
            e->edPrecoCompra->setFocus();
            retype(e->edPrecoCompra, "25,00");
            // Once saved, Escape closes the editor without the question; none is queued for it.
            QTest::keyClick(e->edNome, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(e, Qt::Key_Escape);
        });
        QTest::keyClick(f->Grid1, Qt::Key_Insert);
    }
    // Every queued question was really asked, including the one answered "Não" above.
    EXPECT_EQ(prompter.pending(), 0);
    // Product 10 now appears, so saving made the list read again. The current row is nevertheless
    // the new product 4 and not the first row.
    EXPECT_EQ(codes(f), (QList<int>{10, 4, 3, 2, 1}));
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 4);
    EXPECT_EQ(f->qryPrincipal.FieldByName("NOME").AsString(), "CORREIA DENTADA");
    EXPECT_EQ(f->Grid1->currentIndex().row(), row(f, 4));
}

TEST_F(LtProdutoTest, EachReportEntryIsUsableOnceItsDialogIsRegistered) {
    TFLtProduto* f = openList();
    EXPECT_TRUE(f->spImprime->isVisible());
    ASSERT_EQ(f->acRelatorios.size(), 9);
    QStringList captions;
    for (QAction* a : f->acRelatorios) {
        captions << a->text();
        // The list opens with no report dialog registered, so every entry is present but disabled.
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    }
    EXPECT_EQ(captions,
              (QStringList{"Listagem de Produtos (Varejo e Atacado)", "Listagem de Produtos (Varejo)",
                           "Listagem de Produtos (Atacado)", "Demonstrativo de Movimentação de Produtos",
                           "Produtos Vendidos no Período", "Avaliação de Estoque", "Curva ABC Estoque",
                           "Curva ABC Cliente (Produto)", "Curva ABC Cliente (Produto e Serviço)"}));

    // The number is the same one the dialog is registered with below, and the right to it is
    // granted before the entry is checked.
    setRights(960, "X", "X", "X", "X");
    int created = 0;
    // The factory counts its calls, so the test can tell an ignored click from one that opened a
    // dialog.
    FormRegistry::add("TFRelAvaliacaoProdutos", 960, [&created] {
        ++created;
        return static_cast<TForm*>(new TFRelatorioFalso);
    });
    // Entry 5, "Avaliação de Estoque", becomes usable in the list already open, without creating
    // the form again; the other eight stay disabled.
    for (int i = 0; i < f->acRelatorios.size(); ++i)
        EXPECT_EQ(f->acRelatorios[i]->isEnabled(), i == 5) << i;

    QTest::mouseClick(f->spImprime, Qt::LeftButton);
    // The menu has to be on screen before the clicks, because they are aimed at the places its
    // entries occupy.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f->PopupMenu_rel));
    QString shown;
    ModalScript modal;
    // Queued before the clicks, because the dialog is handled while the second click is still
    // being delivered; reject() closes it so that the click can return.
    modal.then([&shown](QDialog* w) {
        shown = w->windowTitle();
        w->reject();
    });
    // A disabled entry does nothing; the registered one opens its dialog.
    QMenu* menu = f->PopupMenu_rel;
    // A click on a disabled entry leaves the menu open, so the second click can use the same menu.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(f->acRelatorios[0]).center());
    EXPECT_EQ(created, 0);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(f->acRelatorios[5]).center());
    EXPECT_EQ(created, 1);
    EXPECT_EQ(shown, "Relatório Falso");
}

} // namespace
