/*
 * Fixes the paint sequence shared by the items: fill, then the subclass's content, then frame. The
 * two free functions turn fills and borders into display elements for the sink, keeping no state
 * of their own. By default preparing does nothing and the height is the designed one.
 */
#include "ReportItem.h"

#include "ItemSink.h"
#include "LayoutUnits.h"

namespace report {

ReportItem::ReportItem(const QRectF& geometryMm) : geometry_(geometryMm) {}

ReportItem::~ReportItem() = default;

void ReportItem::prepare(const PrintContext&) {}

qreal ReportItem::preparedHeight() const {
    return geometry_.height();
}

void ReportItem::paint(const QRectF& rect, ItemSink& sink) const {
    // Elements reach the sink in this order, so the fill must come before the content it lies
    // behind.
    paintFill(rect, background_, sink);
    paintContent(rect, sink);
    paintFrame(frame_, rect, sink);
}

void paintFill(const QRectF& rect, const QColor& color, ItemSink& sink) {
    if (!color.isValid() || color.alpha() == 0) return;
    DisplayItem fill;
    fill.kind = DisplayItem::Kind::Rectangle;
    fill.rect = rect;
    fill.color = QColor();
    fill.fill = color;
    sink.add(std::move(fill));
}

void paintFrame(const Frame& frame, const QRectF& rect, ItemSink& sink) {
    if (!frame.any()) return;
    auto line = [&](QPointF from, QPointF to) {
        DisplayItem item;
        item.kind = DisplayItem::Kind::Line;
        // The rectangle holds the line's two ends; a top border has zero height, so
        // QRectF::isEmpty() is true for it.
        item.rect = QRectF(from, to);
        item.color = frame.color;
        item.penWidth = units::pointsToMm(frame.width);
        sink.add(std::move(item));
    };
    if (frame.top) line(rect.topLeft(), rect.topRight());
    if (frame.bottom) line(rect.bottomLeft(), rect.bottomRight());
    if (frame.left) line(rect.topLeft(), rect.bottomLeft());
    if (frame.right) line(rect.topRight(), rect.bottomRight());
}

} // namespace report
