/*
 * Calls the stored function with the print context and formats its result through the item's
 * display format.
 */
#include "ExpressionItem.h"

#include "PrintContext.h"

namespace report {

ExpressionItem::ExpressionItem(const QRectF& geometryMm, Expression expression, const QString& displayFormat)
    : TextItem(geometryMm), expression_(std::move(expression)), displayFormat_(displayFormat) {}

TextItem::Content ExpressionItem::content(const PrintContext& context) const {
    // Calling an empty std::function throws std::bad_function_call; empty content draws no text.
    if (!expression_) return {};
    const QVariant value = expression_(context);
    return formatted(value, displayFormat_, context);
}

} // namespace report
