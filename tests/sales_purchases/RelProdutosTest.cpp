/*
 * Tests the product listings and the stock valuation, from the filter dialog to the printed page
 * and a PDF. The fixture creates three products that differ in group, category, status and stock,
 * so that a filter can be recognised by the codes it lets through. The dialogs share their filter
 * controls through ProductFilterDialog, which lets one table of cases drive them. Query results
 * are read inside the callback of ok(), while the preview is open.
 */
#include "ImpAvaliacaoProdutosU.h"
#include "PageRenderer.h"
#include "RelProdutosU.h"
#include "SalesReportsFixture.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>

namespace {

// The stored stock and the stock that follows from the movements differ on purpose: product 2 has
// 0 in ESTFISICO but 5 from its purchase. The filter test relies on the first, the valuation on
// the second.
class RelProdutosTest : public SalesReportsTest {
protected:
    void SetUp() override {
        SalesReportsTest::SetUp();
        exec("INSERT INTO TBL_GRUPO_PROD (CODIGO, DESCRICAO) VALUES (11, 'MOTOR')");
        exec("INSERT INTO TBL_GRUPO_PROD (CODIGO, DESCRICAO) VALUES (12, 'FREIOS E SUSPENSAO DIANTEIRA')");
        // The doubled quote is SQL's way to write one quote, so the group is named O'RING. It
        // shows whether names with a quote survive the filter.
        exec("INSERT INTO TBL_GRUPO_PROD (CODIGO, DESCRICAO) VALUES (13, 'O''RING')");
        exec("INSERT INTO TBL_CATEGORIA_PROD (CODIGO, DESCRICAO) VALUES (1, 'FILTROS LEVES')");
        produto(1, "VELA", "V-1", 0, "10", "8", "6");
        produto(2, "PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR", "P-2", 12, "50", "40", "30");
        produto(3, "ANEL O'RING", "A-3", 13, "1", "1", "1", "I");
        exec("UPDATE TBL_PRODUTO SET CHCATEGORIA_PROD = 1 WHERE CODIGO = 2");
        // Stock: 2 of product 1 sold with nothing bought (-2), 5 of product 2 bought.
        venda(1, 2, "2025-03-01");
        linhaVenda(1, 1, "2", "10");
        // This gives stored stocks of -2, 0 and 2 for products 1, 2 and 3, one on each side of
        // zero and one exactly on it.
        compra(1, "2025-02-01", 2, "5", "30");
        // The stored stock the conditions test (the lines' triggers keep it in the program).
        exec("UPDATE TBL_PRODUTO SET ESTFISICO = CODIGO * 2 - 4");
    }
};

} // namespace

