#include "PageRenderer.h"
#include "ReportPage.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace report;

namespace {

DisplayItem PrText(const QRectF& rect, const QString& text, const QFont& font, int flags = Qt::AlignLeft) {
    DisplayItem item;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.flags = flags;
    return item;
}

// Texts in two families and a bold face, mostly one after another in the same font, with lines, a
// coloured text, a rotated text, a text from a point and a wrapped text between them.
ReportPage PrMixedPage() {
    const QFont plain("Arial", 8);
    const QFont bold("Arial", 8, QFont::Bold);
    const QFont mono("Courier New", 10);
    ReportPage page;
    page.sizeMm = QSizeF(120, 90);
    for (int row = 0; row < 6; ++row) {
        const qreal y = 4 + row * 5;
        page.items.push_back(PrText(QRectF(4, y, 30, 4.5), QString("CONTA %1").arg(row), plain));
        page.items.push_back(PrText(QRectF(36, y, 20, 4.5), QString("%1,50").arg(row * 1000), plain,
                                    Qt::AlignRight | Qt::AlignVCenter));
        page.items.push_back(
            PrText(QRectF(58, y, 25, 4.5), "Total", row % 2 ? bold : plain, Qt::AlignHCenter));
        if (row == 2) {
            DisplayItem line;
            line.kind = DisplayItem::Kind::Line;
            line.rect = QRectF(QPointF(4, y + 4.6), QPointF(110, y + 4.6));
            line.penWidth = 0.3;
            page.items.push_back(line);
        }
        if (row == 3) {
            DisplayItem red = PrText(QRectF(86, y, 30, 4.5), "-120,00", plain, Qt::AlignRight);
            red.color = Qt::red;
            page.items.push_back(red);
        }
    }
    DisplayItem turned = PrText(QRectF(4, 36, 10, 30), "VERTICAL", bold, Qt::AlignCenter);
    turned.angle = 90;
    page.items.push_back(turned);
    DisplayItem fromPoint = PrText(QRectF(16, 36, 40, 8), "A partir do ponto", mono);
    fromPoint.origin = QPointF(16, 36);
    page.items.push_back(fromPoint);
    page.items.push_back(PrText(QRectF(60, 36, 30, 20), "Histórico longo que ocupa várias linhas na caixa",
                                plain, Qt::AlignLeft | Qt::TextWordWrap));
    page.items.push_back(PrText(QRectF(16, 48, 40, 5), "Última linha", plain));
    page.items.push_back(PrText(QRectF(16, 54, 40, 5), "Última linha", mono));
    return page;
}

// A white image of the size and resolution of `like`.
QImage PrBlankLike(const QImage& like) {
    QImage image(like.size(), like.format());
    image.setDotsPerMeterX(like.dotsPerMeterX());
    image.setDotsPerMeterY(like.dotsPerMeterY());
    image.fill(Qt::white);
    return image;
}

// A page drawn in one pass, the painter keeping its font from one text to the next, looks the same
// as the page drawn one item at a time, each pass giving the painter its font afresh.
TEST(PrPageDrawing, TextsDrawnInOnePassMatchTextsDrawnOneByOne) {
    const ReportPage page = PrMixedPage();
    const qreal dpi = 150;
    const QImage whole = PageRenderer::image(page, dpi);

    QImage single = PrBlankLike(whole);
    {
        QPainter painter(&single);
        // A font left on the painter by its owner is not the one the first text draws with.
        painter.setFont(QFont("DejaVu Serif", 30));
        for (const DisplayItem& item : page.items) {
            ReportPage one{page.sizeMm, {item}};
            PageRenderer::paint(painter, one, dpi / 25.4);
        }
    }
    EXPECT_TRUE(whole == single);

    // The same holds when the owner's font is left on the painter of the whole page.
    QImage owned = PrBlankLike(whole);
    {
        QPainter painter(&owned);
        painter.setFont(QFont("DejaVu Sans Mono", 6));
        PageRenderer::paint(painter, page, dpi / 25.4);
    }
    EXPECT_TRUE(whole == owned);
}

} // namespace
