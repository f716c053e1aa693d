/*
 * Prints lists from the request held in the global Dados_Listagem_Grid and checks their pages, PDF
 * text and totals. Each test fills the request with a title, statement, parameters and columns
 * before the form opens. Most then call the fixture's printGrid(), which opens the form, keeps the
 * preview's pages, exports a PDF and closes the window. Expected counts and sums come from a
 * separate database query or follow from how the 60 scratch rows are made.
 */
#include "GridPrintSupport.h"
#include "ReportLayoutCheck.h"

#include "PageRenderer.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

constexpr qreal kMargin = 10;

// Converts pixels at 96 to the inch into millimetres: 96 gives 25.4 and 620 gives about 164.04.
qreal px(qreal pixels) {
    return pixels * 25.4 / 96.0;
}

// Midnight lies before the first row's 08:00, so filtering from here keeps all 60 rows; the last
// one is made at 22:45 the same day.
const QDateTime kDayStart(QDate(2026, 3, 10), QTime(0, 0));

int countStartingWith(const PageList& pages, const QString& prefix) {
    int n = 0;
    for (const TextAt& at : allTexts(pages))
        if (at.text.startsWith(prefix)) ++n;
    return n;
}

void keepImage(const PageList& pages, const QString& name) {
    const QString folder = QStringLiteral(VELK_BINARY_DIR "/test-artifacts");
    QDir().mkpath(folder);
    PageRenderer::image(pages.page(0), 100).save(folder + "/" + name);
}

} // namespace

TEST_F(GridPrintTest, PrintsTheListAsShownWithItsSumsAndRowCount) {
    fillStandard("Listagem de Vendas", kDayStart);
    const Expected e = expected(kDayStart);
    ASSERT_EQ(e.count, kRows);
    const GridPrint print = printGrid();
    ASSERT_TRUE(print.pages);
    const PageList& pages = *print.pages;
    ASSERT_GE(pages.pageCount(), 2);
    keepImage(pages, "grid-print.png");

    // The title band heads every page with the list's caption and the column captions.
    for (int p = 0; p < pages.pageCount(); ++p) {
        SCOPED_TRACE(p);
        QStringList texts;
        for (const TextAt& at : textsOnPage(pages, p))
            texts << at.text;
        for (const GridColumn& c : standardColumns())
            EXPECT_TRUE(texts.contains(c.titulo)) << c.titulo.toStdString();
        EXPECT_TRUE(texts.contains("Listagem de Vendas"));
    }
    // Every row, the typed quotes kept as they are.
    EXPECT_EQ(countStartingWith(pages, "Cliente "), kRows - 1);
    EXPECT_EQ(textsEqual(pages, "D'Ávila \"Peças\"").size(), 1u);
    // Money columns: the money format and a sum; other formats neither.
    EXPECT_EQ(textsEqual(pages, "1.234,58").size(), 1u) << "row 1's VALOR";
    EXPECT_EQ(textsEqual(pages, "S(Valor)").size(), 1u);
    EXPECT_EQ(textsEqual(pages, "S(Desconto)").size(), 1u);
    EXPECT_TRUE(textsEqual(pages, "S(Peso)").empty());
    EXPECT_TRUE(textsEqual(pages, "S(Qtd.)").empty());
    // Rows 1 to 60 add up to 1234.57 * 1830 + 60 * 0.01 = 2259263.70, expected as "2.259.263,70"
    // once, on the last page.
    const auto valor = textsEqual(pages, money(e.valor));
    ASSERT_EQ(valor.size(), 1u) << money(e.valor).toStdString();
    EXPECT_EQ(valor[0].page, pages.pageCount() - 1);
    EXPECT_EQ(textsEqual(pages, money(e.desconto)).size(), 1u) << money(e.desconto).toStdString();

    // The exported file says the same.
    EXPECT_TRUE(print.impresso);
    EXPECT_EQ(print.pdfPages, pages.pageCount());
    EXPECT_EQ(totalRecords(print.pdfText), kRows);
    for (const QString& text : {QString("S(Valor)"), money(e.valor), money(e.desconto), QString("Desconto")})
        EXPECT_TRUE(print.pdfText.contains(text)) << text.toStdString();
}

