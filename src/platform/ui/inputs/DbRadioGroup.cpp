/*
 * Shows a field as a set of radio buttons, where button i stands for values_[i]. The field decides
 * which button is checked: a click is first written to it, then showValue sets every button from
 * what the field holds.
 */
#include "DbRadioGroup.h"

#include "Field.h"
#include "Query.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

DbRadioGroup::DbRadioGroup(const QString& title, const QStringList& items, const QStringList& values,
                           int columns, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)), values_(values) {
    auto* layout = new QGridLayout(this);
    // Rounded up and filled column by column: 5 items in 2 columns give 3 per column, so item 4
    // lands in row 1, column 1.
    const int perColumn = columns > 0 ? int((items.size() + columns - 1) / columns) : int(items.size());
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        buttons_.append(b);
        group_->addButton(b, i);
        layout->addWidget(b, perColumn > 0 ? i % perColumn : i, perColumn > 0 ? i / perColumn : 0);
    }
    // An exclusive group would not let the last checked button be cleared, which showValue needs
    // when the field matches no value.
    group_->setExclusive(false);
    connect(&link(), &FieldLink::refreshNeeded, this, &DbRadioGroup::showValue);
    connect(&link(), &FieldLink::changed, this, &DbRadioGroup::changed);
    connect(group_, &QButtonGroup::idClicked, this, &DbRadioGroup::onClicked);
}

void DbRadioGroup::setItemText(int index, const QString& text) {
    buttons_.at(index)->setText(text);
}

int DbRadioGroup::itemIndex() const {
    for (int i = 0; i < buttons_.size(); ++i)
        if (buttons_.at(i)->isChecked()) return i;
    return -1;
}

QWidget* DbRadioGroup::focusTarget() {
    const int i = itemIndex();
    if (buttons_.isEmpty()) return this;
    return buttons_.at(i < 0 ? 0 : i);
}

void DbRadioGroup::showValue() {
    const db::Field* f = link().field();
    const bool shown = f && link().query()->Active();
    // Trimmed so that a padded field value still matches its entry.
    const int index = shown ? int(values_.indexOf(f->AsString().trimmed())) : -1;
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_.at(i)->setChecked(i == index);
}

void DbRadioGroup::onClicked(int index) {
    if (link().isFilling() || link().readOnly() || index < 0 || index >= values_.size()) {
        // The click has already changed the button, so the checks are restored from the field.
        showValue();
        return;
    }
    if (!link().write(values_.at(index))) link().refresh();
    showValue();
}

} // namespace ui
