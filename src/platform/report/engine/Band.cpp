/*
 * Builds a band and looks its items up by name, the first match winning.
 */
#include "Band.h"

namespace report {

Band::Band(BandKind kind, qreal heightMm) : kind_(kind), height_(qMax<qreal>(0, heightMm)) {}

ReportItem* Band::item(const QString& name) const {
    for (const auto& item : items_)
        if (item->name() == name) return item.get();
    return nullptr;
}

} // namespace report
