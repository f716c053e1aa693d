/*
 * Looks products up through the price and stock lists and through the barcode forms, over five
 * products that differ in situation, unit, price and stock. The list tests compare rows, titles,
 * bold columns and shading; the barcode tests type a code with enter() and read the fields it
 * fills. Product 1 has a kept stock of 4 and a counted stock of 10, which tells the two sources
 * apart on screen. A message or pick list has to be announced before the Return that brings it up.
 */
#include "CadCodigoBarraU.h"
#include "FiltroU.h"
#include "ListWidgets.h"
#include "LtProdutopesquisaU.h"
#include "ServicesFixture.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

class ProdutoPesquisaTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Unit 9 has an empty abbreviation and no description.
        exec("INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA, QUANTIDADE, ESTOQUE, MULTIPLICATIVO) "
             "VALUES (9, NULL, '', 1, '1', 1)");
        // Only situation A counts as active, so 1, 2 and 4 are listed by default while 3 and 5 are
        // not. The codes of 1 and 2 share the prefix 78910001, which makes a partial code match
        // two products; 7893 matches GRAXA alone.
        produto(1, "PASTILHA FREIO", "A", "7891000100011", 1, "25.50", "21.90", "4");
        produto(2, "DISCO FREIO", "A", "7891000100028", 1, "120", "99.90", "2.5");
        produto(3, "FILTRO ANTIGO", "I", "7892000000017", 1, "15", "12", "1");
        produto(4, "GRAXA", "A", "7893000000019", 9, "8", "7", "3");
        produto(5, "FLUIDO VELHO", "U", "7894000000012", 1, "9", "8", "0");
        // Stock by purchase: 10 of product 1.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (9001, 'DISTRIBUIDORA', 'DISTRIBUIDORA', 2, 'J')");
        exec("INSERT INTO TBL_COMPRA (CODIGO, PAG, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG) "
             "VALUES (1, 'N', 'C', 9001, 1)");
        // Has to run before the update that follows: this line brings ESTFISICO to 10, and in the
        // other order the 4 would be lost.
        exec("INSERT INTO TBL_ITENS_COMPRA (CHCOMPRA, CHPRODUTO, QTD, VL_UNIT) VALUES (1, 1, 10, 9)");
        // The kept stock apart from the counted one: the purchase line refreshed it to 10.
        exec("UPDATE TBL_PRODUTO SET ESTFISICO = 4 WHERE CODIGO = 1");
    }
    // Prices and stock go into the statement as bare numbers, so they need a decimal point, not a
    // comma. %1 occurs twice and gives product 1 the reference R1.
    void produto(int codigo, const QString& nome, const QString& situacao, const QString& barra, int unidade,
                 const QString& varejo, const QString& atacado, const QString& estoque) {
        exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, NOME, SITUACAO, CODBARRA, CHUNIDADE, PRECOCOMPRA, "
                     "PRECOVENDA, PRECOATACADO, ESTFISICO, REFERENCIA) VALUES (%1, '%2', '%3', '%4', %5, 1, "
                     "%6, %7, %8, 'R%1')")
                 .arg(codigo)
                 .arg(nome, situacao, barra)
                 .arg(unidade)
                 .arg(varejo, atacado, estoque));
    }
    template <class T> T* dialog() {
        auto* f = createForm<T>(nullptr);
        EXPECT_FALSE(f->Refused());
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    // Types a code in the barcode field and presses Enter.
    static void enter(TCadCodigoBarra* f, const QString& code) {
        retype(f->edCodBarra, code);
        QTest::keyClick(f->edCodBarra, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static QStringList titles(TFLtModelo* f) {
        QStringList out;
        QAbstractItemModel* m = f->Grid1->model();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    }
};

// Comes up when a code, whole or partial, finds a single product; the test that picks between two
// products expects no such message.
const QString kUmRegistro =
    "Registro já selecionado, para selecionar outro registro limpe o atual clicando no "
    "botão limpar (seta esquerda) e depois clique no botão pesquisar (seta para baixo)!!!";

} // namespace

TEST_F(ProdutoPesquisaTest, ListsShowActiveProductsUntilTheUserFilters) {
    auto* f = openList<TFLtProdutopesquisa_estoque>();
    EXPECT_EQ(f->windowTitle(), "Consulta Estoque Produtos");
    EXPECT_EQ(column(f, "CODIGO"), (QStringList{"4", "2", "1"})) << f->qryPrincipal.SQL().toStdString();
    // ESTOQUE_R comes from the purchase lines and not from ESTFISICO: product 1 shows 10 although
    // 4 is kept, while products 4 and 2, kept at 3 and 2.5 but without a purchase, show 0.
    EXPECT_EQ(column(f, "ESTOQUE_R"), (QStringList{"0", "0", "10"}));
    for (QToolButton* b : {f->spIncluir, f->spEditar, f->spExcluir, f->spImprime})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    QTest::keyClick(f->Grid1, Qt::Key_Insert); // no editor behind the list
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(scalar("select count(*) from TBL_PRODUTO").toInt(), 5);
    ASSERT_EQ(f->lbAmostras.size(), 2);
    EXPECT_TRUE(f->pnLegenda->isVisible());

    // A name filter takes the place of the active-only condition.
    const int campo = f->cbCampo->findText("Nome do Produto");
    ASSERT_GE(campo, 0);
    f->cbCampo->setCurrentIndex(campo);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the signal
    // is sent by hand.
    emit f->cbCampo->activated(campo);
    retype(f->edValorString, "F");
    QTest::keyClick(f->edValorString, Qt::Key_Return);
    // The filter looks at the start of the name: PASTILHA FREIO and DISCO FREIO have their F
    // further on. Both matches are inactive, so they show up only because the active-only
    // condition is gone.
    EXPECT_EQ(column(f, "CODIGO"), (QStringList{"5", "3"}));
    QAbstractItemModel* m = f->Grid1->model();
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), TFLtModelo::Cor3DClara());
}

