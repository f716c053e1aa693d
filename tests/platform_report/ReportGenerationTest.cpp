/*
 * Generates whole reports in memory and checks what lands on the pages: texts, positions in
 * millimetres, type sizes, pictures and errors. The first tests share a fixture around one fixed
 * sales report; the others fill a MemoryDataSource, add bands and items to a Report and call
 * generate(). Helpers such as allTexts, textsEqual and inkOf then read the finished pages back. A
 * source is handed to the report by address, so it is declared first and outlives it. Expected
 * positions are page coordinates: the item's place in its band, plus the band's place on the page,
 * which starts at the 10 mm default margins.
 */
#include "SalesReport.h"

#include "DisplayFormat.h"
#include "ExpressionItem.h"
#include "ImageItem.h"
#include "LayoutUnits.h"
#include "ReportError.h"
#include "ReportLayoutCheck.h"
#include "ReportRecord.h"
#include "RichTextItem.h"

#include "QtPrinters.h"
#include "TempDir.h"

#include <QBuffer>

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Formats an expected amount through the same mask and locale as the printed ones, so a comparison
// against it tests the sum and not the formatting: 1030.75 gives "1.030,75".
QString money(double value) {
    return DisplayFormat::formatNumber(value, QStringLiteral("#,##0.00"),
                                       QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// The fixed sales of SalesReport, worked out by hand: row n is worth 1000 + n * 10.25.
const QString kTotal = QStringLiteral("204.437,50");

// Each test gets its own SalesReport, so bands disabled or callbacks set in one test do not reach
// the next.
class SalesReportTest : public ::testing::Test {
protected:
    // Rows are numbered from 0 to 124, in groups of 40, 60 and 25. The total is 125 * 1000 + 10.25
    // * 7750 = 204437.50. Steps of 10.25 are exact in binary, so sums of these values pick up no
    // rounding error.
    SalesReport sales;
};

} // namespace

TEST_F(SalesReportTest, HeadersAndFootersFrameEveryPageAndSummaryEndsTheLastOne) {
    // The spy has to be connected before generate(), because the signal is emitted while the pages
    // are being made. One emission per page is expected, the last one carrying the final page
    // count.
    QSignalSpy available(&sales.report, &Report::pageAvailable);
    const auto pages = sales.report.generate();
    const int count = pages->pageCount();
    ASSERT_EQ(count, 3);
    EXPECT_EQ(available.count(), count);
    EXPECT_EQ(available.last().at(0).toInt(), count);

    for (int p = 0; p < count; ++p) {
        SCOPED_TRACE(p);
        int footers = 0, columnHeaders = 0, pageHeaders = 0;
        // Bottom edge of the lowest text that starts above the page footer. Taking bottoms rather
        // than tops catches a row that starts in the body but runs down into the footer.
        qreal lowestBody = 0;
        for (const TextAt& at : textsOnPage(*pages, p)) {
            if (at.text == QStringLiteral("Rodapé")) {
                ++footers;
                EXPECT_DOUBLE_EQ(at.rect.top(), SalesReport::kPageFooterTop + 2);
            } else if (at.text == QStringLiteral("Descrição")) {
                ++columnHeaders;
            } else if (at.text == QStringLiteral("Cabeçalho da página")) {
                ++pageHeaders;
                EXPECT_DOUBLE_EQ(at.rect.top(), 10 + 1);
            } else if (at.rect.top() < SalesReport::kPageFooterTop) {
                lowestBody = qMax(lowestBody, at.rect.bottom());
            }
        }
        EXPECT_EQ(footers, 1);
        EXPECT_EQ(columnHeaders, 1);
        EXPECT_EQ(pageHeaders, 1);
        EXPECT_LE(lowestBody, SalesReport::kPageFooterTop);
        // The page total is already right on the first page ("Pág.: 1/3"), although the later
        // pages did not exist when that page was laid out. Finding the text once, on page p, also
        // rules out a number repeated on another page.
        const auto pageOf = textsEqual(*pages, QStringLiteral("Pág.: %1/%2").arg(p + 1).arg(count));
        ASSERT_EQ(pageOf.size(), 1u);
        EXPECT_EQ(pageOf[0].page, p);
    }

    const auto title = textsEqual(*pages, QStringLiteral("Relatório de Vendas"));
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].page, 0);
    EXPECT_EQ(textsEqual(*pages, QStringLiteral("Data: 05/03/2024")).size(), 1u);

    const auto summary = textsEqual(*pages, QStringLiteral("Total geral"));
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].page, count - 1);
    // Page footer texts and the page number may stand lower than the summary; another body text
    // may not. Texts on the summary's own line, such as the total, have an equal top and pass the
    // strict comparison.
    for (const TextAt& at : textsOnPage(*pages, count - 1))
        if (at.text != QStringLiteral("Rodapé") && at.text != QStringLiteral("Total geral") &&
            !at.text.startsWith("Pág") && at.rect.top() < SalesReport::kPageFooterTop &&
            at.rect.top() > summary[0].rect.top())
            ADD_FAILURE() << "printed below the summary: " << at.text.toStdString();
    // Found once, the total cannot also have been printed as an intermediate sum on an earlier
    // page.
    const auto total = textsEqual(*pages, kTotal);
    ASSERT_EQ(total.size(), 1u);
    EXPECT_EQ(total[0].page, count - 1);
}

