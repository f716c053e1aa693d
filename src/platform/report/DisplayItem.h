#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

namespace report {

// One drawing operation of a generated page. Positions are millimetres from the paper's top-left
// corner.
struct DisplayItem {
    enum class Kind : quint8 { Text, RichText, Line, Rectangle, Ellipse, Image };

    Kind kind = Kind::Text;
    // The box; a line runs from rect.topLeft() to rect.bottomRight().
    QRectF rect;
    // Plain text, or the HTML of rich text.
    QString text;
    QFont font;
    // Text or pen colour; invalid: no pen.
    QColor color = Qt::black;
    // Fill of a shape; invalid: none.
    QColor fill;
    // Pen width in millimetres.
    qreal penWidth = 0;
    // Qt::Alignment and Qt::TextWordWrap.
    int flags = 0;
    // Text angle in degrees, counter-clockwise, about the box's centre.
    int angle = 0;
    // When set, the text starts at this point (its top-left corner, turned by the angle) instead,
    // clipped to the box.
    std::optional<QPointF> origin;
    QImage image;
    // The number behind a text and its display mask, for spreadsheets.
    std::optional<double> number;
    QString numberFormat;
};

} // namespace report
