/*
 * Turns the shape into a single display element in the box given by the caller. Nothing depends on
 * the row, so prepare() is not overridden.
 */
#include "ShapeItem.h"

#include "ItemSink.h"
#include "LayoutUnits.h"

namespace report {

ShapeItem::ShapeItem(const QRectF& geometryMm, Shape shape, qreal penWidth)
    : ReportItem(geometryMm), shape_(shape), penWidth_(penWidth) {}

void ShapeItem::paintContent(const QRectF& rect, ItemSink& sink) const {
    DisplayItem item;
    item.color = penColor_;
    // A negative width counts as zero before the conversion from points.
    item.penWidth = units::pointsToMm(qMax<qreal>(0, penWidth_));
    switch (shape_) {
    case Shape::Rectangle:
        item.kind = DisplayItem::Kind::Rectangle;
        item.rect = rect;
        item.fill = brushColor_;
        break;
    case Shape::Ellipse:
        item.kind = DisplayItem::Kind::Ellipse;
        item.rect = rect;
        item.fill = brushColor_;
        break;
    case Shape::HorizontalLine:
        item.kind = DisplayItem::Kind::Line;
        // For lines the rectangle carries the two end points: a box from y 10 to y 20 gives a line
        // at y 15 with zero height. The brush colour is not used.
        item.rect = QRectF(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
        break;
    case Shape::VerticalLine:
        item.kind = DisplayItem::Kind::Line;
        item.rect = QRectF(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
        break;
    }
    sink.add(std::move(item));
}

} // namespace report