TEST_F(SalesReportTest, GroupFootersCarryTheGroupsSumCountAndName) {
    const auto pages = sales.report.generate();
    const auto texts = allTexts(*pages);
    // Worked out from the row formula: rows 0 to 39 give 40000 + 10.25 * 780 = 47995.00, rows 40
    // to 99 give 60000 + 10.25 * 4170 = 102742.50, rows 100 to 124 give 25000 + 10.25 * 2800 =
    // 53700.00.
    const struct {
        QString customer;
        QString count;
        QString sum;
    } groups[] = {{QStringLiteral("Auto Peças Silva"), "40", "47.995,00"},
                  {QStringLiteral("Borracharia Bom Jesus"), "60", "102.742,50"},
                  {QStringLiteral("Centro Automotivo"), "25", "53.700,00"}};
    // Guards the table above: if the fixed sales gain or lose a customer, the test stops here
    // instead of leaving a group unchecked.
    ASSERT_EQ(sales.expectedSums.size(), std::size(groups));
    for (const auto& group : groups) {
        const QString& customer = group.customer;
        SCOPED_TRACE(customer.toStdString());
        // The footer line: name (from the group's last row), count and sum side by side.
        auto footerName = std::find_if(texts.begin(), texts.end(), [&](const TextAt& at) {
            return at.text == customer && at.rect.left() == 10 &&
                   std::any_of(texts.begin(), texts.end(), [&](const TextAt& other) {
                       return other.page == at.page && other.rect.top() == at.rect.top() &&
                              other.rect.left() == 80;
                   });
        });
        ASSERT_NE(footerName, texts.end());
        QString count, sumText;
        // The columns are told apart by their left edges: the count at 80 mm, the sum at 160 mm.
        // If either is missing its string stays empty and the comparison below fails.
        for (const TextAt& at : texts)
            if (at.page == footerName->page && at.rect.top() == footerName->rect.top()) {
                if (at.rect.left() == 80) count = at.text;
                if (at.rect.left() == 160) sumText = at.text;
            }
        EXPECT_EQ(count, group.count);
        EXPECT_EQ(sumText, group.sum);
    }
}

TEST_F(SalesReportTest, PageFooterSumsTheRowsOfItsOwnPage) {
    const auto pages = sales.report.generate();
    for (int p = 0; p < pages->pageCount(); ++p) {
        SCOPED_TRACE(p);
        // Added up again from the page itself, starting at zero for each page, so a footer that
        // carried the previous page's sum forward would differ from page two on.
        double onPage = 0;
        QString footerSum;
        for (const TextAt& at : textsOnPage(*pages, p)) {
            // Detail amounts, group sums, the grand total and the footer sum share the column at
            // 160 mm. The footer is recognised by its top; the rest by size, as the largest detail
            // row is 1000 + 124 * 10.25 = 2271 and the smallest group sum is 47995.
            if (at.rect.left() != 160 || !at.number) continue;
            if (at.rect.top() == SalesReport::kPageFooterTop + 2)
                footerSum = at.text;
            else if (*at.number < 5000) // detail rows; group sums and totals are larger
                onPage += *at.number;
        }
        EXPECT_EQ(footerSum, money(onPage));
    }
}

TEST_F(SalesReportTest, EachGenerationStartsOverAndRunsItsEvents) {
    // Both results are kept, so the second run must not alter the pages of the first. Totals have
    // to restart as well: a sum carried over would print 408.875,00 instead of the expected total.
    const auto first = sales.report.generate();
    const auto second = sales.report.generate();
    EXPECT_EQ(sales.beforeGenerateCalls, 2);
    EXPECT_EQ(sales.afterGenerateCalls, 2);
    ASSERT_EQ(first->pageCount(), second->pageCount());
    EXPECT_EQ(textsEqual(*second, kTotal).size(), 1u);
    for (int p = 0; p < first->pageCount(); ++p) {
        const auto a = textsOnPage(*first, p);
        const auto b = textsOnPage(*second, p);
        // The sizes must agree before the loop, which indexes both lists with the same i.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i].text, b[i].text);
    }
}

