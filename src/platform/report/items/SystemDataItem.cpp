/*
 * Builds text from the print context. Dates, times, the title and the row number become text at
 * once, while page values become a callback that TextItem hands to the sink along with the
 * element. A content therefore has either text or a page callback.
 */
#include "SystemDataItem.h"

#include "PrintContext.h"

namespace report {

SystemDataItem::SystemDataItem(const QRectF& geometryMm, SystemData data, const QString& prefix)
    : TextItem(geometryMm), data_(data), prefix_(prefix) {}

TextItem::Content SystemDataItem::content(const PrintContext& context) const {
    // A local copy lets the page callbacks below capture the prefix by value, so they do not
    // depend on this item when they run later.
    const QString prefix = prefix_;
    // Hides TextItem::formatted() within this method; it only chooses between the item's format
    // and the default for the kind.
    auto formatted = [&](const QString& standard) {
        return displayFormat_.isEmpty() ? standard : displayFormat_;
    };
    Content result;
    switch (data_) {
    case SystemData::Date:
        result.text =
            prefix + context.locale().toString(context.now().date(), formatted(QStringLiteral("dd/MM/yyyy")));
        break;
    case SystemData::Time:
        result.text =
            prefix + context.locale().toString(context.now().time(), formatted(QStringLiteral("hh:mm:ss")));
        break;
    case SystemData::DateTime:
        result.text = prefix + context.locale().toString(context.now(),
                                                         formatted(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        break;
    case SystemData::ReportTitle:
        result.text = prefix + context.reportTitle();
        break;
    case SystemData::RecordNumber:
        // Set as text only, so the element carries no numeric value.
        result.text = prefix + QString::number(context.recordNumber());
        break;
    case SystemData::PageNumber:
        // The text stays empty here, so preparedHeight() returns the designed height and the font
        // is not shrunk to fit. With prefix "Pág.: ", page 2 gives "Pág.: 2".
        result.pageText = [prefix](int page, int) { return prefix + QString::number(page); };
        break;
    case SystemData::PageCount:
        result.pageText = [prefix](int, int pages) { return prefix + QString::number(pages); };
        break;
    case SystemData::PageNumberOfCount:
        result.pageText = [prefix](int page, int pages) {
            return prefix + QString::number(page) + u'/' + QString::number(pages);
        };
        break;
    }
    return result;
}

} // namespace report
