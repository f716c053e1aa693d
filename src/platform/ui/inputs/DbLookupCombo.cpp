/*
 * Fills a combo from a list query and ties the chosen row's key to the bound field. Each item
 * carries its key as item data: showValue searches those keys for the field's value, and
 * onActivated writes the key of the item the user chose. Reloading the list ends in a link
 * refresh, which selects the matching item again.
 */
#include "DbLookupCombo.h"

#include "Field.h"
#include "Query.h"

namespace ui {

namespace {

// If either key is a number and both convert, they compare as numbers, so an Int 5 matches a
// LongLong 5 or the text "5". Otherwise they compare as trimmed text, so padding does not matter:
// "SP  " matches "SP". A NULL key matches nothing.
bool sameKey(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid()) return false;
    auto numeric = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double;
    };
    if (numeric(a) || numeric(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB) return x == y;
    }
    return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

DbLookupCombo::DbLookupCombo(QWidget* parent) : GuardedComboBox(parent) {
    setReadOnly(true);
    connect(&link(), &FieldLink::refreshNeeded, this, &DbLookupCombo::showValue);
    connect(&link(), &FieldLink::readOnlyChanged, this, &DbLookupCombo::setReadOnly);
    connect(&link(), &FieldLink::changed, this, &DbLookupCombo::changed);
    connect(this, &QComboBox::activated, this, &DbLookupCombo::onActivated);
}

void DbLookupCombo::setListSource(db::Query* list, const QString& keyField, const QString& displayField) {
    // Without this, the previous list would go on triggering reloads.
    disconnect(listConnection_);
    list_ = list;
    keyField_ = keyField;
    displayField_ = displayField;
    if (list) listConnection_ = connect(list, &db::Query::rowsReset, this, &DbLookupCombo::reloadList);
    reloadList();
}

void DbLookupCombo::reloadList() {
    {
        // Clearing and adding items moves the current index, which must not be signalled as a
        // change of selection. The block ends before the refresh below.
        const QSignalBlocker block(this);
        clear();
        const int key = findFieldIndex(list_, keyField_);
        const int display = findFieldIndex(list_, displayField_);
        if (list_ && list_->Active() && key >= 0 && display >= 0) {
            db::Field& shown = list_->Fields(display);
            for (int row = 0; row < list_->RecordCount(); ++row) {
                // Read by row number, so the list query's current row stays where it is.
                const QVariant v = list_->valueAt(row, display);
                const QString text =
                    shown.DisplayFormat.isEmpty()
                        ? db::convert::toString(v, shown.DataType(), shown.Scale())
                        : db::formatValue(v, shown.DisplayFormat, shown.DataType(), shown.Scale());
                addItem(text, list_->valueAt(row, key));
            }
        }
    }
    link().refresh();
}

QVariant DbLookupCombo::currentKey() const {
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void DbLookupCombo::showValue() {
    const QVariant value = link().value();
    int found = -1;
    for (int i = 0; i < count() && value.isValid(); ++i)
        if (sameKey(itemData(i), value)) {
            found = i;
            break;
        }
    // A NULL value or one missing from the list gives -1, which shows no item.
    if (found != currentIndex()) setCurrentIndex(found);
}

void DbLookupCombo::onActivated(int index) {
    if (link().isFilling() || isReadOnly()) return;
    // When the write is refused, the refresh returns the combo to the field's value.
    if (!link().write(index >= 0 ? itemData(index) : QVariant())) link().refresh();
}

} // namespace ui
