/*
 * Keeps a check box and a query field in step through a FieldLink. The link's refreshNeeded runs
 * showValue, which turns the field's value into a check state. A click runs nextCheckState and
 * then onClicked, which turns the new state back into a value and writes it; setting the state
 * from code writes nothing, since only clicked is connected.
 */
#include "DbCheckBox.h"

#include "Field.h"
#include "Query.h"

namespace ui {

DbCheckBox::DbCheckBox(QWidget* parent) : DbCheckBox(QString(), parent) {}

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    connect(&link_, &FieldLink::refreshNeeded, this, &DbCheckBox::showValue);
    connect(&link_, &FieldLink::changed, this, &DbCheckBox::changed);
    connect(this, &QAbstractButton::clicked, this, &DbCheckBox::onClicked);
}

void DbCheckBox::bind(db::Query* query, const QString& fieldName) {
    link_.bind(query, fieldName);
}

void DbCheckBox::showValue() {
    const db::Field* f = link_.field();
    Qt::CheckState state = Qt::Unchecked;
    if (f && link_.query()->Active()) {
        const QVariant v = f->Value();
        if (!v.isValid()) {
            state = Qt::PartiallyChecked;
        } else if (f->DataType() == db::FieldType::Boolean) {
            state = f->AsBoolean() ? Qt::Checked : Qt::Unchecked;
        } else {
            // Trimming lets a value padded by a fixed-width column, such as "S  ", match "S".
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

// Qt calls this before it emits clicked, so onClicked already finds the new state.
void DbCheckBox::nextCheckState() {
    if (link_.readOnly()) return;
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void DbCheckBox::onClicked() {
    if (link_.isFilling() || link_.readOnly()) return;
    const bool on = checkState() == Qt::Checked;
    const db::Field* f = link_.field();
    const QVariant value = f && f->DataType() == db::FieldType::Boolean
                               ? QVariant(on)
                               : QVariant(on ? valueChecked_ : valueUnchecked_);
    // The box has already toggled by now, so after a refused write it must go back to the field's
    // value.
    if (!link_.write(value)) link_.refresh();
}

} // namespace ui
