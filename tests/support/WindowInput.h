#pragma once

#include "TFormU.h"

#include <QLineEdit>
#include <QTest>
#include <functional>

// Working a window as a user does: showing it as its opener would, and keys typed into its inputs.
namespace input {

// Creates the window (rights check), lets the opener prepare it and shows it without a modal loop.
template <class T> T* showForm(const std::function<void(T&)>& prepare = {}) {
    T* f = createForm<T>();
    if (f->Refused()) return f;
    if (prepare) prepare(*f);
    f->show();
    f->activateWindow();
    (void)QTest::qWaitForWindowActive(f);
    return f;
}

inline void ctrl(QWidget* w, Qt::Key key) {
    QTest::keyClick(w, key, Qt::ControlModifier);
}

// Types a text key by key, accented letters included.
inline void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// Replaces an input's text by typing, as a user selecting it all and typing over it.
inline void retype(QLineEdit* e, const QString& text) {
    e->selectAll();
    type(e, text);
}

} // namespace input
