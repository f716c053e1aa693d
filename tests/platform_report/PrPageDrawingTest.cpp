#include "LayoutUnits.h"
#include "PageList.h"
#include "PageRenderer.h"
#include "PdfReference.h"
#include "ReportExport.h"
#include "ReportPage.h"
#include "ReportPages.h"
#include "TempDir.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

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
    fromPoint.setOrigin(QPointF(16, 36));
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

// Single-line texts in every alignment the engine gives: fitting, clipped by their box or not,
// repeated (drawn again from what the first one shaped), in three families, bold and in colour,
// with accents, digits and punctuation, beside texts that take drawText's own way (spaces at the
// ends, a character outside Latin, an underlined font).
ReportPage PrSingleLinePage() {
    const QFont plain("Arial", 8);
    const QFont bold("Arial", 9, QFont::Bold);
    const QFont serif("Times New Roman", 10);
    const QFont mono("Courier New", 8);
    QFont underlined("Arial", 8);
    underlined.setUnderline(true);
    const int aligns[] = {Qt::AlignLeft,
                          Qt::AlignRight,
                          Qt::AlignHCenter,
                          Qt::AlignLeft | Qt::AlignVCenter,
                          Qt::AlignRight | Qt::AlignBottom,
                          Qt::AlignCenter,
                          Qt::AlignLeft | Qt::TextWordWrap,
                          Qt::AlignRight | Qt::TextDontClip};
    const QString texts[] = {"1.234,56",          "CONTA 17", "Ação Não-Fiscal (ª/º)", "31/12/2024",
                             "Razão Social Ltda", "-0,50",    "Peças & Serviços",      "WAVE Tý"};
    const QFont fonts[] = {plain, bold, serif, mono};
    ReportPage page;
    page.sizeMm = QSizeF(210, 160);
    for (int row = 0; row < 24; ++row) {
        const qreal y = 4 + row * 5.5;
        for (int column = 0; column < 8; ++column) {
            // Narrow boxes in the last rows: texts wider than their box, clipped or not.
            const qreal width = row >= 20 ? 9 : 24;
            DisplayItem item =
                PrText(QRectF(4 + column * 25, y, width, 4.5 + (column % 3)), texts[(row + column) % 8],
                       fonts[(row / 2 + column) % 4], aligns[(row + column) % 8]);
            // A wrapped text wider than its box takes several lines, the engine's own way.
            if (row >= 20) item.flags &= ~Qt::TextWordWrap;
            if (row % 5 == 4) item.color = column % 2 ? QColor(Qt::red) : QColor(0, 0, 128);
            page.items.push_back(item);
        }
    }
    page.items.push_back(PrText(QRectF(4, 140, 40, 5), " com espaços ", plain, Qt::AlignRight));
    page.items.push_back(PrText(QRectF(50, 140, 40, 5), "Valor € 10", plain, Qt::AlignHCenter));
    page.items.push_back(PrText(QRectF(96, 140, 40, 5), "Sublinhado", underlined, Qt::AlignLeft));
    return page;
}

// Texts drawn on a PDF from the glyphs they were shaped to once look and read (as pdftotext extracts
// them) as the same texts drawn by QPainter::drawText on Qt's PDF writer; texts met again are drawn,
// pixel for pixel, as they were the first time.
TEST(PrPageDrawing, PdfTextsDrawnFromKeptShapesMatchDrawText) {
    const ReportPage page = PrSingleLinePage();
    TempDir dir;
    PageList pages;
    pages.addPage(page);
    // The same page twice: a text met for the first time is shaped for that once, one met again from
    // the shape then kept.
    pages.addPage(page);
    const QString exported = dir.file(QStringLiteral("exportado.pdf"));
    exportPdf(pages, exported);

    const QString reference = dir.file(QStringLiteral("referencia.pdf"));
    writeReferencePdf(page, reference);
    for (const int dpi : {150, 600}) {
        const QImage expected = rasterisedPdfPage(reference, dpi, 1, true);
        // Every text of the second page was met on the first: all are drawn from kept shapes.
        const QImage drawn = rasterisedPdfPage(exported, dpi, 2, true);
        ASSERT_FALSE(expected.isNull());
        ASSERT_EQ(drawn.size(), expected.size());
        EXPECT_TRUE(looksAlike(drawn, expected)) << "at " << dpi << " dpi";
        EXPECT_TRUE(drawn == rasterisedPdfPage(exported, dpi, 1, true)) << "at " << dpi << " dpi";
    }
    const QString expectedText = pdfPageText(reference, 1);
    EXPECT_TRUE(expectedText.contains(QStringLiteral("Ação Não-Fiscal (ª/º)"))) << expectedText.toStdString();
    // Both pages read as the texts drawText drew.
    const QString first = pdfPageText(exported, 1);
    const QString second = pdfPageText(exported, 2);
    EXPECT_EQ(first, expectedText);
    EXPECT_EQ(second, expectedText);
}

} // namespace
