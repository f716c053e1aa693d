#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

namespace report {

// One drawing operation of a generated page. Positions are millimetres from the paper's top-left
// corner. A report holds many of them: what few items have is kept apart, shared.
struct DisplayItem {
    enum class Kind : quint8 { Text, RichText, Line, Rectangle, Ellipse, Image };

    // The starting point, picture and display mask of the items that have them; never changed once
    // an item holds it, so copies and items alike share one.
    struct Extra {
        std::optional<QPointF> origin;
        QImage image;
        QString numberFormat;
    };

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
    qint16 angle = 0;
    Kind kind = Kind::Text;
    // The number behind a text, for spreadsheets (shown with numberFormat()).
    std::optional<double> number;
    std::shared_ptr<const Extra> extra;

    // When set, the text starts at this point (its top-left corner, turned by the angle) instead,
    // clipped to the box.
    const std::optional<QPointF>& origin() const { return extra ? extra->origin : none().origin; }
    const QImage& image() const { return extra ? extra->image : none().image; }
    const QString& numberFormat() const { return extra ? extra->numberFormat : none().numberFormat; }
    void setOrigin(const std::optional<QPointF>& origin) { changed().origin = origin; }
    void setImage(const QImage& image) { changed().image = image; }
    void setNumberFormat(const QString& format) {
        if (!format.isEmpty() || !numberFormat().isEmpty()) changed().numberFormat = format;
    }

private:
    static const Extra& none();
    Extra& changed();
};

} // namespace report
