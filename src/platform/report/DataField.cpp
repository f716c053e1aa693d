/*
 * Looks up a named value in the print context and formats it as the item's text. Numeric values
 * also carry their unrounded number and mask beside the text; others leave these unset. An empty
 * field name gives empty content.
 */
#include "DataField.h"

#include "DisplayFormat.h"
#include "PrintContext.h"

namespace velk::report {

DataField::DataField(const QRectF& geometryMm, const QString& fieldName, const QString& displayFormat)
    : TextItem(geometryMm), fieldName_(fieldName), displayFormat_(displayFormat) {}

TextItem::Content DataField::content(const PrintContext& context) const {
    if (fieldName_.isEmpty()) return {};
    const QVariant value = context.value(fieldName_);
    Content result{DisplayFormat::format(value, displayFormat_, context.locale()), {}, {}, {}};
    if (DisplayFormat::isNumeric(value)) {
        result.number = value.toDouble();
        result.numberFormat = displayFormat_;
    }
    return result;
}

} // namespace velk::report
