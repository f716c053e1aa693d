#pragma once

#include "CoreFixture.h"
#include "TFormU.h"
#include "WindowInput.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

// The test database with the rights of group 1 on the staff screens, a job title and a department,
// and the ways a user types.
class StaffTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        for (int screen : {174, 175, 176, 177, 178, 204, 205, 206, 207})
            setRights(screen, "X", "X", "X", "X");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, FONE1, FONE2, FONE3, "
             "ENDERECO, "
             "CIDADE, ESTADO) VALUES (500, 'JOSE DA SILVA', 'ZE', 3, '(81) 3333-1111', '(81) 99999-0000', "
             "NULL, "
             "'RUA A, 10', 'RECIFE', 'PE')");
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        CoreTest::TearDown();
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
    template <class T> T* novo() {
        return open<T>([](T& f) { f.Inclusao = true; });
    }
    static void retype(QLineEdit* e, const QString& text) { input::retype(e, text); }
    static void ctrl(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }
    static void save(QWidget* w) { ctrl(w, Qt::Key_S); }
};
