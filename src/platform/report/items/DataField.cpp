/*
 * Prints one field of the current row: the value is looked up by name and passed through the
 * display format, and an empty name gives empty content without a lookup.
 */
#include "DataField.h"

#include "PrintContext.h"

namespace report {

DataField::DataField(const QRectF& geometryMm, const QString& fieldName, const QString& displayFormat)
    : TextItem(geometryMm), fieldName_(fieldName), displayFormat_(displayFormat) {}

TextItem::Content DataField::content(const PrintContext& context) const {
    if (fieldName_.isEmpty()) return {};
    const QVariant value = context.value(fieldName_);
    return formatted(value, displayFormat_, context);
}

} // namespace report