TEST_F(SalesReportTest, BandHiddenByItsCallbackIsNotDrawnNorCounted) {
    Band* detail = sales.report.band(BandKind::Detail);
    // The callback runs with the row about to be printed as the current one, so it can decide from
    // that row's fields. Setting print to false must skip the band and also keep the row out of
    // the aggregates.
    detail->setBeforePrint([this](Band&, bool& print) {
        print = sales.report.context().value(QStringLiteral("DESCRICAO")).toString() !=
                QStringLiteral("Serviço 3");
    });
    const auto pages = sales.report.generate();
    // The match is on the whole text, so "Serviço 30" and its like do not count as "Serviço 3".
    EXPECT_TRUE(textsEqual(*pages, QStringLiteral("Serviço 3")).empty());
    EXPECT_EQ(textsEqual(*pages, QStringLiteral("Serviço 4")).size(), 1u);
    // Without row 3 (1.030,75): the total and the first customer's count.
    EXPECT_EQ(textsEqual(*pages, QStringLiteral("203.406,75")).size(), 1u);
    // The first customer has 40 rows, one of them hidden. The total drops in the same way:
    // 204437.50 - 1030.75 = 203406.75.
    EXPECT_EQ(textsEqual(*pages, QStringLiteral("39")).size(), 1u);
}

TEST_F(SalesReportTest, CallbackChangesACaptionAndDisabledBandsLeaveNoTrace) {
    // A change made in the callback must show in the same printing of the band. The title's first
    // item is named there so that the lookup by name on the next line finds it; item<Label> also
    // needs it to be a Label.
    sales.report.band(BandKind::Title)->setBeforePrint([](Band& band, bool&) {
        band.items().front()->setName("lbTitulo");
        band.item<Label>("lbTitulo")->setCaption(QStringLiteral("Vendas por cliente"));
    });
    sales.report.band(BandKind::PageFooter)->setEnabled(false);
    const auto pages = sales.report.generate();
    EXPECT_EQ(textsEqual(*pages, QStringLiteral("Vendas por cliente")).size(), 1u);
    EXPECT_TRUE(textsEqual(*pages, QStringLiteral("Rodapé")).empty());
    // The limit is 8 mm below the place where the footer began, not that place itself, so rows may
    // run on into the space the disabled footer left. Lines and pictures are checked along with
    // texts.
    for (int p = 0; p < pages->pageCount(); ++p)
        for (const auto& item : pages->page(p).items)
            EXPECT_LT(item.rect.top(), SalesReport::kPageFooterTop + 8);
}

// With 10 mm margins a 100 mm page has room from 10 to 90. Two bands of 30 mm reach 70; a third
// would end at 100, so it starts the second page at 10, and its label, 25 mm down the band, stands
// at 35.
TEST(ReportPagination, BandThatDoesNotFitMovesWholeToTheNextPage) {
    MemoryDataSource rows({"N"});
    for (int i = 1; i <= 3; ++i)
        rows.addRow({i});
    Report report;
    report.pageSetup().setPaper(Paper::Custom);
    report.pageSetup().setPaperSize(100, 100);
    report.setDataSource(&rows);
    Band& detail = report.addBand(BandKind::Detail, 30);
    detail.add<DataField>(QRectF(0, 0, 20, 5), QStringLiteral("N"));
    detail.add<ShapeItem>(QRectF(0, 0, 80, 30), Shape::Rectangle);
    detail.add<Label>(QRectF(0, 25, 40, 5), QStringLiteral("fim da faixa"));

    const auto pages = report.generate();
    ASSERT_EQ(pages->pageCount(), 2);
    const auto third = textsEqual(*pages, QStringLiteral("3"));
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].page, 1);
    EXPECT_DOUBLE_EQ(third[0].rect.top(), 10);
    const auto ends = textsEqual(*pages, QStringLiteral("fim da faixa"));
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[2].page, 1);
    EXPECT_DOUBLE_EQ(ends[2].rect.top(), 35);
    // Looks at shapes as well as texts: a rectangle left behind on the first page while its texts
    // moved on would end below 70 mm.
    for (const auto& item : pages->page(0).items)
        EXPECT_LE(item.rect.bottom(), 70.0 + 1e-9);
}

// Sixty words in a 60 mm column need well over three lines. The second row must start exactly
// where the stretched text ends and be 5 mm high again, so the growth belongs to one printing of
// the band and not to its design.
TEST(ReportPagination, WrappedTextStretchesItsBandAndPushesTheNextOne) {
    MemoryDataSource rows({"TEXTO"});
    rows.addRow({QStringLiteral("palavra ").repeated(60).trimmed()});
    rows.addRow({QStringLiteral("curto")});
    Report report;
    report.setDataSource(&rows);
    Band& detail = report.addBand(BandKind::Detail, 5);
    auto& text = detail.add<DataField>(QRectF(0, 0, 60, 5), QStringLiteral("TEXTO"));
    text.setWordWrap(true);
    text.setAutoStretch(true);

    const auto pages = report.generate();
    const auto longText = allTexts(*pages).front();
    EXPECT_GT(longText.rect.height(), 15.0);
    const auto shortText = textsEqual(*pages, QStringLiteral("curto"));
    ASSERT_EQ(shortText.size(), 1u);
    EXPECT_DOUBLE_EQ(shortText[0].rect.top(), longText.rect.bottom());
    EXPECT_DOUBLE_EQ(shortText[0].rect.height(), 5);
}