// The last column's left edge is the sum of the widths before it: 300 + (lastLeft - 300) + 0. At
// 620 the page stays portrait, and one pixel more turns it.
TEST_F(GridPrintTest, LastColumnPast620PrintsLandscape) {
    struct Case {
        int lastLeft;
        bool landscape;
        int dateLeft;
        bool dateFits; // the date fits between its place and the page's edge
    };
    // The column without width prints its values in no room, as the list hands it over.
    ReportLayoutCheckOff noLayoutCheck;
    for (const Case c : {Case{620, false, 616, false}, Case{621, true, 890, true}}) {
        SCOPED_TRACE(c.lastLeft);
        // A currency-typed column arrives without caption and width: it takes no room.
        fillGridRequest("Larguras", statement(), params(kDayStart),
                        {{"Código", "CODIGO", 300, ""},
                         {"Nome", "NOME", c.lastLeft - 300, ""},
                         {"", "DESCONTO", 0, ""},
                         {"Valor", "VALOR", 90, "#,###,##0.00"}});
        const GridPrint print = printGrid();
        ASSERT_TRUE(print.pages);
        const ReportPage& first = print.pages->page(0);
        EXPECT_EQ(first.sizeMm.width() > first.sizeMm.height(), c.landscape);
        const auto caption = textsEqual(*print.pages, "Valor");
        ASSERT_FALSE(caption.empty());
        EXPECT_NEAR(caption[0].rect.left(), kMargin + px(c.lastLeft), 0.01);
        // At its place, or moved left just enough for the date to end a millimetre before the page's
        // edge; its box runs to the edge.
        const qreal edge = first.sizeMm.width() - kMargin;
        const auto date = std::find_if(first.items.begin(), first.items.end(), [](const DisplayItem& item) {
            return item.text.startsWith("Data: ");
        });
        ASSERT_NE(date, first.items.end());
        // The ink is the extent of the drawn text, the rect is the box set aside for it. The box
        // ends at the edge in both cases, so only the ink shows whether the date fits.
        const QRectF ink = inkOf(*date);
        EXPECT_NEAR(date->rect.right(), edge, 0.01);
        if (c.dateFits) {
            EXPECT_NEAR(date->rect.left(), kMargin + px(c.dateLeft), 0.01);
            EXPECT_LT(ink.right(), edge - 1);
        } else {
            EXPECT_LT(date->rect.left(), kMargin + px(c.dateLeft));
            EXPECT_NEAR(ink.right(), edge - 1, 0.3);
        }
        EXPECT_EQ(totalRecords(print.pdfText), kRows);
    }
}

TEST_F(GridPrintTest, EmptyResultPrintsHeaderAndSummaryWithZeros) {
    // QTD is the row number mod 5, so it never exceeds 4 and a minimum of 99 leaves no row.
    fillStandard("Sem Linhas", kDayStart, 99);
    const GridPrint print = printGrid();
    ASSERT_TRUE(print.pages);
    EXPECT_EQ(print.pages->pageCount(), 1);
    EXPECT_EQ(countStartingWith(*print.pages, "Cliente "), 0);
    EXPECT_EQ(textsEqual(*print.pages, "Nome").size(), 1u);
    EXPECT_EQ(textsEqual(*print.pages, "0,00").size(), 2u) << "both sums";
    EXPECT_EQ(textsEqual(*print.pages, "0").size(), 1u) << "the row count";
    EXPECT_EQ(totalRecords(print.pdfText), 0);
}

TEST_F(GridPrintTest, PrintAfterPreviewGivesTheSameTotals) {
    fillStandard("Listagem de Vendas", kDayStart);
    const Expected e = expected(kDayStart);
    const QString printed = dir.file("impressao.pdf");
    dialogs.printToPdf = printed;
    // printGrid() runs this callback before its own export, so the report is printed first and
    // exported second.
    const GridPrint print =
        printGrid({}, [](TFPreview* p) { QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton); });
    EXPECT_EQ(dialogs.printAsked, 1);
    const QString printedText = runProgram("pdftotext", {"-layout", printed, "-"});
    for (const QString& text : {print.pdfText, printedText}) {
        EXPECT_EQ(totalRecords(text), kRows);
        // A sum carried over from an earlier run would print as double the amount, "4.518.527,40"
        // instead of "2.259.263,70", and would not be found here.
        EXPECT_EQ(text.count(money(e.valor)), 1) << money(e.valor).toStdString();
        EXPECT_EQ(text.count(money(e.desconto)), 1);
    }
}

TEST_F(GridPrintTest, DateTimeParameterKeepsItsTime) {
    // The list shows the rows made from 10:30 on; the print lists the same rows.
    const QDateTime desde(QDate(2026, 3, 10), QTime(10, 30));
    fillStandard("Desde 10:30", desde);
    const Expected e = expected(desde);
    // Row i is made 15 * (i - 1) minutes after 08:00, so 10:30 is row 11 and rows 1 to 10 drop
    // out. If the parameter lost its time, all 60 rows would come back.
    ASSERT_EQ(e.count, kRows - 10);
    const GridPrint print = printGrid();
    ASSERT_TRUE(print.pages);
    EXPECT_EQ(totalRecords(print.pdfText), e.count);
    EXPECT_EQ(textsEqual(*print.pages, "Cliente 010").size(), 0u);
    EXPECT_EQ(textsEqual(*print.pages, "Cliente 011").size(), 1u);
    EXPECT_EQ(textsEqual(*print.pages, money(e.valor)).size(), 1u) << money(e.valor).toStdString();
}

