#include "PageRenderer.h"

#include "LayoutUnits.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace report {
namespace {

using units::kPerMm;

QRectF scaled(const QRectF& rect) {
    return QRectF(rect.x() * kPerMm, rect.y() * kPerMm, rect.width() * kPerMm, rect.height() * kPerMm);
}

QPen penOf(const DisplayItem& item) {
    if (!item.color.isValid()) return Qt::NoPen;
    QPen pen(item.color);
    pen.setWidthF(qMax<qreal>(item.penWidth, 0.1) * kPerMm);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Glyphs of consecutive texts in one font and pen, drawn as one glyph run: a PDF writer starts a
// text object, sets its font and colour for every run it is given, whatever its length. Each glyph
// keeps the position drawGlyphRun would give it alone.
class GlyphBatch {
public:
    void add(QPainter& painter, const QPointF& origin, const QGlyphRun& run) {
        if (!glyphs_.isEmpty() && !(run.rawFont() == font_)) flush(painter);
        if (glyphs_.isEmpty()) {
            font_ = run.rawFont();
            flags_ = run.flags();
        }
        glyphs_ += run.glyphIndexes();
        for (const QPointF& position : run.positions())
            positions_.append(origin + position);
    }
    // Draws what is gathered: before anything else is drawn or the pen changes, and at the page's end.
    void flush(QPainter& painter) {
        if (glyphs_.isEmpty()) return;
        run_.setRawFont(font_);
        run_.setFlags(flags_);
        run_.setGlyphIndexes(glyphs_);
        run_.setPositions(positions_);
        painter.drawGlyphRun(QPointF(0, 0), run_);
        glyphs_.clear();
        positions_.clear();
    }

private:
    QRawFont font_;
    QGlyphRun::GlyphRunFlags flags_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
    QGlyphRun run_;
};

// Keeps the drawing font of the last design font, its metrics and the text pen: consecutive items
// mostly share them.
class FontCache {
public:
    const QFont& drawingFont(const QFont& design) {
        if (!valid_ || !(design == design_)) {
            design_ = design;
            drawing_ = units::drawingFont(design);
            metrics_.reset();
            applied_ = false;
            valid_ = true;
        }
        return drawing_;
    }
    // Gives the painter the drawing font unless it already has it: each setFont makes the painter a
    // new font, whose glyphs are looked up again on the next text.
    void apply(QPainter& painter, const QFont& design) {
        const QFont& font = drawingFont(design);
        if (applied_) return;
        painter.setFont(font);
        applied_ = true;
    }
    const QFontMetricsF& metrics(const QFont& design) {
        const QFont& font = drawingFont(design);
        if (!metrics_) metrics_.emplace(font, units::drawingDevice());
        return *metrics_;
    }

    // Gives the painter a solid pen of `color` unless its pen is already that one; glyphs gathered
    // in the old pen are drawn first.
    void applyTextPen(QPainter& painter, const QColor& color, GlyphBatch& batch) {
        if (textPen_ && *textPen_ == color) return;
        batch.flush(painter);
        painter.setPen(color);
        textPen_ = color;
    }
    // Another pen was set: the next text sets its own again.
    void penChanged() { textPen_.reset(); }

private:
    bool valid_ = false;
    bool applied_ = false;
    std::optional<QColor> textPen_;
    QFont design_;
    QFont drawing_;
    std::optional<QFontMetricsF> metrics_;
};

// A one-line text shaped in a painter font: its glyphs placed from the line's top-left corner, and
// the measures that align it in its box.
struct ShapedText {
    QList<QGlyphRun> runs;
    qreal width = 0;   // natural width
    qreal advance = 0; // horizontal advance
    qreal height = 0;  // ascent and descent
};

// Texts drawn on a PDF writer or printer, shaped once per painter font and kept from page to page:
// a report repeats its dates, amounts and names over thousands of lines. Each text is laid out as
// QPainter::drawText lays out a single line, and drawn with the same glyphs at the same positions.
class ShapedTexts {
public:
    // Whether `text` in the painter's font may be drawn from its shape: one left-to-right line of
    // Latin letters without spaces at either end, in a font without decorations or spacing of its
    // own, in a box drawText aligns by the flags alone.
    static bool suits(const QString& text, const QFont& font, int flags) {
        constexpr int kPlain = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVertical_Mask |
                               Qt::TextWordWrap | Qt::TextDontClip;
        if (text.isEmpty() || (flags & ~kPlain) || text.front().isSpace() || text.back().isSpace())
            return false;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u > 0x24f) return false;
        }
        return !font.underline() && !font.overline() && !font.strikeOut() && font.letterSpacing() == 0 &&
               font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase &&
               font.stretch() == QFont::AnyStretch;
    }

