/*
 * Inputs bound to a field through link(): a radio group, an edit that checks its value on leaving,
 * and a phone edit that switches masks. The group's buttons follow the field, not the click. Both
 * edits keep the field's value on entry in entered_ and compare it on leaving, after the base
 * class has handled the event; losing the focus to a popup or another window ends that handling
 * early.
 */
#include "ContatoInputsU.h"

#include "FoneU.h"
#include "GeralU.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QRadioButton>

// ---- DbRadioGroup ----

DbRadioGroup::DbRadioGroup(const QString& caption, const QStringList& items, const QStringList& values,
                           QWidget* parent)
    : QGroupBox(caption, parent), values(values), group(new QButtonGroup(this)) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        b->setObjectName("rb" + QString::number(i));
        // The id is the item's index, which also picks its entry in values.
        group->addButton(b, i);
        l->addWidget(b);
    }
    // An exclusive group would not let its checked button be turned off, which a value without an
    // item needs; showValue() keeps at most one on instead.
    group->setExclusive(false);
    connect(&link(), &ui::FieldLink::refreshNeeded, this, &DbRadioGroup::showValue);
    connect(&link(), &ui::FieldLink::readOnlyChanged, this, [this](bool ro) {
        for (QAbstractButton* b : group->buttons())
            b->setEnabled(!ro);
        showValue();
    });
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        if (link().isFilling()) return;
        if (!link().write(this->values.value(id))) showValue();
        // The click only toggled its own button, and the link does not refresh for a plain write.
        // This turns the old item off, and turns a checked item that was clicked on again.
        showValue();
        emit changed();
    });
}

int DbRadioGroup::itemIndex() const {
    return int(values.indexOf(link().value().toString()));
}

QWidget* DbRadioGroup::focusTarget() {
    // With nothing checked, -1 becomes 0 and the first button is used; a group without items gives
    // the box itself.
    QAbstractButton* b = group->button(std::max(0, itemIndex()));
    return b ? static_cast<QWidget*>(b) : this;
}

void DbRadioGroup::showValue() {
    const int current = itemIndex();
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == current);
}

// ---- DbCheckedEdit ----

DbCheckedEdit::DbCheckedEdit(std::function<bool(const QString&)> check, QString message, QWidget* parent)
    : ui::DbMaskEdit(parent), check_(std::move(check)), message_(std::move(message)) {}

void DbCheckedEdit::focusInEvent(QFocusEvent* event) {
    entered_ = link().value();
    ui::DbMaskEdit::focusInEvent(event);
}

void DbCheckedEdit::focusOutEvent(QFocusEvent* event) {
    ui::DbMaskEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    const QVariant now = link().value();
    // Only a changed, non-empty value is checked, so a stored value that would fail does not hold
    // the user here.
    if (!link().editing() || now == entered_ || now.toString().isEmpty() || check_(now.toString())) {
        entered_ = now;
        return;
    }
    Mensagem(message_, MessageKind::Alerta);
    // The old value goes back before setFocus(), since focusInEvent() takes entered_ from the
    // field again.
    if (db::Field* f = field(); f && link().editing()) f->setValue(entered_);
    showField();
    setFocus();
}

// ---- DbFoneEdit ----

DbFoneEdit::DbFoneEdit(QWidget* parent) : ui::DbMaskEdit(parent) {
    setEditMask(Mascara_Celular);
    connect(&link(), &ui::FieldLink::refreshNeeded, this, [this] {
        // The mask is left alone while the user is in the input.
        if (!hasFocus()) fitMask();
    });
}

QString DbFoneEdit::textForDisplay() const {
    return Digitos_Fone(ui::DbMaskEdit::textForDisplay());
}

QString DbFoneEdit::textForEditing() const {
    return Digitos_Fone(ui::DbMaskEdit::textForEditing());
}

void DbFoneEdit::fitMask() {
    // Ten characters from Digitos_Fone() select Mascara_Fixo; any other length, an empty value
    // included, selects Mascara_Celular.
    const bool landline = Digitos_Fone(link().value().toString()).size() == 10;
    setEditMask(landline ? Mascara_Fixo : Mascara_Celular);
}

void DbFoneEdit::focusInEvent(QFocusEvent* event) {
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        entered_ = link().value();
        setEditMask(Mascara_Celular);
    }
    ui::DbMaskEdit::focusInEvent(event);
}

void DbFoneEdit::focusOutEvent(QFocusEvent* event) {
    // Read first: the focus is already gone, so a refresh during the base class's handling would
    // run fitMask() and could change the mask.
    const bool mobile = editMask() == Mascara_Celular;
    ui::DbMaskEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    const QVariant now = link().value();
    // A value left as it was is not converted, so merely passing through the input does not alter
    // the field.
    if (mobile && now != entered_ && link().editing()) {
        if (const auto fixo = Fone_Fixo(now.toString())) {
            setEditMask(Mascara_Fixo);
            if (db::Field* f = field()) f->setValue(*fixo);
        }
    }
    fitMask();
    showField();
}
