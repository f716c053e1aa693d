/*
 * Common calls of the bound inputs, which pass the binding to the FieldLink and leave focus,
 * redisplay and work after binding to virtual hooks.
 */
#include "BoundWidget.h"

#include <QWidget>

namespace ui {

void BoundWidget::bind(db::Query* query, const QString& fieldName) {
    link_.bind(query, fieldName);
    afterBind();
}

bool BoundWidget::isBoundTo(const db::Query* query, const QString& fieldName) const {
    return query && link_.query() == query && link_.fieldName().compare(fieldName, Qt::CaseInsensitive) == 0;
}

void BoundWidget::focusInput() {
    if (QWidget* w = focusTarget()) w->setFocus();
}

void BoundWidget::showField() {
    reshow();
}

QWidget* BoundWidget::focusTarget() {
    // BoundWidget is no QWidget itself; the cast crosses to the widget base of the concrete input.
    return dynamic_cast<QWidget*>(this);
}

BoundWidget* BoundWidget::of(QWidget* w) {
    return dynamic_cast<BoundWidget*>(w);
}

} // namespace ui
