/*
 * Check box that shows a field as one of two values and writes the user's clicks back. The link's
 * refreshNeeded leads to showValue; a click first runs nextCheckState, then onClicked writes the
 * new state. Only clicked triggers a write, and setCheckState does not emit it, so showing a value
 * never writes it back.
 */
#include "DbCheckBox.h"

#include "Field.h"
#include "Query.h"

namespace ui {

DbCheckBox::DbCheckBox(QWidget* parent) : DbCheckBox(QString(), parent) {}

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    connect(&link(), &FieldLink::refreshNeeded, this, &DbCheckBox::showValue);
    connect(&link(), &FieldLink::changed, this, &DbCheckBox::changed);
    connect(this, &QAbstractButton::clicked, this, &DbCheckBox::onClicked);
}

void DbCheckBox::showValue() {
    const db::Field* f = link().field();
    Qt::CheckState state = Qt::Unchecked;
    if (f && link().query()->Active()) {
        const QVariant v = f->Value();
        // An empty value is off: a greyed box could not be told from a ticked one.
        if (!v.isValid() || v.isNull() || f->AsString().trimmed().isEmpty()) {
            state = Qt::Unchecked;
        } else if (f->DataType() == db::FieldType::Boolean) {
            state = f->AsBoolean() ? Qt::Checked : Qt::Unchecked;
        } else {
            const QString text = f->AsString().trimmed();
            if (text.compare(valueChecked_, Qt::CaseInsensitive) == 0)
                state = Qt::Checked;
            else if (text.compare(valueUnchecked_, Qt::CaseInsensitive) == 0)
                state = Qt::Unchecked;
            else
                state = Qt::PartiallyChecked;
        }
    }
    if (state != checkState()) setCheckState(state);
}

void DbCheckBox::nextCheckState() {
    if (link().readOnly()) return;
    // Replaces Qt's own cycle, so a click never lands on the greyed state: greyed and unchecked
    // both become checked.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void DbCheckBox::onClicked() {
    if (link().isFilling() || link().readOnly()) return;
    const bool on = checkState() == Qt::Checked;
    const db::Field* f = link().field();
    const QVariant value = f && f->DataType() == db::FieldType::Boolean
                               ? QVariant(on)
                               : QVariant(on ? valueChecked_ : valueUnchecked_);
    // When the write fails, the box is set back to what the field holds.
    if (!link().write(value)) link().refresh();
}

} // namespace ui
