#pragma once

#include "ReportItem.h"

namespace report {

enum class Shape { Rectangle, HorizontalLine, VerticalLine, Ellipse };

// A rectangle, ellipse, or a line through the middle of the item's box; pen width in points.
class ShapeItem : public ReportItem {
public:
    ShapeItem(const QRectF& geometryMm, Shape shape, qreal penWidth = 1);

    Shape shape() const { return shape_; }
    void setShape(Shape shape) { shape_ = shape; }
    qreal penWidth() const { return penWidth_; }
    void setPenWidth(qreal points) { penWidth_ = points; }
    QColor penColor() const { return penColor_; }
    void setPenColor(const QColor& color) { penColor_ = color; }
    // Invalid: not filled.
    QColor brushColor() const { return brushColor_; }
    void setBrushColor(const QColor& color) { brushColor_ = color; }

protected:
    void paintContent(const QRectF& rect, ItemSink& sink) const override;

private:
    Shape shape_;
    qreal penWidth_;
    QColor penColor_ = Qt::black;
    QColor brushColor_;
};

} // namespace report
