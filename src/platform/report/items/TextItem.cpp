#include "TextItem.h"

#include "DisplayFormat.h"
#include "LayoutUnits.h"
#include "PrintContext.h"

#include <algorithm>

namespace report {

TextItem::TextItem(const QRectF& geometryMm) : ReportItem(geometryMm) {}

void TextItem::setAngle(int degrees) {
    angle_ = ((degrees % 360) + 360) % 360;
}

TextItem::Content TextItem::formatted(const QVariant& value, const QString& displayFormat,
                                      const PrintContext& context) {
    Content result{DisplayFormat::format(value, displayFormat, context.locale()), {}, {}, {}};
    if (DisplayFormat::isNumeric(value)) {
        result.number = value.toDouble();
        result.numberFormat = displayFormat;
    }
    return result;
}

void TextItem::prepare(const PrintContext& context) {
    prepared_ = content(context);
}

int TextItem::textFlags() const {
    return static_cast<int>(alignment_) | (wordWrap_ ? static_cast<int>(Qt::TextWordWrap) : 0);
}

qreal TextItem::preparedHeight() const {
    const qreal designed = geometry().height();
    if (!autoStretch_ || angle_ != 0 || prepared_.text.isEmpty()) return designed;
    const qreal laid = units::heightOf(units::layOutLines(
        prepared_.text, fittedFont(prepared_.text, geometry().width()), geometry().width(), textFlags()));
    return qMax(designed, laid);
}

namespace {

// The item's type, never under the floor every print keeps for words and figures; a row of dots or
// dashes drawn as text is a rule and keeps its type.
QFont readable(const QFont& font, const QString& text) {
    if (units::pointSizeOf(font) >= kSmallestPoints ||
        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        return font;
    QFont f = font;
    f.setPointSizeF(kSmallestPoints);
    return f;
}

} // namespace

QFont TextItem::fittedFont(const QString& text, qreal widthMm) const {
    QFont font = readable(font_, text);
    if (shrinkToFit_ <= 0 || angle_ != 0 || text.isEmpty() || units::hasControlCharacter(text)) return font;
    const qreal smallest = qMax(shrinkToFit_, kSmallestPoints);
    while (units::pointSizeOf(font) - 0.5 >= smallest && units::widthOf(text, font) > widthMm)
        font.setPointSizeF(units::pointSizeOf(font) - 0.5);
    return font;
}

void TextItem::paintContent(const QRectF& rect, ItemSink& sink) const {
    if (prepared_.text.isEmpty() && !prepared_.pageText) return;
    DisplayItem item;
    item.kind = DisplayItem::Kind::Text;
    item.rect = rect;
    item.text = prepared_.text;
    item.font =
        prepared_.pageText ? readable(font_, QStringLiteral("0")) : fittedFont(prepared_.text, rect.width());
    item.color = color_;
    item.flags = textFlags();
    item.angle = angle_;
    item.number = prepared_.number;
    if (!prepared_.numberFormat.isEmpty()) {
        // One for all the items drawn with the same mask.
        if (!formatExtra_ || formatExtra_->numberFormat != prepared_.numberFormat)
            formatExtra_ = std::make_shared<const DisplayItem::Extra>(
                DisplayItem::Extra{std::nullopt, QImage(), prepared_.numberFormat});
        item.extra = formatExtra_;
    }
    if (prepared_.pageText)
        sink.addPageText(std::move(item), prepared_.pageText);
    else
        sink.add(std::move(item));
}

} // namespace report
