#include "PageList.h"
#include "PageRenderer.h"
#include "PdfReference.h"
#include "ReportExport.h"
#include "ReportPage.h"
#include "ReportPages.h"
#include "TempDir.h"

#include <QFont>
#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace report;

namespace {

DisplayItem UcText(const QRectF& rect, const QString& text, const QFont& font, int flags = Qt::AlignLeft,
                   const QColor& color = Qt::black) {
    DisplayItem item;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.flags = flags;
    item.color = color;
    return item;
}

// A page of a statement's rows: texts met once (codes), texts repeated on the page and from page to
// page (names, amounts), three fonts, red amounts, a text clipped to its box, texts centred and a
// fill under a text.
ReportPage UcRowsPage(int number) {
    const QFont plain("Arial", 7);
    const QFont bold("Arial", 7, QFont::Bold);
    const QFont mono("Courier New", 8);
    ReportPage page;
    page.sizeMm = QSizeF(180, 70);
    page.items.push_back(UcText(QRectF(3, 2, 100, 5), QString("Página %1").arg(number), bold,
                                Qt::AlignHCenter | Qt::AlignVCenter));
    for (int row = 0; row < 9; ++row) {
        const qreal y = 8 + row * 6;
        page.items.push_back(UcText(QRectF(3, y, 12, 4.5), QString::number(number * 100 + row), mono));
        page.items.push_back(
            UcText(QRectF(16, y, 40, 4.5), QString("CONTA %1").arg(row % 4), row % 3 ? plain : bold));
        for (int column = 0; column < 5; ++column) {
            const int cents = (row * 731 + column * 17 + number) % 2000;
            page.items.push_back(
                UcText(QRectF(58 + column * 18, y, 17, 4.5),
                       QString("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar(u'0')), plain,
                       Qt::AlignRight, column == 4 ? QColor(Qt::red) : QColor(Qt::black)));
        }
        if (row == 3) page.items.push_back(UcText(QRectF(150, y, 6, 4.5), "CORTADO", plain));
    }
    DisplayItem fill;
    fill.kind = DisplayItem::Kind::Rectangle;
    fill.rect = QRectF(2, 31, 80, 5);
    fill.color = QColor();
    fill.fill = QColor(220, 220, 220);
    page.items.push_back(fill);
    page.items.push_back(UcText(QRectF(3, 31.5, 60, 4.5), "SOBRE O FUNDO", bold));
    return page;
}

// `drawn` page `number` shows what the reference drawing of `page` shows: the same pixels in colour
// and the same text read back.
void UcExpectPageAsReference(const QString& drawn, int number, const ReportPage& page,
                             const QString& reference) {
    writeReferencePdf(page, reference);
    const QImage expected = rasterisedPdfPage(reference, 150, 1, false);
    ASSERT_FALSE(expected.isNull());
    const QImage image = rasterisedPdfPage(drawn, 150, number, false);
    ASSERT_EQ(image.size(), expected.size()) << "page " << number;
    EXPECT_TRUE(image == expected) << "page " << number;
    EXPECT_EQ(pdfPageText(drawn, number), pdfPageText(reference, 1)) << "page " << number;
}

// Texts shaped ahead of the painter come out on every page as each item drawn alone would: pages
// whose texts were met on earlier pages, met once, or kept from the page before.
TEST(UcPageSequence, PdfPagesMatchItemsDrawnOneByOne) {
    TempDir dir;
    PageList pages;
    for (int number = 1; number <= 6; ++number)
        pages.addPage(UcRowsPage(number));
    const QString exported = dir.file(QStringLiteral("paginas.pdf"));
    exportPdf(pages, exported);
    ASSERT_EQ(pdfPageCount(exported), 6);
    for (const int number : {1, 2, 6})
        UcExpectPageAsReference(exported, number, pages.page(number - 1),
                                dir.file(QString("referencia%1.pdf").arg(number)));
}

// Kept shapes are forgotten past their limit in the middle of a page; the texts kept before and
// those kept after still land where they belong.
TEST(UcPageSequence, PagesAfterTheKeptShapesAreForgottenMatchTheReference) {
    const QFont plain("Arial", 6);
    TempDir dir;
    PageList pages;
    constexpr int kPerPage = 1800;
    constexpr int kPages = 13; // over 20,000 texts, each met twice on its page
    for (int number = 0; number < kPages; ++number) {
        ReportPage page;
        page.sizeMm = QSizeF(200, 250);
        for (int twice = 0; twice < 2; ++twice)
            for (int i = 0; i < kPerPage / 2; ++i) {
                const int row = i / 10, column = i % 10;
                page.items.push_back(UcText(QRectF(2 + column * 19.5 + twice * 9, 2 + row * 2.7, 9, 2.5),
                                            QString("%1.%2").arg(number).arg(i), plain));
            }
        // Texts of the first page again: kept long before.
        page.items.push_back(UcText(QRectF(2, 245, 30, 3), "0.1", plain));
        pages.addPage(std::move(page));
    }
    const QString exported = dir.file(QStringLiteral("muitos.pdf"));
    exportPdf(pages, exported);
    for (const int number : {12, 13})
        UcExpectPageAsReference(exported, number, pages.page(number - 1),
                                dir.file(QString("referencia%1.pdf").arg(number)));
}

// A printer given the same pages over again (copies) draws each sheet as the page alone.
TEST(UcPageSequence, PrintedCopiesMatchTheReference) {
    TempDir dir;
    PageList pages;
    pages.addPage(UcRowsPage(1));
    pages.addPage(UcRowsPage(2));
    const QString path = dir.file(QStringLiteral("copias.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCopyCount(2);
    printer.setCollateCopies(true);
    const int sheets = printPages(pages, printer);
    if (printer.supportsMultipleCopies()) GTEST_SKIP() << "the printer makes the copies itself";
    ASSERT_EQ(sheets, 4);
    UcExpectPageAsReference(path, 3, pages.page(0), dir.file(QStringLiteral("referencia1.pdf")));
    UcExpectPageAsReference(path, 4, pages.page(1), dir.file(QStringLiteral("referencia2.pdf")));
}

} // namespace