TEST_F(GridPrintTest, EveryVisibleColumnPrintsWithinThePage) {
    const QStringList fields = {"CODIGO", "NOME", "CRIADO", "DATA", "QTD", "VALOR", "DESCONTO", "PESO"};
    QList<GridColumn> columns;
    // The eight fields repeat in turn, so columns 9, 17 and 25 show CODIGO again. At a width of 60
    // each, the last column starts at 24 * 60 = 1440, far past 620, hence the landscape page.
    for (int k = 1; k <= 25; ++k)
        columns.append(
            {QStringLiteral("Col%1").arg(k, 2, 10, QChar(u'0')), fields[(k - 1) % fields.size()], 60, ""});
    fillGridRequest("Vinte e cinco colunas", statement(), params(kDayStart), columns);
    // Squeezed onto one page, the columns cut their longer values.
    ReportLayoutCheckOff noLayoutCheck;
    const GridPrint print = printGrid();
    ASSERT_TRUE(print.pages);
    const ReportPage& first = print.pages->page(0);
    ASSERT_GT(first.sizeMm.width(), first.sizeMm.height());
    qreal previousLeft = -1;
    for (int k = 1; k <= 25; ++k) {
        const QString caption = QStringLiteral("Col%1").arg(k, 2, 10, QChar(u'0'));
        const auto at = textsEqual(*print.pages, caption);
        ASSERT_EQ(at.size(), size_t(print.pages->pageCount())) << caption.toStdString();
        // Strictly growing left edges show that no two columns share a place, even when squeezed.
        EXPECT_GT(at[0].rect.left(), previousLeft) << caption.toStdString();
        previousLeft = at[0].rect.left();
    }
    for (const TextAt& at : allTexts(*print.pages))
        EXPECT_LE(at.rect.right(), first.sizeMm.width() - kMargin + 0.01) << at.text.toStdString();
    EXPECT_TRUE(print.pdfText.contains("Col25"));
}

TEST_F(GridPrintTest, AnOpenPreviewKeepsItsOwnRequest) {
    fillStandard("Primeira Listagem", kDayStart);
    GridPrint second;
    // The callback runs before the outer export, so the global request already holds the second
    // list when the first one is exported. The nested call takes the next file number and leaves
    // the first PDF's name alone.
    const GridPrint first = printGrid({}, [&](TFPreview*) {
        // Another list prints while this preview is open.
        fillStandard("Segunda Listagem", kDayStart, 3);
        second = printGrid();
    });
    EXPECT_TRUE(second.pdfText.contains("Segunda Listagem"));
    // With QTD being the row number mod 5, a minimum of 3 keeps the rows with 3 or 4, which is 24
    // of 60.
    EXPECT_EQ(totalRecords(second.pdfText), expected(kDayStart, 3).count);
    // Exported after the other print: still the first list.
    EXPECT_TRUE(first.pdfText.contains("Primeira Listagem"));
    EXPECT_FALSE(first.pdfText.contains("Segunda Listagem"));
    EXPECT_EQ(totalRecords(first.pdfText), kRows);
}

TEST_F(GridPrintTest, ARequestTheDatabaseRefusesIsReportedAndNoPreviewStays) {
    struct Case {
        const char* what;
        QString sql;
        QList<GridColumn> columns;
        QString message;
    };
    // The first statement is valid, but its result lacks a field that a column asks for; the
    // second names a table that does not exist.
    const Case cases[] = {
        {"missing field",
         statement(),
         {{"Nome", "NOME", 100, ""}, {"Sumiu", "INEXISTENTE", 80, ""}},
         "INEXISTENTE"},
        {"refused statement",
         "select NOME from TBL_QUE_NAO_EXISTE where CRIADO >= :DESDE",
         {{"Nome", "NOME", 100, ""}},
         "TBL_QUE_NAO_EXISTE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second statement has only :DESDE, so it gets just the first parameter.
        fillGridRequest("Falha", c.sql, params(kDayStart).mid(0, c.sql == statement() ? 4 : 1), c.columns);
        // The check below reads entry 0, which must belong to this case and not to the one before.
        prompter.titles.clear();
        prompter.expect(c.message);
        ModalScript modal;
        // Called directly because printGrid() expects a preview to appear.
        Abre_Form(QStringLiteral("TFImpgridListagemContato"), 3, nullptr);
        EXPECT_EQ(prompter.titles.value(0), "Erro");
        // Carries out pending deferred deletes now; without this the form could still be alive
        // when the next two checks look for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(FPreview.isNull());
        EXPECT_EQ(FormRegistry::findLive("TFImpgridListagemContato"), nullptr);
    }
}

TEST_F(GridPrintTest, TypedQuotesInAParameterStayAValue) {
    // The apostrophe must reach the database as part of the value; pasted into the statement, it
    // would end the string literal. The pattern matches row 7 alone.
    fillGridRequest("Aspas", statement(), params(kDayStart, 0, "D'Ávila%"), standardColumns());
    const GridPrint print = printGrid();
    ASSERT_TRUE(print.pages);
    EXPECT_EQ(totalRecords(print.pdfText), 1);
    EXPECT_EQ(textsEqual(*print.pages, "D'Ávila \"Peças\"").size(), 1u);
}
