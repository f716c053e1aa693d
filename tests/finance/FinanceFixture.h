#pragma once

#include "FormRegistry.h"
#include "GeralU.h"
#include "ModalScript.h"
#include "RegistraFinanceiroU.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QTest>

// The financial windows on a private database copy, registered as the program registers them, with
// every right on their screens.
class FinanceTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        Registra_Financeiro();
        for (int screen : {35, 36, 38, 39, 42, 43, 44, 45, 46, 47, 59, 186, 276, 277})
            setRights(screen, "X", "X", "X", "X");
    }
    static void ctrl(QWidget* w, Qt::Key k) { QTest::keyClick(w, k, Qt::ControlModifier); }
    // Opens a list in the main window.
    template <class T> T* openList() {
        if (!mainWindow) showMainWindow();
        auto* f = createForm<T>(nullptr);
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }
    // The modal window the next action shows, as its class, made active for the keys.
    template <class T> static T* active(QDialog* w) {
        auto* f = qobject_cast<T*>(w);
        if (f) QApplication::setActiveWindow(f);
        return f;
    }
    int count(const QString& table, const QString& where) {
        return scalar(QString("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
};
