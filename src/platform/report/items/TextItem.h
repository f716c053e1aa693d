#pragma once

#include "DisplayItem.h"
#include "ItemSink.h"
#include "ReportItem.h"

#include <QFont>

#include <memory>
#include <optional>

namespace report {

// Base of the items that print a line of text: font, colour, alignment, word wrap, a band that
// stretches to the wrapped text, and rotation (90 reads upwards, 270 downwards).
class TextItem : public ReportItem {
public:
    explicit TextItem(const QRectF& geometryMm);

    QFont font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }
    QColor color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap) { wordWrap_ = wrap; }
    // The item, and so its band, grows to the height of its wrapped text.
    bool autoStretch() const { return autoStretch_; }
    void setAutoStretch(bool stretch) { autoStretch_ = stretch; }
    // A text wider than its box prints smaller, half a point at a time, down to `smallest` points (0:
    // never; never under kSmallestPoints); one still too wide then wraps, when the item wraps, a word
    // wider than the box broken too. A figure (an amount, a count, a percentage) always shrinks down to
    // kSmallestPoints and then takes the room it needs beside its box, on one line.
    qreal shrinkToFit() const { return shrinkToFit_; }
    void setShrinkToFit(qreal smallest) { shrinkToFit_ = smallest; }
    // For texts of any length in a column: smaller down to `smallest` points, then over more lines, the
    // item and its band growing with them.
    void setFitToWidth(qreal smallest) {
        setShrinkToFit(smallest);
        setWordWrap(true);
        setAutoStretch(true);
    }
    // The font a text is drawn with in a box `widthMm` wide: the item's font (kSmallestPoints at least),
    // made smaller as shrinkToFit() allows.
    QFont fittedFont(const QString& text, qreal widthMm) const;
    int angle() const { return angle_; }
    // Degrees counter-clockwise, kept within 0..359.
    void setAngle(int degrees);

    // The text of the last prepare().
    QString preparedText() const { return prepared_.text; }

    void prepare(const PrintContext& context) override;
    qreal preparedHeight() const override;

protected:
    struct Content {
        QString text;
        std::optional<double> number;
        QString numberFormat;
        // Set for texts that need the page number or count.
        ItemSink::PageText pageText;
    };

    virtual Content content(const PrintContext& context) const = 0;
    // A value shown through a display format; numbers keep their value for the exports.
    static Content formatted(const QVariant& value, const QString& displayFormat,
                             const PrintContext& context);
    void paintContent(const QRectF& rect, ItemSink& sink) const override;
    int textFlags() const;

private:
    QFont font_{QStringLiteral("Arial"), 10};
    QColor color_ = Qt::black;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap_ = false;
    bool autoStretch_ = false;
    qreal shrinkToFit_ = 0;
    int angle_ = 0;
    Content prepared_;
    // The extra part of the items drawn with the last mask.
    mutable std::shared_ptr<const DisplayItem::Extra> formatExtra_;
};

} // namespace report
