/*
 * Builds a titled row of radio buttons whose ids in the group are their positions in the item
 * list, so an index leads straight to its button.
 */
#include "RadioChoice.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

RadioChoice::RadioChoice(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
    auto* row = new QHBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        group_->addButton(b, i);
        row->addWidget(b);
    }
    row->addStretch();
    connect(group_, &QButtonGroup::idClicked, this, &RadioChoice::clicked);
}

int RadioChoice::index() const {
    return group_->checkedId();
}

void RadioChoice::setIndex(int index) {
    if (index >= 0 && group_->button(index)) {
        group_->button(index)->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while they are all cleared.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons())
        b->setChecked(false);
    group_->setExclusive(true);
}

QRadioButton* RadioChoice::button(int index) const {
    return static_cast<QRadioButton*>(group_->button(index));
}