// A one-line text wider than its box prints smaller, half a point at a time, at the largest size whose
// glyphs stand inside the box; never below its limit, where a text too long even so stays at the limit
// (and is cut).
TEST(ReportItems, ShrinkToFitMakesAWideTextSmallerDownToItsLimit) {
    // The longest text is meant to be cut at 6 pt, so this object is held for the length of the
    // test.
    ReportLayoutCheckOff cutOnPurpose;
    const struct {
        QString texto;
        qreal pontos; // 0: the largest size under 10 that holds it whole in its box
    } casos[] = {{QStringLiteral("CURTO"), 10},
                 {QStringLiteral("MARIA APARECIDA DOS SANTOS"), 0},
                 {QStringLiteral("ANTONIO CARLOS PEREIRA DA SILVA"), 0},
                 {QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA DA SILVA COSTA"), 6}};
    MemoryDataSource rows({"TEXTO"});
    for (const auto& c : casos)
        rows.addRow({c.texto});
    Report report;
    report.setDataSource(&rows);
    Band& detail = report.addBand(BandKind::Detail, 6);
    auto& text = detail.add<DataField>(QRectF(0, 0, 50, 6), QStringLiteral("TEXTO"));
    // No font is set, so the item starts from its default of 10 pt, and 6 is the smallest size it
    // may shrink to. One item prints the four rows, each fitted on its own.
    text.setShrinkToFit(6);
    const auto pages = report.generate();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const DisplayItem* item = nullptr;
        for (const auto& i : pages->page(0).items)
            if (i.kind == DisplayItem::Kind::Text && i.text == c.texto) item = &i;
        ASSERT_NE(item, nullptr);
        if (c.pontos > 0) {
            EXPECT_DOUBLE_EQ(item->font.pointSizeF(), c.pontos);
        } else {
            EXPECT_LT(item->font.pointSizeF(), 10);
            EXPECT_GE(item->font.pointSizeF(), 6);
            // The ink has to end inside the box at the chosen size, while the width half a point
            // up must exceed the box. Together they pin the size down: 8 pt would be right only if
            // 8 fits and 8.5 does not.
            EXPECT_LE(inkOf(*item).right(), item->rect.right());
            // half a point larger no longer fits
            QFont maior = item->font;
            maior.setPointSizeF(item->font.pointSizeF() + 0.5);
            EXPECT_GT(units::widthOf(c.texto, maior), item->rect.width()) << item->font.pointSizeF();
        }
    }
}

// Shrinking first and wrapping what is still too long: the band grows only for a text that does not fit
// on one line at the smallest size.
TEST(ReportItems, AWrappingTextShrinksBeforeItTakesASecondLine) {
    MemoryDataSource rows({"TEXTO"});
    rows.addRow({QStringLiteral("MARIA APARECIDA DOS SANTOS")});
    rows.addRow({QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA DA SILVA COSTA")});
    Report report;
    report.setDataSource(&rows);
    Band& detail = report.addBand(BandKind::Detail, 4);
    // The box is one line high, so a height of exactly 4 mm means the text was shrunk without
    // wrapping, and more than 4 mm means it wrapped and stretched the band.
    auto& text = detail.add<DataField>(QRectF(0, 0, 50, 4), QStringLiteral("TEXTO"));
    text.setShrinkToFit(6);
    text.setWordWrap(true);
    text.setAutoStretch(true);
    const auto pages = report.generate();
    const auto texts = allTexts(*pages);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_DOUBLE_EQ(texts[0].rect.height(), 4) << "smaller, on one line";
    EXPECT_GT(texts[1].rect.height(), 4) << "at the smallest size, over two lines";
    EXPECT_DOUBLE_EQ(texts[1].rect.top(), texts[0].rect.bottom());
    for (const auto& item : pages->page(0).items)
        if (item.kind == DisplayItem::Kind::Text) {
            EXPECT_LT(item.font.pointSizeF(), 10);
            EXPECT_LE(inkOf(item).right(), item.rect.right());
        }
}

// A figure (an amount, a count, a percentage, with or without "R$") is never cut, whatever its item was
// told: smaller down to 6 pt, then as wide as it needs, from the side it is aligned to, on one line.
TEST(ReportItems, AFigureShrinksToTheFloorThenTakesTheRoomItNeeds) {
    // The limit given in pontos is exact, except that 0 accepts a size strictly between 6 and 8
    // pt. At 6 pt the figure may be wider than its column, and then the direction in which it
    // grows depends on alinhamento.
    const struct {
        const char* caso;
        QVariant valor; // a number prints through "#,##0.00", a text as it is
        Qt::Alignment alinhamento;
        qreal largura;
        bool quebra;
        qreal pontos; // 0: smaller than 8 pt, over 6
    } casos[] = {
        {"an amount a little too wide", 3866160.27, Qt::AlignRight, 16, false, 0},
        {"the largest amount in a narrow column", 9999999.99, Qt::AlignRight, 8, false, 6},
        {"a caption with R$, left", QStringLiteral("R$ 9.999.999,99"), Qt::AlignLeft, 10, false, 6},
        {"a percentage, centred", QStringLiteral("100,00 %"), Qt::AlignHCenter, 5, false, 6},
        {"in a wrapping column", QStringLiteral("R$ 1.234.567,89"), Qt::AlignRight, 9, true, 6},
        {"one that fits", 1234.5, Qt::AlignRight, 20, false, 8},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MemoryDataSource rows({"VALOR"});
        rows.addRow({c.valor});
        Report report;
        report.setDataSource(&rows);
        Band& detail = report.addBand(BandKind::Detail, 5);
        const QRectF caixa(50, 0, c.largura, 5);
        // The value's type picks the item: a text becomes a Label, a number a DataField with a
        // mask. The cast gives both branches the common base type; without it the conditional
        // could not combine the two unrelated references.
        TextItem& item =
            c.valor.typeId() == QMetaType::QString
                ? static_cast<TextItem&>(detail.add<Label>(caixa, c.valor.toString()))
                : detail.add<DataField>(caixa, QStringLiteral("VALOR"), QStringLiteral("#,##0.00"));
        item.setFont(QFont(QStringLiteral("Arial"), 8));
        item.setAlignment(c.alinhamento | Qt::AlignTop);
        // This asks for wrapping and for no less than 7 pt, yet the case expects 6 pt on a single
        // 5 mm line: the rule for figures wins over the item's own settings.
        if (c.quebra) item.setFitToWidth(7);
        const auto pages = report.generate();
        const auto texts = allTexts(*pages);
        ASSERT_EQ(texts.size(), 1u);
        const DisplayItem* desenho = lowestText(*pages, texts[0].text);
        ASSERT_NE(desenho, nullptr);
        const qreal pontos = desenho->font.pointSizeF();
        if (c.pontos > 0)
            EXPECT_DOUBLE_EQ(pontos, c.pontos);
        else
            EXPECT_TRUE(pontos < 8 && pontos > 6) << pontos;
        EXPECT_DOUBLE_EQ(desenho->rect.height(), 5) << "on one line";
        const QRectF tinta = inkOf(*desenho);
        // The design box moved by the 10 mm margins: a 16 mm column runs from 60 to 76 mm across
        // the page.
        const QRectF pagina = caixa.translated(10, 10);
        EXPECT_TRUE(desenho->rect.adjusted(-0.05, -0.05, 0.05, 0.05).contains(tinta));
        // A figure that fits at its final size keeps its box untouched. A wider one keeps its
        // anchor and grows away from it: right-aligned in 8 mm, the right edge stays at 68 and the
        // left moves out; centred in 5 mm, the middle stays at 62.5; left-aligned, the left edge
        // stays at 60.
        if (c.largura >= units::widthOf(texts[0].text, desenho->font)) {
            EXPECT_EQ(desenho->rect, pagina) << "its own box";
        } else if (c.alinhamento & Qt::AlignRight) {
            EXPECT_DOUBLE_EQ(desenho->rect.right(), pagina.right());
        } else if (c.alinhamento & Qt::AlignHCenter) {
            EXPECT_NEAR(desenho->rect.center().x(), pagina.center().x(), 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(desenho->rect.left(), pagina.left());
        }
    }
}

// A word wider than its column (a reference, an e-mail) in a text that goes over more lines is broken
// rather than cut, the band growing with it.
TEST(ReportItems, AWordWiderThanItsWrappingColumnIsBroken) {
    MemoryDataSource rows({"REF"});
    rows.addRow({QStringLiteral("ABCDEFGHIJKLMNOPQRST")});
    rows.addRow({QStringLiteral("contato.financeiro@autopecascavalcanti.com.br")});
    Report report;
    report.setDataSource(&rows);
    Band& detail = report.addBand(BandKind::Detail, 4.5);
    // setFitToWidth(6) lets the text shrink to 6 pt and then take more lines. Neither value has a
    // space to wrap at, so fitting 14 mm means breaking inside the word.
    detail.add<DataField>(QRectF(0, 0, 14, 4.5), QStringLiteral("REF")).setFitToWidth(6);
    const auto pages = report.generate();
    const auto texts = allTexts(*pages);
    // A broken word remains one text item holding the whole string, not one item per line, so two
    // rows give two texts.
    ASSERT_EQ(texts.size(), 2u);
    for (const auto& item : pages->page(0).items)
        if (item.kind == DisplayItem::Kind::Text) {
            SCOPED_TRACE(item.text.toStdString());
            EXPECT_GT(item.rect.height(), 4.5) << "over more lines";
            EXPECT_LE(inkOf(item).right(), item.rect.right() + 0.05);
            EXPECT_LE(inkOf(item).bottom(), item.rect.bottom() + 0.05);
        }
    EXPECT_DOUBLE_EQ(texts[1].rect.top(), texts[0].rect.bottom());
}

// Groups nest in the order they are added. From b to c only the city changes, so only the city
// closes. From c to d the state changes too: the city closes first, then the state with its count
// of 3, and the new ones open from the outside in.
TEST(ReportGroups, NestedGroupsOpenAndCloseInOrder) {
    MemoryDataSource rows({"UF", "CIDADE", "NOME"});
    rows.addRow({"MG", "Belo Horizonte", "a"});
    rows.addRow({"MG", "Belo Horizonte", "b"});
    rows.addRow({"MG", "Uberaba", "c"});
    rows.addRow({"SP", "Campinas", "d"});
    Report report;
    report.setDataSource(&rows);
    ReportGroup& state = report.addGroup(QStringLiteral("UF"));
    state.setHeader(5).add<DataField>(QRectF(0, 0, 50, 5), QStringLiteral("UF"));
    state.setFooter(5)
        .add<AggregateItem>(QRectF(0, 0, 50, 5), Aggregate::Count, QString())
        .setFont(QFont("Arial", 9));
    ReportGroup& city =
        report.addGroup([](const ReportRecord& row) { return row.value(QStringLiteral("CIDADE")); });
    city.setHeader(5).add<DataField>(QRectF(0, 0, 50, 5), QStringLiteral("CIDADE"));
    // The footer is printed once the next row has shown that the group is over, but its context
    // must still give the closing group's last row. That is why "fim Uberaba" is expected before
    // "Campinas".
    city.setFooter(5).add<ExpressionItem>(QRectF(0, 0, 50, 5), [](const PrintContext& context) {
        return QVariant(QStringLiteral("fim ") + context.value(QStringLiteral("CIDADE")).toString());
    });
    report.addBand(BandKind::Detail, 5).add<DataField>(QRectF(0, 0, 50, 5), QStringLiteral("NOME"));

    const auto pages = report.generate();
    QStringList sequence;
    for (const TextAt& at : allTexts(*pages))
        sequence << at.text;
    EXPECT_EQ(sequence, QStringList({"MG", "Belo Horizonte", "a", "b", "fim Belo Horizonte", "Uberaba", "c",
                                     "fim Uberaba", "3", "SP", "Campinas", "d", "fim Campinas", "1"}));
}

TEST(ReportSubDetail, SubDetailIsReopenedForEachMasterRow) {
    MemoryDataSource orders({"OS", "CLIENTE"});
    orders.addRow({1, "Ana"});
    orders.addRow({2, "Bruno"});
    orders.addRow({3, "Carla"});
    MemoryDataSource items({"OS", "PECA"});
    Report report;
    report.setDataSource(&orders);
    report.addBand(BandKind::Detail, 5).add<DataField>(QRectF(0, 0, 50, 5), QStringLiteral("CLIENTE"));
    SubDetail& sub = report.addSubDetail(&items, 5);
    // Called for each master row before its sub-detail prints, to load the rows belonging to it.
    // It captures items by reference and must clear them first, or the previous order's parts
    // would print again.
    sub.setOnMasterRecord([&items](const ReportRecord& master) {
        items.clear();
        const int os = master.value(QStringLiteral("OS")).toInt();
        // Order 1 gets no parts, order 2 gets one and order 3 gets two. Without parts the
        // sub-detail prints no footer either, so "Ana" is followed directly by "Bruno"; the counts
        // of 1 and 2 show the aggregate restarting for each master row.
        for (int i = 0; i < os - 1; ++i)
            items.addRow({os, QStringLiteral("peça %1.%2").arg(os).arg(i + 1)});
    });
    sub.band().add<DataField>(QRectF(10, 0, 50, 5), QStringLiteral("PECA"));
    sub.setFooter(5).add<AggregateItem>(QRectF(10, 0, 50, 5), Aggregate::Count, QString());

    const auto pages = report.generate();
    QStringList sequence;
    for (const TextAt& at : allTexts(*pages))
        sequence << at.text;
    EXPECT_EQ(sequence, QStringList({"Ana", "Bruno", "peça 2.1", "1", "Carla", "peça 3.1", "peça 3.2", "2"}));
}

TEST(ReportEmpty, EmptySourcePrintsItsFrameOrNothingAtAll) {
    MemoryDataSource rows({"VALOR"});
    Report report;
    report.setDataSource(&rows);
    report.addBand(BandKind::PageHeader, 5).add<Label>(QRectF(0, 0, 50, 5), QStringLiteral("Cabeçalho"));
    report.addBand(BandKind::Detail, 5).add<DataField>(QRectF(0, 0, 50, 5), QStringLiteral("VALOR"));
    Band& summary = report.addBand(BandKind::Summary, 5);
    summary.add<AggregateItem>(QRectF(0, 0, 50, 5), Aggregate::Sum, QStringLiteral("VALOR"),
                               QStringLiteral("#,##0.00"));
    summary.add<AggregateItem>(QRectF(60, 0, 50, 5), Aggregate::Count, QString());

    // With no rows the page header and the summary still print, and the detail does not. Over
    // nothing the sum is zero through its mask, "0,00", and the count "0", rather than blanks.
    auto pages = report.generate();
    ASSERT_EQ(pages->pageCount(), 1);
    QStringList texts;
    for (const TextAt& at : allTexts(*pages))
        texts << at.text;
    EXPECT_EQ(texts, QStringList({"Cabeçalho", "0,00", "0"}));

    // The same report and source are used again, so the setting alone turns one page into none.
    report.setPrintIfEmpty(false);
    pages = report.generate();
    EXPECT_EQ(pages->pageCount(), 0);
}

TEST(ReportErrors, MissingFieldFailsWithItsNameAndKeepsFinishedPages) {
    MemoryDataSource rows({"NOME"});
    rows.addRow({"x"});
    Report report;
    report.setDataSource(&rows);
    report.addBand(BandKind::Detail, 5).add<DataField>(QRectF(0, 0, 50, 5), QStringLiteral("NOME_ERRADO"));
    PageList pages;
    try {
        // The pages go into the caller's list because a returned list would be lost with the
        // exception. The page in progress when the field was missed stays in it, and the report
        // must leave its generating state even though it ended by throwing.
        report.generate(pages);
        FAIL() << "no error";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("NOME_ERRADO")));
    }
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_FALSE(report.isGenerating());
}

TEST(ReportErrors, BadPageSetupIsRefusedWithAMessage) {
    Report report;
    EXPECT_THROW(report.pageSetup().setPaperSize(0, 297), ReportError);
    EXPECT_THROW(report.pageSetup().setMargins(QMarginsF(-1, 0, 0, 0)), ReportError);
    // Each margin is valid by itself, so the setter accepts them, unlike the negative one above.
    // Together they take 220 mm of a 210 mm wide page, which generate() refuses.
    report.pageSetup().setMargins(QMarginsF(110, 10, 110, 10));
    report.addBand(BandKind::Detail, 5);
    EXPECT_THROW(report.generate(), ReportError);
}

TEST(ReportPageSetup, PaperKindSizeAndOrientation) {
    Report report;
    PageSetup& setup = report.pageSetup();
    EXPECT_EQ(setup.pageSize(), QSizeF(210, 297));
    setup.setPaper(Paper::Legal);
    // Giving a size after the paper kind changes the measures but keeps the kind. They are given
    // upright; landscape swaps them to 329 x 216, and 10 mm margins leave 309 x 196.
    setup.setPaperSize(216, 329);
    EXPECT_EQ(setup.paper(), Paper::Legal);
    setup.setOrientation(QPageLayout::Landscape);
    EXPECT_EQ(setup.pageSize(), QSizeF(329, 216));
    EXPECT_EQ(setup.contentRect(), QRectF(10, 10, 309, 196));

    report.addBand(BandKind::Detail, 5).add<Label>(QRectF(0, 0, 50, 5), QStringLiteral("x"));
    const auto pages = report.generate();
    EXPECT_EQ(pages->page(0).sizeMm, QSizeF(329, 216));
}

TEST(ReportItems, RotatedLabelAndRichTextReachThePage) {
    Report report;
    Band& detail = report.addBand(BandKind::Detail, 60);
    auto& rotated = detail.add<Label>(QRectF(0, 0, 8, 50), QStringLiteral("Emitente"));
    // Angles are brought into one turn: 450 - 360 = 90. The item keeps its upright 8 x 50 mm
    // rectangle on the page, with the rotation carried separately in angle.
    rotated.setAngle(450);
    auto& rich =
        detail.add<RichTextItem>(QRectF(20, 0, 80, 5), QStringLiteral("<b>negrito</b> e <i>itálico</i>"));
    rich.setAutoStretch(true);
    EXPECT_EQ(rotated.angle(), 90);
    const auto pages = report.generate();
    const auto& items = pages->page(0).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].angle, 90);
    EXPECT_EQ(items[0].rect, QRectF(10, 10, 8, 50));
    EXPECT_EQ(items[1].kind, DisplayItem::Kind::RichText);
}