    // The shape of `text` in `font`: kept from the second time the text is seen on; the first time
    // shaped into `once`, without the cost of keeping it.
    const ShapedText& shaped(const QFont& font, const QString& text, ShapedText& once) {
        if (!current_ || !(currentFont_ == font)) select(font);
        auto it = current_->texts.constFind(text);
        if (it != current_->texts.cend()) return *it;
        const size_t key = qHash(text);
        if (!current_->seen.contains(key)) {
            if (current_->seen.size() >= kMaxSeen) current_->seen.clear();
            current_->seen.insert(key);
            once = shape(font, text);
            return once;
        }
        if (++count_ > kMaxTexts) {
            clear();
            select(font);
            count_ = 1;
        }
        return *current_->texts.insert(text, shape(font, text));
    }

private:
    static constexpr int kMaxTexts = 20000;
    static constexpr qsizetype kMaxSeen = 50000;

    struct FontTexts {
        QHash<QString, ShapedText> texts;
        QSet<size_t> seen;
    };

    static ShapedText shape(const QFont& font, const QString& text) {
        QTextLayout layout(text, font);
        const QTextLine line = units::layOutOneLine(layout);
        return ShapedText{layout.glyphRuns(), line.naturalTextWidth(), line.horizontalAdvance(),
                          line.ascent() + line.descent()};
    }

    void select(const QFont& font) {
        for (auto& [known, texts] : fonts_)
            if (known == font) {
                currentFont_ = known;
                current_ = &texts;
                return;
            }
        fonts_.emplace_back(font, FontTexts());
        currentFont_ = font;
        current_ = &fonts_.back().second;
    }

public:
    void clear() {
        fonts_.clear();
        current_ = nullptr;
        count_ = 0;
    }

private:
    std::deque<std::pair<QFont, FontTexts>> fonts_;
    QFont currentFont_;
    FontTexts* current_ = nullptr;
    int count_ = 0;
};

ShapedTexts& shapedTexts() {
    thread_local ShapedTexts texts;
    return texts;
}

// Draws a one-line text where QPainter::drawText(box, flags, text) puts it, from its shape: through
// `batch` unless it is clipped to its box.
void drawShaped(QPainter& painter, const QRectF& box, int flags, const ShapedText& shaped,
                GlyphBatch& batch) {
    const units::LinePlace place = units::placeLine(box, flags, shaped.width, shaped.advance, shaped.height);
    if (place.clip) {
        batch.flush(painter);
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        for (const QGlyphRun& run : shaped.runs)
            painter.drawGlyphRun(place.origin, run);
        painter.restore();
        return;
    }
    for (const QGlyphRun& run : shaped.runs)
        batch.add(painter, place.origin, run);
}

