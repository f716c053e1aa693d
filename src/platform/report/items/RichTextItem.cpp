/*
 * Picks the HTML in prepare(), measures it in preparedHeight() and emits it unrendered in
 * paintContent(). The last two read prepared_, so prepare() must come first.
 */
#include "RichTextItem.h"

#include "ItemSink.h"
#include "LayoutUnits.h"
#include "PrintContext.h"

#include <QTextDocument>

namespace report {

RichTextItem::RichTextItem(const QRectF& geometryMm, const QString& html)
    : ReportItem(geometryMm), html_(html) {}

void RichTextItem::prepare(const PrintContext& context) {
    prepared_ = fieldName_.isEmpty() ? html_ : context.value(fieldName_).toString();
}

qreal RichTextItem::preparedHeight() const {
    const qreal designed = geometry().height();
    if (!autoStretch_ || prepared_.isEmpty()) return designed;
    // This document serves only to measure the HTML at the designed width; its height is converted
    // to millimetres, and the designed height remains the minimum.
    QTextDocument document;
    units::setUpDocument(document, prepared_, font_, geometry().width());
    return qMax(designed, document.size().height() / units::kPerMm);
}

void RichTextItem::paintContent(const QRectF& rect, ItemSink& sink) const {
    if (prepared_.isEmpty()) return;
    DisplayItem item;
    item.kind = DisplayItem::Kind::RichText;
    item.rect = rect;
    item.text = prepared_;
    item.font = font_;
    sink.add(std::move(item));
}

} // namespace report
