#pragma once

#include "LoginU.h"
#include "ModalScript.h"

#include <QLineEdit>
#include <QTest>

// The login window the program's start shows, answered as the user does: the login and password typed
// and Enter pressed.
inline void logInAtStart(const QString& login, const QString& password) {
    ModalScript script;
    script.then([=](QDialog* w) {
        auto* l = qobject_cast<TFLogin*>(w);
        ASSERT_NE(l, nullptr) << w->metaObject()->className();
        l->EditLogin->selectAll();
        QTest::keyClicks(l->EditLogin, login);
        l->EditSenha->selectAll();
        QTest::keyClicks(l->EditSenha, password);
        QTest::keyClick(l->EditSenha, Qt::Key_Return);
    });
    QTest::qWait(50);
}