TEST(ReportItems, RunningTotalKeepsGoingWhileGroupTotalsRestart) {
    MemoryDataSource rows({"G", "V"});
    for (const auto& [group, value] :
         std::vector<std::pair<QString, int>>{{"a", 1}, {"a", 2}, {"b", 4}, {"b", 8}})
        rows.addRow({group, value});
    Report report;
    report.setDataSource(&rows);
    ReportGroup& group = report.addGroup(QStringLiteral("G"));
    auto& groupMax =
        group.setFooter(5).add<AggregateItem>(QRectF(0, 0, 20, 5), Aggregate::Maximum, QStringLiteral("V"));
    groupMax.setName("max");
    Band& detail = report.addBand(BandKind::Detail, 5);
    auto& running = detail.add<AggregateItem>(QRectF(0, 0, 20, 5), Aggregate::Sum, QStringLiteral("V"));
    // By default an aggregate starts again after it prints, which in a detail band would show just
    // the current row. Turned off, it accumulates across rows and across the change of group.
    running.setResetAfterPrint(false);
    detail
        .add<AggregateItem>(QRectF(30, 0, 20, 5), Aggregate::Average, QStringLiteral("V"),
                            QStringLiteral("0.00"))
        .setResetAfterPrint(false);

    const auto pages = report.generate();
    QStringList sequence;
    for (const TextAt& at : allTexts(*pages))
        sequence << at.text;
    // Each row prints its running sum and average, and each group ends with its maximum. In group
    // b the sum goes on from 3 to 7 and 15, and the averages are 7 / 3 = 2.33 and 15 / 4 = 3.75.
    EXPECT_EQ(sequence, QStringList({"1", "1,00", "3", "1,50", "2", "7", "2,33", "15", "3,75", "8"}));
}

