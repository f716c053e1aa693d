/*
 * Supplies its caption unchanged, with no number, mask or page text attached.
 */
#include "Label.h"

namespace report {

Label::Label(const QRectF& geometryMm, const QString& caption) : TextItem(geometryMm), caption_(caption) {}

TextItem::Content Label::content(const PrintContext&) const {
    return Content{caption_, {}, {}, {}};
}

} // namespace report
