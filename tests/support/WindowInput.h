#pragma once

#include "TFormU.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Working a window as a user does: showing it as its opener would, and keys typed into its inputs.
namespace input {

// Creates the window (rights check), lets the opener prepare it and shows it without a modal loop.
template <class T> T* showForm(const std::function<void(T&)>& prepare = {}) {
    T* f = createForm<T>(nullptr);
    if (f->Refused()) return f;
    if (prepare) prepare(*f);
    f->show();
    f->activateWindow();
    (void)QTest::qWaitForWindowActive(f);
    return f;
}

// The modal window a script receives, made the active window for the keys, as its class. A window of
// another class fails the test, naming both, and gives nullptr.
template <class T> T* activeAs(QWidget* w) {
    auto* f = qobject_cast<T*>(w);
    if (!f) {
        ADD_FAILURE() << "expected window " << T::staticMetaObject.className() << ", shown "
                      << (w ? w->metaObject()->className() : "none");
        return nullptr;
    }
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

// Replaces an input's text by typing, as a user putting the cursor there, selecting it all and typing
// over it; an empty text deletes what was there.
inline void retype(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        type(e, text);
}

} // namespace input