TEST(ReportItems, PicturesComeFromFieldBytesOrFiles) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setDotsPerMeterX(4000); // 0.25 mm per pixel: 10 x 5 mm
    picture.setDotsPerMeterY(4000);
    QByteArray png;
    // The buffer writes straight into png, so the bytes must be saved before the row below takes
    // them.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    TempDir dir;
    const QString file = dir.file(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(file));

    MemoryDataSource rows({"FOTO"});
    rows.addRow({png});
    rows.addRow({QVariant()});
    Report report;
    report.setDataSource(&rows);
    Band& detail = report.addBand(BandKind::Detail, 30);
    detail.add<ImageItem>(QRectF(0, 0, 30, 30)).setFieldName(QStringLiteral("FOTO"));
    auto& centred = detail.add<ImageItem>(QRectF(40, 0, 30, 30), ImageFit::Center);
    centred.setFileName(file);
    // A file that does not exist draws nothing and must not stop the report, so this item adds no
    // picture in either row.
    auto& missing = detail.add<ImageItem>(QRectF(80, 0, 30, 30));
    missing.setFileName(dir.file(QStringLiteral("nao_existe.png")));

    const auto pages = report.generate();
    std::vector<DisplayItem> images;
    for (const auto& item : pages->page(0).items)
        if (item.kind == DisplayItem::Kind::Image) images.push_back(item);
    // Row 1: the field's picture stretched and the file's centred; row 2: no field picture.
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].rect, QRectF(10, 10, 30, 30));
    EXPECT_EQ(images[0].image().pixelColor(5, 5), QColor(Qt::red));
    // The 10 x 5 mm picture is centred in a 30 mm square: x = 10 + 40 + (30 - 10) / 2 = 60 and y =
    // 10 + (30 - 5) / 2 = 22.5. The second row's band starts 30 mm lower, giving 52.5.
    EXPECT_EQ(images[1].rect, QRectF(60, 22.5, 10, 5));
    EXPECT_EQ(images[2].rect, QRectF(60, 52.5, 10, 5));
}