TEST_F(ProdutoPesquisaTest, EachConfigurationShowsAndHighlightsItsFigures) {
    struct Case {
        const char* name;
        // Each configuration is a type of its own; the function hides that, so one loop can treat
        // them all as TFLtModelo.
        std::function<TFLtModelo*()> open;
        QStringList titles;
        QStringList highlighted;
    };
    const QStringList tail = {"Estoque", "Código Barra", "Un.", "Categoria", "Grupo", "Sub-Grupo"};
    const QStringList head = {"Codigo", "Ref.", "Nome do Produto"};
    const Case cases[] = {
        {"varejo",
         [this] { return openList<TFLtProdutopesquisa_varejo>(); },
         head + QStringList{"Vl. Varejo"} + tail,
         {"PRECOVENDA"}},
        {"atacado",
         [this] { return openList<TFLtProdutopesquisa_atacado>(); },
         head + QStringList{"Vl. Atacado"} + tail,
         {"PRECOATACADO"}},
        {"varejo/atacado",
         [this] { return openList<TFLtProdutopesquisa_varejo_atacado>(); },
         head + QStringList{"Pr. Varejo", "Pr. Atacado"} + tail,
         {"PRECOVENDA", "PRECOATACADO"}},
        {"estoque", [this] { return openList<TFLtProdutopesquisa_estoque>(); }, head + tail, {"ESTOQUE_R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFLtModelo* f = c.open();
        EXPECT_EQ(titles(f), c.titles);
        auto* m = static_cast<list_widgets::ListGridModel*>(f->Grid1->queryModel());
        for (int col = 0; col < m->columnCount(); ++col) {
            // Checked for every column, so a bold column that should be plain fails too.
            const bool destaque = c.highlighted.contains(m->fieldName(col));
            EXPECT_EQ(m->data(m->index(0, col), Qt::FontRole).value<QFont>().bold(), destaque) << col;
        }
        // Title 3 is the first after the common head, and so the first figure of the list. Row 2
        // is product 1, as the keys run 4, 2, 1: its counted stock is 10,00, its wholesale price
        // 21,90 and its retail price 25,50.
        const int preco = titles(f).indexOf(c.titles.at(3));
        EXPECT_EQ(m->data(m->index(2, preco), Qt::DisplayRole).toString(),
                  c.titles.at(3) == "Estoque" ? "10,00"
                                              : (c.titles.at(3).contains("Atacado") ? "21,90" : "25,50"));
        delete f;
    }
}

TEST_F(ProdutoPesquisaTest, BarcodeShowsTheProductWithItsRetailOrWholesalePrice) {
    auto* varejo = dialog<TCadCodigoBarra>();
    EXPECT_EQ(varejo->windowTitle(), "Consulta Produtos - Varejo");
    varejo->edCodBarra->setFocus();
    EXPECT_EQ(Campo_Barras_Ativo, 1);
    prompter.expect(kUmRegistro);
    enter(varejo, "7891000100011");
    EXPECT_EQ(varejo->edProduto->text(), "PASTILHA FREIO");
    EXPECT_EQ(varejo->edReferencia->text(), "R1");
    // The kept stock, ESTFISICO, with three decimals, not the 10 counted from purchases.
    EXPECT_EQ(varejo->edEstoque->text(), "4,000");
    EXPECT_EQ(varejo->lbEstoque->text(), "Estoque [UN]");
    EXPECT_EQ(varejo->lbValor->text(), "25,50 R$");
    // Back in the field, its text selected, Enter still its own.
    EXPECT_TRUE(varejo->edCodBarra->hasFocus());
    EXPECT_EQ(varejo->edCodBarra->selectedText(), "7891000100011");
    EXPECT_EQ(Campo_Barras_Ativo, 1);
    EXPECT_TRUE(varejo->isVisible());

    // An empty abbreviation and no description.
    prompter.expect(kUmRegistro);
    enter(varejo, "7893");
    EXPECT_EQ(varejo->edProduto->text(), "GRAXA");
    EXPECT_EQ(varejo->lbEstoque->text(), "Estoque []");
    EXPECT_EQ(varejo->edUnidade->text(), QString());
    delete varejo;

    auto* atacado = dialog<TCadCodigoBarraAtac>();
    EXPECT_EQ(atacado->windowTitle(), "Consulta Produtos - Atacado");
    prompter.expect(kUmRegistro);
    enter(atacado, "7891000100011");
    // Same product and code as before; only the price differs, now from PRECOATACADO.
    EXPECT_EQ(atacado->lbValor->text(), "21,90 R$");
}

TEST_F(ProdutoPesquisaTest, BarcodePrefixOffersThePickListAndInactiveProductsAreNotFound) {
    auto* f = dialog<TCadCodigoBarra>();
    ModalScript modal;
    QStringList barras;
    modal.then([&](QDialog* w) {
        auto* p = qobject_cast<TFFiltro*>(w);
        ASSERT_NE(p, nullptr);
        for (p->qryFiltro.First(); !p->qryFiltro.Eof(); p->qryFiltro.Next())
            barras << p->qryFiltro.FieldByName("CODBARRA").AsString();
        // Takes the second match, so DISCO FREIO can only appear if the choice made here is the
        // one used.
        p->qryFiltro.Last();
        p->spOk->click();
    });
    enter(f, "78910001");
    EXPECT_EQ(barras, (QStringList{"7891000100011", "7891000100028"}));
    EXPECT_EQ(f->edProduto->text(), "DISCO FREIO");
    EXPECT_EQ(f->edCodBarra->text(), "7891000100028");

    // The inactive product is not found: the field keeps the focus and the shown product stays.
    prompter.expect("Nenhum registro localizado!!!");
    enter(f, "7892000000017");
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->focusWidget(), f->edCodBarra);
    EXPECT_EQ(f->edProduto->text(), "DISCO FREIO");
    EXPECT_EQ(f->lbValor->text(), "120,00 R$");

    // Nothing typed searches nothing.
    enter(f, "");
    EXPECT_TRUE(f->isVisible());
}
