/*
 * Stops popup, keys and wheel before QComboBox acts on them while read-only; program calls such as
 * setCurrentIndex() still work.
 */
#include "GuardedComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace ui {

GuardedComboBox::GuardedComboBox(QWidget* parent) : QComboBox(parent) {}

void GuardedComboBox::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    // Only an editable box has a line edit, which takes typed text itself.
    if (lineEdit()) lineEdit()->setReadOnly(readOnly);
}

void GuardedComboBox::showPopup() {
    if (!readOnly_) QComboBox::showPopup();
}

void GuardedComboBox::keyPressEvent(QKeyEvent* event) {
    if (readOnly_) {
        // Tab, Esc and Enter still reach the window.
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void GuardedComboBox::wheelEvent(QWheelEvent* event) {
    if (readOnly_) {
        // Ignored, the event goes on to the parent, which may scroll.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace ui