// One floor for every print: a text item never draws words or figures under 6 pt, whether its type was
// given smaller or its shrinking allowed less (it takes more lines instead); a row of dots drawn as text
// keeps its type.
TEST(ReportItems, NoTextIsDrawnUnderTheSmallestSize) {
    const QString longo = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA DA SILVA COSTA");
    const struct {
        const char* caso;
        qreal pontos;  // the type given
        qreal encolhe; // shrinking allowed down to (0: none)
        QString texto;
        qreal esperado; // the type drawn
    } casos[] = {
        {"a type given small", 5, 0, QStringLiteral("CONTATO"), kSmallestPoints},
        {"a type given at 4", 4, 0, QStringLiteral("123,45"), kSmallestPoints},
        {"shrinking allowed to 5", 9, 5, longo, kSmallestPoints},
        {"shrinking allowed to 5.5", 9, 5.5,
         QStringLiteral("ANTONIO CARLOS PEREIRA DA SILVA NASCIMENTO JUNIOR NETO"), kSmallestPoints},
        {"large enough", 8, 0, QStringLiteral("CLIENTE"), 8},
        {"a rule of dots", 4, 0, QStringLiteral(". . . . . . ."), 4},
    };
    MemoryDataSource rows({"N"});
    rows.addRow({1});
    Report report;
    report.setDataSource(&rows);
    Band& detail = report.addBand(BandKind::Detail, 4);
    std::vector<Label*> labels;
    qreal top = 0;
    for (const auto& c : casos) {
        // Boxes are 4 mm high but stand 12 mm apart, leaving room below each for a text that takes
        // more lines.
        auto& l = detail.add<Label>(QRectF(0, top, 50, 4), c.texto);
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(c.pontos);
        l.setFont(f);
        if (c.encolhe > 0) l.setFitToWidth(c.encolhe);
        labels.push_back(&l);
        top += 12;
    }
    // The band was created 4 mm high; six labels at 12 mm each need 72, known only once the loop
    // has placed them.
    detail.setHeight(top);
    const auto pages = report.generate();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::vector<TextAt> vistos = textsEqual(*pages, c.texto);
        ASSERT_EQ(vistos.size(), 1u);
        for (const auto& item : pages->page(0).items)
            if (item.kind == DisplayItem::Kind::Text && item.text == c.texto) {
                // The size is checked on the drawn item, since the label keeps the type it was
                // given. The ink check after it makes sure that a text held at the smallest size
                // was wrapped into its width rather than run past the edge.
                EXPECT_DOUBLE_EQ(units::pointSizeOf(item.font), c.esperado);
                EXPECT_LE(inkOf(item).right(), item.rect.right()) << "cut";
            }
    }
}