void paintText(QPainter& painter, const DisplayItem& item, FontCache& fonts, GlyphBatch& batch) {
    const QRectF box = scaled(item.rect);
    fonts.apply(painter, item.font);
    fonts.applyTextPen(painter, item.color.isValid() ? item.color : QColor(Qt::black), batch);
    if (item.angle == 0 && !item.origin() &&
        units::fitsOneLine(item.text, fonts.metrics(item.font), item.rect.width(), item.flags)) {
        const QPaintEngine* engine = painter.paintEngine();
        if (engine && engine->type() == QPaintEngine::Pdf) {
            const QFont& font = painter.font();
            if (ShapedTexts::suits(item.text, font, item.flags)) {
                ShapedText once;
                drawShaped(painter, box, item.flags, shapedTexts().shaped(font, item.text, once), batch);
                return;
            }
        }
        batch.flush(painter);
        painter.drawText(box, item.flags, item.text);
        return;
    }
    batch.flush(painter);
    if (item.origin()) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        painter.translate(*item.origin() * kPerMm);
        painter.rotate(-item.angle);
        painter.drawText(QPointF(0, painter.fontMetrics().ascent()), item.text);
        painter.restore();
        return;
    }
    if (item.angle == 0) {
        const std::vector<units::LaidLine> lines =
            units::layOutLines(item.text, item.font, item.rect.width(), item.flags);
        if (lines.size() < 2) {
            painter.drawText(box, item.flags, item.text);
            return;
        }
        // Several lines go where the layout that measured the band put them.
        const std::vector<QRectF> boxes = units::lineBoxes(box, item.flags, lines);
        painter.save();
        if (!(item.flags & Qt::TextDontClip)) painter.setClipRect(box, Qt::IntersectClip);
        for (size_t i = 0; i < lines.size(); ++i)
            painter.drawText(boxes[i], units::lineFlags(item.flags), lines[i].text);
        painter.restore();
        return;
    }
    // The text box turns about the item's centre; at 90 and 270 its sides swap.
    const qreal radians = item.angle * M_PI / 180.0;
    const bool swap = std::fabs(std::sin(radians)) > std::fabs(std::cos(radians));
    const QSizeF size = swap ? QSizeF(box.height(), box.width()) : box.size();
    painter.save();
    painter.translate(box.center());
    painter.rotate(-item.angle);
    painter.drawText(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), item.flags, item.text);
    painter.restore();
}

void paintRichText(QPainter& painter, const DisplayItem& item) {
    QTextDocument document;
    units::setUpDocument(document, item.text, item.font, item.rect.width());
    const QRectF box = scaled(item.rect);
    painter.save();
    painter.translate(box.topLeft());
    document.drawContents(&painter, QRectF(QPointF(0, 0), box.size()));
    painter.restore();
}

} // namespace

void PageRenderer::paint(QPainter& painter, const ReportPage& page, qreal pixelsPerMm) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(pixelsPerMm / kPerMm, pixelsPerMm / kPerMm);
    FontCache fonts;
    GlyphBatch batch;
    for (const DisplayItem& item : page.items) {
        if (item.kind != DisplayItem::Kind::Text) batch.flush(painter);
        switch (item.kind) {
        case DisplayItem::Kind::Text:
            paintText(painter, item, fonts, batch);
            break;
        case DisplayItem::Kind::RichText:
            paintRichText(painter, item);
            break;
        case DisplayItem::Kind::Line:
            painter.setPen(penOf(item));
            fonts.penChanged();
            painter.drawLine(QLineF(item.rect.topLeft() * kPerMm, item.rect.bottomRight() * kPerMm));
            break;
        case DisplayItem::Kind::Rectangle:
        case DisplayItem::Kind::Ellipse:
            painter.setPen(penOf(item));
            fonts.penChanged();
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.kind == DisplayItem::Kind::Rectangle)
                painter.drawRect(scaled(item.rect));
            else
                painter.drawEllipse(scaled(item.rect));
            painter.setBrush(Qt::NoBrush);
            break;
        case DisplayItem::Kind::Image:
            painter.drawImage(scaled(item.rect), item.image());
            break;
        }
    }
    batch.flush(painter);
    painter.restore();
}

QImage PageRenderer::image(const ReportPage& page, qreal dpi) {
    const qreal pixelsPerMm = dpi / 25.4;
    QImage image(qMax(1, qRound(page.sizeMm.width() * pixelsPerMm)),
                 qMax(1, qRound(page.sizeMm.height() * pixelsPerMm)), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(pixelsPerMm * 1000.0);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, page, pixelsPerMm);
    return image;
}

void PageRenderer::forgetTextShapes() {
    shapedTexts().clear();
}

QPageLayout PageRenderer::pageLayout(const ReportPage& page) {
    const qreal width = page.sizeMm.width();
    const qreal height = page.sizeMm.height();
    const QSizeF portrait(qMin(width, height), qMax(width, height));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       width > height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace report
