#pragma once

#include "CadProdutosU.h"
#include "CoreFixture.h"
#include "DbEdit.h"
#include "TFormU.h"
#include "WindowInput.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

#include <functional>
#include <memory>

// The test database with the rights of group 1 on the registries' screens, and the ways a user types.
class RegistriesTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        saved = FormRegistry::save();
        for (int screen : {12, 13, 14, 16, 18, 126, 200})
            setRights(screen, "X", "X", "X", "X");
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        FormRegistry::setMdiArea(nullptr);
        mainWindow.reset();
        FormRegistry::restore(saved);
        CoreTest::TearDown();
    }
    // A main window whose MDI area takes the lists.
    void showMainWindow() {
        mainWindow = std::make_unique<QMainWindow>();
        auto* area = new QMdiArea;
        mainWindow->setCentralWidget(area);
        mainWindow->resize(1024, 700);
        FormRegistry::setMdiArea(area);
        mainWindow->show();
        (void)QTest::qWaitForWindowExposed(mainWindow.get());
    }
    // Creates the window (rights check), lets the opener prepare it and shows it without a modal loop.
    template <class T> T* open(const std::function<void(T&)>& prepare) {
        auto* f = createForm<T>(nullptr);
        if (f->Refused()) return f;
        prepare(*f);
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    static void type(QWidget* w, const QString& text) { input::type(w, text); }
    static void retype(QLineEdit* e, const QString& text) { input::retype(e, text); }
    static void ctrl(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }

    std::shared_ptr<const FormRegistry::Saved> saved;
    std::unique_ptr<QMainWindow> mainWindow;
};
