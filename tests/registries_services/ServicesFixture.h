#pragma once

#include "DbGrid.h"
#include "GeralU.h"
#include "LtModeloU.h"
#include "ModalScript.h"
#include "RegistraCadastrosU.h"
#include "RegistriesFixture.h"
#include "WindowInput.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

// The catalogue's windows registered as the program registers them, with the rights of group 1 and a
// main window for the lists.
class ServicesTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        Registra_Cadastros();
        for (int screen : {1, 23, 24, 172, 184, 190, 191, 192, 193, 170, 171, 222, 223, 224, 225})
            setRights(screen, "X", "X", "X", "X");
        Registro_Alterado = 0;
        showMainWindow();
    }

    // Opens a list as the main menu does.
    template <class T> T* openList() {
        auto* f = createForm<T>(nullptr);
        EXPECT_FALSE(f->Refused());
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }
    // A column of the rows on the list's page, as text.
    static QStringList column(TFLtModelo* f, const QString& field) {
        QStringList out;
        if (!f->qryPrincipal.Active()) return out;
        const int i = f->qryPrincipal.FieldByName(field).Index();
        for (int r = 0; r < f->qryPrincipal.RecordCount(); ++r)
            out << f->qryPrincipal.valueAt(r, i).toString();
        return out;
    }
    // Replaces an input's text as a user does.
    static void retype(QLineEdit* e, const QString& text) { input::retype(e, text); }
};
