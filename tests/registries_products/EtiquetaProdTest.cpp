/*
 * Tests product labels at two levels: the list that repeats labels and cuts them into rows, and
 * the sheets printed from a purchase. The fixture stores two products, a supplier and purchase 1
 * without items; a test adds item lines, then runs a label form through the preview dialog and
 * keeps the page list shown there. Checks read texts and their positions in millimetres from those
 * pages. Item lines must be in the database before the preview runs, because the labels are
 * counted from them.
 */
#include "ConfiguracaoU.h"
#include "EtiquetasProduto.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpEtiquetaProd33U.h"
#include "ImpEtiquetaProdU.h"
#include "ModalScript.h"
#include "PageRenderer.h"
#include "PreviewU.h"
#include "RealWorkshop.h"
#include "RegistriesFixture.h"
#include "ReportExport.h"
#include "ReportPages.h"
#include "ScopedState.h"
#include "TempDir.h"

#include <QDir>

#include <algorithm>

namespace {

// Quantities 0 and -1 add nothing, so 2 and 3 units make five labels. Cut in threes they give rows
// of 3 and 2: the last row stays short instead of being padded, and an emptied list has no rows
// rather than one empty row.
TEST(EtiquetasProdutoTest, OneLabelPerUnitInLineOrderAndThreeToASheetRow) {
    EtiquetasProduto e;
    const Etiqueta a{"ZETA", "", "Z1"},
        b{"ALFA PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR", "FREIOS", "A1"};
    e.adiciona(a, 2);
    e.adiciona(b, 0);
    e.adiciona(b, -1);
    e.adiciona(b, 3);
    EXPECT_EQ(e.etiquetas(), (QList<Etiqueta>{a, a, b, b, b}));
    EXPECT_EQ(e.linhas(3), (QList<QList<Etiqueta>>{{a, a, b}, {b, b}}));
    e.limpa();
    EXPECT_TRUE(e.linhas(3).isEmpty());
}

class EtiquetaProdTest : public RegistriesTest {
protected:
    // Rows go in parents first: the category before the product that names it, the supplier before
    // the purchase. Product 2 is left without a category on purpose, so that a test can see what
    // happens to the empty line on its label.
    void SetUp() override {
        RegistriesTest::SetUp();
        workshop::writeCompany();
        exec("INSERT INTO TBL_CATEGORIA_PROD (CODIGO, DESCRICAO) VALUES (1, 'LINHA PESADA')");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHCATEGORIA_PROD, CHUNIDADE, PRECOCOMPRA, "
             "SITUACAO) VALUES (1, 'ALFA PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR', 'REF-A', 1, 1, "
             "10, 'A')");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, PRECOCOMPRA, SITUACAO) "
             "VALUES (2, 'ZETA', 'REF-Z', 1, 10, 'A')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_FORNECEDOR) "
             "VALUES (1, 'FORNECEDOR DISTRIBUIDORA DE AUTO PECAS LTDA', 'FORNECEDOR DISTRIBUIDORA DE AUTO "
             "PECAS LTDA', 2, 'J', 'S')");
        exec("INSERT INTO TBL_COMPRA (CODIGO, TIPO, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG) "
             "VALUES (1, 'C', 'C', 1, 1)");
    }
    // The quantity is text placed unquoted in the SQL, so it needs a decimal point, as in "2.4"; a
    // comma would be read as one more value.
    void line(int codigo, int produto, const QString& qtd) {
        exec(QString("INSERT INTO TBL_ITENS_COMPRA (CODIGO, CHCOMPRA, CHPRODUTO, QTD, VL_UNIT) "
                     "VALUES (%1, 1, %2, %3, 1)")
                 .arg(codigo)
                 .arg(produto)
                 .arg(qtd));
    }
    // Previews the labels of purchase 1 as the purchase editor does; the pages shown.
    std::shared_ptr<const report::PageList> preview(TFImpEtiquetaProd* f) {
        std::shared_ptr<const report::PageList> pages;
        ModalScript modal;
        // The step is queued before the form opens, because the preview is handled while Abre_Form
        // is still running. A failed ASSERT leaves only this lambda, so pages stays null and the
        // callers check it before use.
        modal.then([&pages](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            // The shared pointer keeps the pages usable after the preview dialog has gone.
            pages = p->pages();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        f->setProperty("Cod_Compra", 1);
        Abre_Form(f, 3);
        // Objects released with deleteLater are destroyed here; the test body runs no event loop
        // of its own that would do it before the next preview.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pages;
    }
    // The texts drawn at a line's top, in reading order.
    static QStringList lineTexts(const report::PageList& pages, int page, qreal top) {
        std::vector<TextAt> at;
        for (const TextAt& t : textsOnPage(pages, page))
            if (qAbs(t.rect.top() - top) < 0.6 && !t.text.isEmpty()) at.push_back(t);
        // Texts whose tops differ by at most 0.01 mm count as one line and are ordered from left
        // to right; otherwise the higher one comes first. The wider 0.6 mm above only decides
        // which texts belong to the line asked for.
        std::sort(at.begin(), at.end(), [](const TextAt& a, const TextAt& b) {
            return qAbs(a.rect.top() - b.rect.top()) > 0.01 ? a.rect.top() < b.rect.top()
                                                            : a.rect.left() < b.rect.left();
        });
        QStringList out;
        for (const TextAt& t : at)
            out << t.text;
        return out;
    }
    TempDir dir;
    ScopedValue<QString> savedPaper{Papel_Padrao};
};

TEST_F(EtiquetaProdTest, TwoAndThreeUnitsGiveFiveLabelsInLineOrder) {
    Grava_Ini("IMPRESSAO", "PAPEL", "A4"); // the sheet keeps its own paper
    line(10, 2, "2");
    line(11, 1, "3");
    auto* f = new TFImpEtiquetaProd;
    EXPECT_EQ(f->windowTitle(), "Etiqueta para Produtos (tipo Carta 30 etiquetas)");
    const auto pages = preview(f);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->pageCount(), 1);
    EXPECT_NEAR(pages->page(0).sizeMm.width(), 215.9, 0.01);
    EXPECT_NEAR(pages->page(0).sizeMm.height(), 279.4, 0.01);

    // Rows of three labels from the top margin: 12.7 mm, then 25.4 mm each.
    const qreal row1 = 12.7, row2 = 12.7 + 25.4;
    // Names lie 7.9 mm below the top of their row: 12.7 + 7.9 = 20.6 mm in the first row and 38.1
    // + 7.9 = 46 mm in the second. The third place of the first row already belongs to the second
    // item line, since an item does not start a new row.
    EXPECT_EQ(lineTexts(*pages, 0, row1 + 7.9),
              (QStringList{"ZETA", "ZETA", "ALFA PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR"}));
    EXPECT_EQ(lineTexts(*pages, 0, row2 + 7.9),
              (QStringList{"ALFA PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR",
                           "ALFA PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR"}));
    // ZETA has no category: its line stays empty and the lines below keep their places.
    EXPECT_EQ(lineTexts(*pages, 0, row1 + 14.3), QStringList{"LINHA PESADA"});
    // Reference and phone share one line of the label, so three labels give six texts, in pairs.
    EXPECT_EQ(lineTexts(*pages, 0, row1 + 20.1),
              (QStringList{"REF-Z", workshop::kFone1, "REF-Z", workshop::kFone1, "REF-A", workshop::kFone1}));
    EXPECT_EQ(textsEqual(*pages, workshop::kNome).size(), 5u);
    const auto zeta = textsEqual(*pages, "ZETA");
    ASSERT_EQ(zeta.size(), 2u);
    EXPECT_NEAR(zeta[0].rect.left(), 4.8 + 0.5, 0.01);
    // The step between columns is one label plus one gap. Two side margins of 4.8 and two gaps of
    // 3 leave 215.9 - 9.6 - 6 = 200.3 mm, a third of which is 66.77; with the gap the step is
    // 69.77 mm.
    EXPECT_NEAR(zeta[1].rect.left() - zeta[0].rect.left(), (215.9 - 2 * 4.8 - 6) / 3 + 3, 0.01);
    EXPECT_NEAR(zeta[0].rect.width(), 65.9, 0.01);

    // The PDF keeps the text; one page kept as a picture.
    const QString pdf = dir.path() + "/etiquetas.pdf";
    report::exportPdf(*pages, pdf);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    const QString text = runProgram("pdftotext", {"-layout", pdf, "-"});
    for (const QString& expected :
         QStringList{workshop::kNome, "ZETA", "ALFA PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR",
                     "LINHA PESADA", "REF-A", workshop::kFone1})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Saving an image does not create missing folders, so the path is made first.
    QDir().mkpath(QStringLiteral(VELK_BINARY_DIR "/test-artifacts"));
    EXPECT_TRUE(report::PageRenderer::image(pages->page(0), 110)
                    .save(QStringLiteral(VELK_BINARY_DIR "/test-artifacts/etiquetas-produto-carta.png")));
}

