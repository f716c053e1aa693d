/*
 * Checks the rotated label TQRRotuloGirado, from its angle arithmetic to the items it leaves on a
 * generated page. measured() gives a caption's size in layout units, boxOf turns size and angle
 * into a box and a start point, and kUnit converts those to the millimetres of the page items. The
 * page tests take their expected positions from boxOf itself, so they rest on the first test,
 * which holds boxOf against independent numbers.
 */
#include "ReportLayoutCheck.h"
#include "ReportSupport.h"

#include "LayoutUnits.h"
#include "PageRenderer.h"
#include "QRRotuloGiradoU.h"
#include "TempDir.h"

#include <QDir>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace report;

namespace {

using Box = TQRRotuloGirado::Box;

// Millimetres per layout unit; multiplying a boxOf result by it gives a page distance.
constexpr qreal kUnit = 1.0 / units::kPerMm;

// Texts measured as the label measures them.
QSizeF measured(const QFont& font, const QString& text) {
    // The width follows the text, but the height is the font's line height whatever the caption.
    // The font goes through drawingFont first, since the comparisons below allow a difference of
    // only 1e-9.
    const QFontMetricsF m(units::drawingFont(font));
    return QSizeF(m.horizontalAdvance(text), m.height());
}

// A one-band report on a plain page with the labels given; nothing else is drawn.
struct LabelPage {
    Report report;
    // Points into `report`, so it is valid only as long as this object lives, and a copy would
    // still point at the first object's band.
    Band* band;
    LabelPage() {
        // With these margins and a single band at the top, a label at (x, y) lands on the page at
        // (10 + x, 10 + y).
        report.pageSetup().setMargins(QMarginsF(10, 10, 10, 10));
        band = &report.addBand(BandKind::Detail, 120);
    }
    TQRRotuloGirado& add(const QRectF& geometry, const QString& caption, int angle) {
        auto& label = band->add<TQRRotuloGirado>(geometry, caption);
        label.setAngle(angle);
        return label;
    }
};

// Returns the first text item that matches exactly, or null. The pointer refers into the page's
// items, so the page must outlive it.
const DisplayItem* textOf(const ReportPage& page, const QString& text) {
    for (const DisplayItem& item : page.items)
        if (item.kind == DisplayItem::Kind::Text && item.text == text) return &item;
    return nullptr;
}

} // namespace