TEST_F(RelProdutosTest, FiltersAreBoundValuesInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(ProductFilterDialog*)> set;
        QStringList codes;
    };
    // The codes are compared in order, so each case checks the sorting as well as the selection.
    const Case cases[] = {
        {"everything", [](ProductFilterDialog*) {}, {"1", "2", "3"}},
        {"group picked by nobody: the first in the list",
         [](ProductFilterDialog* f) { choose(f->rgGrupo, 1); },
         {"2"}},
        {"group with a quote",
         [](ProductFilterDialog* f) {
             choose(f->rgGrupo, 1);
             f->cbgrupo->setCurrentIndex(f->cbgrupo->findText("O'RING"));
         },
         {"3"}},
        {"part of a category",
         [](ProductFilterDialog* f) {
             choose(f->rgCategoria, 1);
             // A fragment in lower case must find FILTROS LEVES, so the search ignores case and
             // matches inside the name.
             QTest::keyClicks(f->edCategoria, "leve");
         },
         {"2"}},
        {"a quote in the category finds nothing",
         [](ProductFilterDialog* f) {
             choose(f->rgCategoria, 1);
             // Typed text has to stay a plain value: were it pasted into the SQL, the condition
             // would hold for each product instead of finding none.
             QTest::keyClicks(f->edCategoria, "' OR 1=1 --");
         },
         {}},
        {"active", [](ProductFilterDialog* f) { choose(f->rgSituacao, 0); }, {"1", "2"}},
        {"inactive", [](ProductFilterDialog* f) { choose(f->rgSituacao, 1); }, {"3"}},
        {"stock at or below zero",
         [](ProductFilterDialog* f) {
             // A check box reacts only on its mark and label, and the default click goes to the
             // middle of the widget, which can lie beyond them; hence the point near the left
             // edge.
             QTest::mouseClick(f->cbEstMenorZero, Qt::LeftButton, {}, QPoint(5, 5));
         },
         {"1", "2"}},
        {"by name",
         [](ProductFilterDialog* f) { f->Cb_Ordem->setCurrentIndex(f->Cb_Ordem->findText("NOME PRODUTO")); },
         {"3", "2", "1"}},
        {"by code, descending",
         [](ProductFilterDialog* f) {
             f->Cb_Ordem->setCurrentIndex(f->Cb_Ordem->findText("CÓDIGO DO PRODUTO"));
             QTest::mouseClick(f->Botao_Des, Qt::LeftButton);
         },
         {"3", "2", "1"}},
        {"descending, then ascending again",
         [](ProductFilterDialog* f) {
             QTest::mouseClick(f->Botao_Des, Qt::LeftButton);
             QTest::mouseClick(f->Botao_Asc, Qt::LeftButton);
         },
         {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = dialog<TFRelProdutos>();
        EXPECT_EQ(f->windowTitle(), "Listagem de Produtos");
        EXPECT_TRUE(f->rbSituacaoTodos->isChecked());
        EXPECT_FALSE(f->cbgrupo->isEnabled());
        EXPECT_EQ(f->cbgrupo->count(), 4); // with the seeded GERAL
        c.set(f);
        QString sql;
        QStringList codes;
        // SQL and codes are copied here because the query is closed again once ok() returns, as
        // the check on Active() below confirms.
        ok(f, [&](TFPreview*) {
            sql = f->qryPrincipal.SQL();
            codes = listed(f, "CODIGO");
        });
        EXPECT_EQ(codes, c.codes) << sql.toStdString();
        // The chosen names must not appear in the SQL text, since they are passed as parameters.
        EXPECT_FALSE(sql.contains("'O''RING'") || sql.contains("LEVE") ||
                     sql.contains("FREIOS E SUSPENSAO DIANTEIRA"));
        EXPECT_FALSE(f->qryPrincipal.Active());
        delete f;
    }
}

TEST_F(RelProdutosTest, ACategoryMustBeTypedWhenChosen) {
    auto* f = dialog<TFRelAvaliacaoProdutos>();
    choose(f->rgCategoria, 1);
    EXPECT_TRUE(f->edCategoria->hasFocus());
    // The focus is moved away first, so that finding it on the category again proves that the
    // refusal put it there.
    f->cbgrupo->setFocus();
    prompter.expect("Informe a Categoria!");
    QTest::keyClick(f, Qt::Key_Return); // Enter is "OK"; no preview opens
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(f->edCategoria->hasFocus());
}

TEST_F(RelProdutosTest, ValuationPrintsEachValueTheSumsAndTheProfits) {
    auto* f = dialog<TFRelAvaliacaoProdutos>();
    EXPECT_EQ(f->windowTitle(), "Avaliação de Estoque");
    choose(f->rgSituacao, 0); // the two active products
    TempDir dir;
    const QString pdf = dir.file("avaliacao.pdf");
    std::shared_ptr<const report::PageList> pages = ok(f, [&](TFPreview* p) {
        // The target has to be set before the click, because printing starts from the preview's
        // button and takes the file from there.
        dialogs.printToPdf = pdf;
        QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
    });
    ASSERT_TRUE(pages);
    const QStringList texts = printed(*pages);
    // Product 1: stock -2 at 10,00, 8,00 and 6,00; product 2: stock 5 at 50,00, 40,00 and 30,00.
    for (const char* t : {"-20,00", "-16,00", "-12,00", "250,00", "200,00", "150,00"})
        EXPECT_TRUE(texts.contains(t)) << t;
    // Negative stock lowers the sums: -20 + 250 = 230, -16 + 200 = 184 and -12 + 150 = 138. The
    // profits follow as 230 - 138 = 92 and 184 - 138 = 46.
    EXPECT_EQ(rightOf(*pages, "Somatorio (Est * Varejo)"), "230,00");
    EXPECT_EQ(rightOf(*pages, "Somatorio (Est * Atacado)"), "184,00");
    EXPECT_EQ(rightOf(*pages, "Somatorio (Est * Compra)"), "138,00");
    EXPECT_EQ(rightOf(*pages, "Lucro Total (Vl. Varejo - Vl. Compra) ="), "92,00");
    EXPECT_EQ(rightOf(*pages, "Lucro Total (Vl. Atacado - Vl. Compra) ="), "46,00");
    EXPECT_EQ(rightOf(*pages, "Total de Produtos:"), "2");
    // Landscape: the date sits at the right end of the wider page.
    bool dataNaDireita = false;
    // If several texts start this way, the last one decides.
    for (const TextAt& t : allTexts(*pages))
        if (t.text.startsWith("Data: ")) dataNaDireita = t.rect.left() > 200;
    EXPECT_TRUE(dataNaDireita);

    // The PDF is read back as text by an external program, which must be installed; the final "-"
    // sends its result to standard output.
    const QString text = runProgram("pdftotext", {"-layout", pdf, "-"});
    for (const char* t : {"Avaliação de Estoque", "Est * Varejo", "VELA",
                          "PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR", "-20,00", "92,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(text.contains("O'RING"));
}

TEST_F(RelProdutosTest, PriceListsPrintTheirOwnPriceAndTheCount) {
    struct Case {
        const char* dialog;
        const char* titulo;
        bool varejo, atacado;
    } const cases[] = {{"TFRelProdutos", "Listagem de Produtos", true, true},
                       {"TFRelProdutosVarejo", "Listagem de Produtos (Varejo)", true, false},
                       {"TFRelProdutosAtacado", "Listagem de Produtos (Atacado)", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Dialogs are created by class name, and the cast is unchecked, so a name added to the
        // table must belong to a class derived from TFRelModelo.
        auto* d = static_cast<TFRelModelo*>(FormRegistry::create(c.dialog, nullptr));
        ASSERT_NE(d, nullptr);
        d->show();
        (void)QTest::qWaitForWindowExposed(d);
        auto pages = ok(d);
        ASSERT_TRUE(pages);
        const QStringList texts = printed(*pages);
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.titulo)));
        // The list is searched for a whole text, so this finds the column heading and is not
        // satisfied by a title such as "Listagem de Produtos (Varejo)".
        EXPECT_EQ(texts.contains("Varejo"), c.varejo);
        EXPECT_EQ(texts.contains("Atacado"), c.atacado);
        // Without a status filter the inactive product counts too, hence 3 and its name below.
        EXPECT_EQ(rightOf(*pages, "Total de Produtos:"), "3");
        EXPECT_TRUE(texts.contains("ANEL O'RING"));
        delete d;
    }
}
