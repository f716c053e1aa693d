#include "PageRenderer.h"

#include "LayoutUnits.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QTextDocument>

#include <cmath>
#include <optional>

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

// Keeps the drawing font of the last design font, and its metrics: consecutive items mostly share one.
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

private:
    bool valid_ = false;
    bool applied_ = false;
    QFont design_;
    QFont drawing_;
    std::optional<QFontMetricsF> metrics_;
};

void paintText(QPainter& painter, const DisplayItem& item, FontCache& fonts) {
    const QRectF box = scaled(item.rect);
    fonts.apply(painter, item.font);
    painter.setPen(item.color.isValid() ? item.color : QColor(Qt::black));
    if (item.origin) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        painter.translate(*item.origin * kPerMm);
        painter.rotate(-item.angle);
        painter.drawText(QPointF(0, painter.fontMetrics().ascent()), item.text);
        painter.restore();
        return;
    }
    if (item.angle == 0) {
        if (units::fitsOneLine(item.text, fonts.metrics(item.font), item.rect.width(), item.flags)) {
            painter.drawText(box, item.flags, item.text);
            return;
        }
        const std::vector<units::LaidLine> lines =
            units::layOutLines(item.text, item.font, item.rect.width(), item.flags);
        if (lines.size() < 2) {
            painter.drawText(box, item.flags, item.text);
            return;
        }
        // Several lines go where the layout that measured the band put them.
        qreal top = box.top();
        const qreal spare = box.height() - units::heightOf(lines) * kPerMm;
        if (item.flags & Qt::AlignBottom)
            top += spare;
        else if (item.flags & Qt::AlignVCenter)
            top += spare / 2;
        const int flags = (item.flags & ~(Qt::TextWordWrap | Qt::AlignVertical_Mask)) | Qt::AlignTop;
        painter.save();
        if (!(item.flags & Qt::TextDontClip)) painter.setClipRect(box, Qt::IntersectClip);
        for (const units::LaidLine& line : lines)
            painter.drawText(QRectF(box.left(), top + line.top * kPerMm, box.width(), line.height * kPerMm),
                             flags | Qt::TextDontClip, line.text);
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
    for (const DisplayItem& item : page.items) {
        switch (item.kind) {
        case DisplayItem::Kind::Text:
            paintText(painter, item, fonts);
            break;
        case DisplayItem::Kind::RichText:
            paintRichText(painter, item);
            break;
        case DisplayItem::Kind::Line:
            painter.setPen(penOf(item));
            painter.drawLine(QLineF(item.rect.topLeft() * kPerMm, item.rect.bottomRight() * kPerMm));
            break;
        case DisplayItem::Kind::Rectangle:
        case DisplayItem::Kind::Ellipse:
            painter.setPen(penOf(item));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.kind == DisplayItem::Kind::Rectangle)
                painter.drawRect(scaled(item.rect));
            else
                painter.drawEllipse(scaled(item.rect));
            painter.setBrush(Qt::NoBrush);
            break;
        case DisplayItem::Kind::Image:
            painter.drawImage(scaled(item.rect), item.image);
            break;
        }
    }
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

QPageLayout PageRenderer::pageLayout(const ReportPage& page) {
    const qreal width = page.sizeMm.width();
    const qreal height = page.sizeMm.height();
    const QSizeF portrait(qMin(width, height), qMax(width, height));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       width > height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace report