TEST_F(EtiquetaProdTest, AFullSheetAndOneMoreLabelMakeTwoSheets) {
    struct Case {
        bool a4;
        int labels, pages, lastPageLabels;
    };
    // The Carta sheet holds 30 labels and the A4 sheet 33; one label more opens a second sheet
    // with a single label on it. A purchase without items still gives one page, with no labels.
    const Case cases[] = {
        {false, 30, 1, 30}, {false, 31, 2, 1}, {true, 33, 1, 33}, {true, 34, 2, 1}, {true, 0, 1, 0}};
    int codigo = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.a4 ? "A4" : "Carta").arg(c.labels).toStdString());
        // Each case prints purchase 1 again, so the items of the case before must go first. The
        // item code keeps growing, so no key is used twice.
        exec("DELETE FROM TBL_ITENS_COMPRA");
        if (c.labels > 0) line(++codigo, 1, QString::number(c.labels));
        TFImpEtiquetaProd* f = c.a4 ? new TFImpEtiquetaProd33 : new TFImpEtiquetaProd;
        const auto pages = preview(f);
        ASSERT_TRUE(pages);
        EXPECT_EQ(pages->pageCount(), c.pages);
        EXPECT_EQ(int(textsEqual(*pages, "ALFA PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR").size()),
                  c.labels);
        size_t last = 0;
        // Pages are numbered from 0, so the last one is pageCount() - 1. Counting there shows that
        // the first sheet was filled before the second began.
        for (const TextAt& t : textsEqual(*pages, "ALFA PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR"))
            if (t.page == pages->pageCount() - 1) ++last;
        EXPECT_EQ(int(last), c.lastPageLabels);
        EXPECT_NEAR(pages->page(0).sizeMm.height(), c.a4 ? 297.0 : 279.4, 0.01);
    }
    // Fractional quantities: the database's cast to an integer counts the labels.
    exec("DELETE FROM TBL_ITENS_COMPRA");
    line(200, 1, "2.4");
    line(201, 2, "0.4");
    // 2.4 units give two labels and 0.4 gives none, so ZETA must not appear at all. On this sheet
    // the first name lies at 8.8 + 7.7 = 16.5 mm, against 20.6 mm on the Carta sheet.
    const auto pages = preview(new TFImpEtiquetaProd33);
    ASSERT_TRUE(pages);
    EXPECT_EQ(textsEqual(*pages, "ALFA PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR").size(), 2u);
    EXPECT_TRUE(textsEqual(*pages, "ZETA").empty());
    EXPECT_NEAR(textsEqual(*pages, "ALFA PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR")[0].rect.top(),
                8.8 + 7.7, 0.01);
}

} // namespace
