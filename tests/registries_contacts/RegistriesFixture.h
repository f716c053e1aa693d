#pragma once

#include "CadModeloU.h"
#include "CoreFixture.h"
#include "FormRegistry.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QTest>
#include <functional>
#include <memory>

// The registries' windows on a private database copy: the registrations a test makes are put back and
// the windows it left are deleted after it.
class RegistriesTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        saved = FormRegistry::save();
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        FormRegistry::setMdiArea(nullptr);
        mainWindow.reset();
        FormRegistry::restore(saved);
        CoreTest::TearDown();
    }
    // Shows an editor without a modal loop, as an opener that navigates its own record prepared it.
    template <class T>
    T* openEditor(bool inclusao, int codigo = 0, const std::function<void(T&)>& prepare = {}) {
        auto* f = createForm<T>(nullptr);
        EXPECT_FALSE(f->Refused());
        f->Inclusao = inclusao;
        f->Cod_Registro = codigo;
        f->Qry_Navegacao = &f->qryTabela;
        if (prepare) prepare(*f);
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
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

    std::shared_ptr<const FormRegistry::Saved> saved;
    std::unique_ptr<QMainWindow> mainWindow;
};