TEST(RotuloGiradoTest, BoxAndStartPointPerQuadrant) {
    const qreal w = 237, h = 40;
    const qreal s60 = std::sin(60 * M_PI / 180), c60 = std::cos(60 * M_PI / 180);
    struct Case {
        int angle;
        Box expected;
    };
    // Quarter turns keep or swap the sides and move the start to another corner. At -30 each side
    // is the sum of two parts rounded separately: width 205 + 20 = 225, height 119 + 35 = 154,
    // start at x = 20.
    const Case cases[] = {
        {0, {237, 40, QPoint(0, 0)}},
        {90, {40, 237, QPoint(0, 237)}},
        {180, {237, 40, QPoint(237, 40)}},
        {270, {40, 237, QPoint(40, 0)}},
        // The last rule: c = -30 - 270 degrees.
        {-30,
         {qRound(w * s60) + qRound(h * c60), qRound(w * c60) + qRound(h * s60), QPoint(qRound(h * c60), 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const Box box = TQRRotuloGirado::boxOf(c.angle, w, h);
        EXPECT_EQ(box.width, c.expected.width);
        EXPECT_EQ(box.height, c.expected.height);
        EXPECT_EQ(box.start, c.expected.start);
    }
    // Halves go to the even neighbour: 45 degrees of a 3 x 3 text, 2.1213 each way.
    EXPECT_EQ(TQRRotuloGirado::boxOf(45, 3, 3).width, 4);
}

TEST(RotuloGiradoTest, AngleKeepsTheSignedRemainderAndFontsBecomeOutline) {
    TQRRotuloGirado label(QRectF(0, 0, 10, 10), "x");
    EXPECT_EQ(label.Angle(), 45);
    // The remainder keeps the sign of the angle set: 450 becomes 90, but -390 becomes -30 and not
    // 330, so the box rules have to handle negative angles.
    const std::pair<int, int> cases[] = {{450, 90}, {-30, -30}, {-390, -30}, {360, 0}, {359, 359}};
    for (const auto& [set, stored] : cases) {
        label.setAngle(set);
        EXPECT_EQ(label.Angle(), stored) << set;
    }
    for (const char* family : {"MS Sans Serif", "System"})
        EXPECT_EQ(TQRRotuloGirado(QRectF(), "x", QFont(family, 8)).font().family(), "Arial") << family;
    EXPECT_EQ(TQRRotuloGirado(QRectF(), "x", QFont("Times New Roman", 8)).font().family(), "Times New Roman");
}

TEST(RotuloGiradoTest, NpMovesTheStartUpOnlyWhereItIsAboveTheTop) {
    EXPECT_EQ(TQRRotuloGirado::npShift(237), 120);
    EXPECT_EQ(TQRRotuloGirado::npShift(0), 0);

    // The last case of the loop leaves "NP" in the global; this puts the earlier value back for
    // the tests that follow.
    ScopedValue<QString> np(Impressao_NP);
    // The shift moves the turned text above its box on purpose.
    ReportLayoutCheckOff noLayoutCheck;
    struct Case {
        int angle;
        bool np;
    };
    std::map<std::pair<int, bool>, QPointF> origins;
    for (const Case c : {Case{90, false}, Case{90, true}, Case{0, false}, Case{0, true}}) {
        // Set before the label is built and the report generated, so it holds at whichever point
        // the global is read. Each case also gets a fresh page.
        Impressao_NP = c.np ? "NP" : "";
        LabelPage page;
        auto& label = page.add(QRectF(20, 5, 60, 60), "Emitente: Oficina", c.angle);
        label.AutoSize = true;
        const auto pages = page.report.generate();
        const DisplayItem* text = textOf(pages->page(0), "Emitente: Oficina");
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->origin());
        origins[{c.angle, c.np}] = *text->origin();
    }
    const QSizeF size = measured(QFont("Arial", 10), "Emitente: Oficina");
    const Box upright = TQRRotuloGirado::boxOf(90, size.width(), size.height());
    const QPointF plain90 = origins[std::make_pair(90, false)];
    const QPointF np90 = origins[std::make_pair(90, true)];
    // 15 is the 10 mm margin plus the label's top of 5.
    EXPECT_NEAR(plain90.y(), 15 + upright.start.y() * kUnit, 1e-9);
    // Without a start below the box's top, the shift compared next would not be exercised. At 0
    // degrees the start lies on the top edge, and both origins must agree.
    EXPECT_GT(upright.start.y(), 0);
    EXPECT_NEAR(plain90.y() - np90.y(), TQRRotuloGirado::npShift(upright.start.y()) * kUnit, 1e-9);
    EXPECT_EQ(origins[std::make_pair(0, false)], origins[std::make_pair(0, true)]);
}

TEST(RotuloGiradoTest, PrintsTheBoxFilledAndTheCaptionFromItsStart) {
    LabelPage page;
    const QString caption = "Sacado: José";
    const QSizeF size = measured(QFont("Arial", 10), caption);
    struct Case {
        int angle;
        qreal left;
    };
    const Case cases[] = {{0, 0}, {90, 40}, {180, 80}, {270, 140}};
    for (const Case& c : cases) {
        // The angle is added to the caption to make each text unique, since textOf stops at the
        // first match.
        auto& label = page.add(QRectF(c.left, 10, 30, 30), caption + QString::number(c.angle), c.angle);
        label.AutoSize = true;
        label.Color = QColor(255, 240, 200);
    }
    // Not AutoSize: the label's own size; a blank caption still fills; a transparent one does not.
    auto& fixed = page.add(QRectF(0, 70, 50, 20), QString(), 90);
    fixed.Color = QColor(200, 230, 255);
    auto& clear = page.add(QRectF(60, 70, 50, 20), "Transparente", 0);
    clear.Transparent = true;
    // For the page image: between the quadrants, and a negative angle.
    page.add(QRectF(0, 95, 30, 20), "Girado 45", 45).AutoSize = true;
    page.add(QRectF(60, 95, 30, 20), "Girado -30", -30).AutoSize = true;
    // The print event may replace the caption.
    auto& replaced = page.add(QRectF(120, 70, 60, 20), "antes", 180);
    replaced.OnPrint = [](TQRRotuloGirado&, QString& text) { text = "depois"; };

    const auto pages = page.report.generate();
    const ReportPage& p = pages->page(0);
    // The image is there to be looked at; no check depends on it.
    QDir().mkpath(QStringLiteral(VELK_BINARY_DIR "/test-artifacts"));
    PageRenderer::image(p, 150).save(QStringLiteral(VELK_BINARY_DIR "/test-artifacts/rotated-labels.png"));

    // Finds a filled box by its top left corner, with a tolerance because positions are floating
    // point. Null means nothing was filled there, which is how the transparent label is checked.
    auto fillAt = [&](const QPointF& topLeft) -> const DisplayItem* {
        for (const DisplayItem& item : p.items)
            if (item.kind == DisplayItem::Kind::Rectangle &&
                (item.rect.topLeft() - topLeft).manhattanLength() < 1e-9)
                return &item;
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const QString text = caption + QString::number(c.angle);
        const QSizeF s = measured(QFont("Arial", 10), text);
        const Box box = TQRRotuloGirado::boxOf(c.angle, s.width(), s.height());
        // Margin plus label position: the label at left 40, for example, has its corner at (50,
        // 20).
        const QPointF topLeft(10 + c.left, 20);
        const DisplayItem* fill = fillAt(topLeft);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->fill, QColor(255, 240, 200));
        EXPECT_NEAR(fill->rect.width(), box.width * kUnit, 1e-9);
        EXPECT_NEAR(fill->rect.height(), box.height * kUnit, 1e-9);
        const DisplayItem* drawn = textOf(p, text);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->angle, c.angle);
        EXPECT_EQ(drawn->rect, fill->rect) << "clipped to the box";
        ASSERT_TRUE(drawn->origin());
        EXPECT_NEAR(drawn->origin()->x(), topLeft.x() + box.start.x() * kUnit, 1e-9);
        EXPECT_NEAR(drawn->origin()->y(), topLeft.y() + box.start.y() * kUnit, 1e-9);
    }
    // At 90 the box is as wide as the text is high and as high as it is long.
    const Box upright = TQRRotuloGirado::boxOf(90, size.width(), size.height());
    EXPECT_EQ(upright.width, qRound(size.height()));

    // The label placed at (0, 70), moved by the margins. It is not AutoSize, so its box keeps the
    // given 50 x 20 although it is turned by 90 degrees.
    const DisplayItem* blank = fillAt(QPointF(10, 80));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->rect.size(), QSizeF(50, 20));
    EXPECT_EQ(blank->fill, QColor(200, 230, 255));
    EXPECT_EQ(fillAt(QPointF(70, 80)), nullptr);
    EXPECT_NE(textOf(p, "Transparente"), nullptr);
    EXPECT_EQ(textOf(p, "antes"), nullptr);
    EXPECT_NE(textOf(p, "depois"), nullptr);

    // Saved and opened again, the pages keep where the texts start.
    TempDir dir;
    pages->save(dir.file("rotulos.QRP"));
    const PageList loaded = PageList::load(dir.file("rotulos.QRP"));
    // The label at 90 degrees starts at the bottom of its box, so a start point lost in the file
    // could not pass for the top left corner.
    const DisplayItem* again = textOf(loaded.page(0), caption + "90");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->origin());
    EXPECT_EQ(*again->origin(), *textOf(p, caption + "90")->origin());
}
