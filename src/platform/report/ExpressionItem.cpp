/*
 * Evaluates an expression against the print context and formats its value in the context's locale;
 * an item without an expression yields empty content.
 */
#include "ExpressionItem.h"

#include "DisplayFormat.h"
#include "PrintContext.h"

namespace velk::report {

ExpressionItem::ExpressionItem(const QRectF& geometryMm, Expression expression, const QString& displayFormat)
    : TextItem(geometryMm), expression_(std::move(expression)), displayFormat_(displayFormat) {}

TextItem::Content ExpressionItem::content(const PrintContext& context) const {
    if (!expression_) return {};
    const QVariant value = expression_(context);
    Content result{DisplayFormat::format(value, displayFormat_, context.locale()), {}, {}, {}};
    // Only numeric values carry a number and mask; for others the text stands alone.
    if (DisplayFormat::isNumeric(value)) {
        result.number = value.toDouble();
        result.numberFormat = displayFormat_;
    }
    return result;
}

} // namespace velk::report
