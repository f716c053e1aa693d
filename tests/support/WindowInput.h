#pragma once

#include "TFormU.h"

#include <QLineEdit>
#include <QTest>
#include <functional>

// Types a text key by key, accented letters included.
inline void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// Creates the window (rights check), lets the opener prepare it and shows it without a modal loop.
template <class T> T* openShown(const std::function<void(T&)>& prepare = {}) {
    T* f = createForm<T>();
    if (f->Refused()) return f;
    if (prepare) prepare(*f);
    f->show();
    f->activateWindow();
    (void)QTest::qWaitForWindowActive(f);
    return f;
}
