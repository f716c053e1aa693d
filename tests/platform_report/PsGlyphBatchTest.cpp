#include "PageList.h"
#include "PageRenderer.h"
#include "PdfReference.h"
#include "ReportExport.h"
#include "ReportPage.h"
#include "ReportPages.h"
#include "TempDir.h"

#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

using namespace report;

namespace {

DisplayItem PsFill(const QRectF& rect, const QColor& color) {
    DisplayItem item;
    item.kind = DisplayItem::Kind::Rectangle;
    item.rect = rect;
    item.color = QColor();
    item.fill = color;
    return item;
}

// Rows of cells as a statement prints them, where drawing order matters: a band fill painted over
// texts already drawn (they must stay hidden) and texts drawn over a fill after it, colours and
// fonts changing within a row, a text clipped to its box between gathered ones, a line between rows.
ReportPage PsRowsPage() {
    const QFont plain("Arial", 7);
    const QFont bold("Arial", 7, QFont::Bold);
    ReportPage page;
    page.sizeMm = QSizeF(160, 60);
    for (int row = 0; row < 8; ++row) {
        const qreal y = 3 + row * 6;
        // The row's texts go over this band's fill.
        if (row == 4) page.items.push_back(PsFill(QRectF(2, y - 0.5, 155, 5.5), QColor(220, 220, 220)));
        page.items.push_back(pageText(QRectF(3, y, 12, 4.5), QString::number(100 + row), plain));
        page.items.push_back(
            pageText(QRectF(16, y, 40, 4.5), QString("CONTA %1").arg(row), row % 3 ? plain : bold));
        for (int column = 0; column < 5; ++column) {
            const QColor color = (row + column) % 4 == 0 ? QColor(Qt::red) : QColor(Qt::black);
            page.items.push_back(pageText(
                QRectF(58 + column * 18, y, 17, 4.5),
                QString("%1,%2").arg(row * 731 + column * 17).arg(column * 11 % 100, 2, 10, QChar(u'0')),
                plain, Qt::AlignRight, color));
        }
        if (row == 2) page.items.push_back(PsFill(QRectF(2, y - 0.5, 80, 5.5), Qt::white));
        if (row == 5) page.items.push_back(pageText(QRectF(150, y, 6, 4.5), "CORTADO", plain));
        if (row == 6) {
            DisplayItem line;
            line.kind = DisplayItem::Kind::Line;
            line.rect = QRectF(QPointF(3, y + 5), QPointF(150, y + 5));
            line.penWidth = 0.2;
            page.items.push_back(line);
        }
    }
    return page;
}

// Texts of consecutive cells gathered and drawn together come out as the items drawn one by one on
// Qt's PDF writer: the same picture in colour at two resolutions, the fills hiding what was under
// them, and the same text read back, on the first page (texts shaped once) and on the second (texts
// kept), both pages alike to the pixel.
TEST(PsGlyphBatch, GatheredCellsMatchItemsDrawnOneByOne) {
    const ReportPage page = PsRowsPage();
    TempDir dir;
    PageList pages;
    pages.addPage(page);
    pages.addPage(page);
    const QString exported = dir.file(QStringLiteral("linhas.pdf"));
    exportPdf(pages, exported);
    const QString reference = dir.file(QStringLiteral("referencia.pdf"));
    writeReferencePdf(page, reference);

    for (const int dpi : {150, 600}) {
        const QImage expected = rasterisedPdfPage(reference, dpi, 1, false);
        ASSERT_FALSE(expected.isNull());
        for (const int number : {1, 2}) {
            const QImage drawn = rasterisedPdfPage(exported, dpi, number, false);
            ASSERT_EQ(drawn.size(), expected.size());
            EXPECT_TRUE(looksAlike(drawn, expected)) << "page " << number << " at " << dpi << " dpi";
        }
        EXPECT_TRUE(rasterisedPdfPage(exported, dpi, 1, false) == rasterisedPdfPage(exported, dpi, 2, false))
            << dpi << " dpi";
    }
    const QString expectedText = pdfPageText(reference, 1);
    // The row under the white fill is gone from the picture but its texts stay in the file.
    EXPECT_TRUE(expectedText.contains(QStringLiteral("CONTA 2"))) << expectedText.toStdString();
    EXPECT_EQ(pdfPageText(exported, 1), expectedText);
    EXPECT_EQ(pdfPageText(exported, 2), expectedText);
}

} // namespace
