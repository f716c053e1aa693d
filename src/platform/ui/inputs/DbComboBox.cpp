/*
 * Combo box that stores the value paired with the chosen item, or the item's text when it has
 * none. The link's refreshNeeded leads to showValue, which looks the field's value up among the
 * items; choosing an item or typing in an editable combo writes back through the link.
 */
#include "DbComboBox.h"

#include "Field.h"
#include "Query.h"

#include <QLineEdit>

namespace ui {

DbComboBox::DbComboBox(QWidget* parent) : GuardedComboBox(parent) {
    setReadOnly(true);
    connect(&link(), &FieldLink::refreshNeeded, this, &DbComboBox::showValue);
    connect(&link(), &FieldLink::readOnlyChanged, this, &DbComboBox::setReadOnly);
    connect(&link(), &FieldLink::changed, this, &DbComboBox::changed);
    connect(this, &QComboBox::activated, this, &DbComboBox::onActivated);
}

void DbComboBox::setChoices(const QStringList& items, const QStringList& values) {
    {
        // Listeners hear nothing of the list being emptied and refilled; the refresh afterwards
        // selects the item for the field's value.
        const QSignalBlocker block(this);
        clear();
        addItems(items);
        values_ = values;
    }
    link().refresh();
}

QString DbComboBox::valueOf(int index) const {
    if (index < 0 || index >= count()) return {};
    // With items A, B, C and values 1, 2, index 2 has no value and gives "C".
    return index < values_.size() ? values_[index] : itemText(index);
}

void DbComboBox::showValue() {
    setReadOnly(link().readOnly());
    // The line edit exists only while the combo is editable, so it is connected here;
    // UniqueConnection keeps repeated calls from connecting it twice.
    if (lineEdit())
        connect(lineEdit(), &QLineEdit::textEdited, this, &DbComboBox::onTextEdited, Qt::UniqueConnection);
    const db::Field* f = link().field();
    const QString value = f && link().query()->Active() ? f->AsString() : QString();
    int found = -1;
    if (!value.isEmpty())
        for (int i = 0; i < count(); ++i)
            if (valueOf(i) == value) {
                found = i;
                break;
            }
    if (found != currentIndex()) setCurrentIndex(found);
    if (isEditable()) {
        const QString shown = found >= 0 ? itemText(found) : value;
        if (currentText() != shown) setEditText(shown);
    }
}

void DbComboBox::onActivated(int index) {
    if (link().isFilling() || isReadOnly()) return;
    const QString v = valueOf(index);
    // An empty value is written as NULL.
    if (!link().write(v.isEmpty() ? QVariant() : QVariant(v))) link().refresh();
}

void DbComboBox::onTextEdited(const QString& text) {
    if (link().isFilling() || isReadOnly()) return;
    // Typed text equal to an item stores that item's value, not the text.
    const int index = findText(text);
    const QString v = index >= 0 ? valueOf(index) : text;
    link().write(v.isEmpty() ? QVariant() : QVariant(v));
}

} // namespace ui
