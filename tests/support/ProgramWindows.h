#pragma once

#include "FormRegistry.h"
#include "InicioU.h"
#include "ModuloU.h"
#include "Prompter.h"
#include "RegionalDateFormat.h"
#include "Registro.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

// The windows the program registers, for tests that take each one as a case. An empty list still runs
// one case, named "Nenhuma", which says so.
inline QStringList registeredWindowCases() {
    const auto saved = FormRegistry::save();
    Registra_Programa();
    QStringList names = FormRegistry::classNames();
    FormRegistry::restore(saved);
    return names.isEmpty() ? QStringList{QString()} : names;
}

inline std::string windowCaseName(const ::testing::TestParamInfo<QString>& info) {
    return info.param.isEmpty() ? std::string("Nenhuma") : info.param.toStdString();
}

// The program as after the login, for as long as it lives: every window registered, the data module's
// shared transaction and the lookups' one running, the program's language and a Brazilian short date,
// the main window shown with its work area between panels `left` and `right` wide; the questions go to
// `prompter`.
class ProgramSession {
public:
    explicit ProgramSession(ui::Prompter* prompter, int left = 0, int right = 0)
        : previous_(ui::Prompter::install(prompter)) {
        Registra_Programa();
        Modulo->Renova_Transacao(Modulo->Transaction);
        Modulo->Renova_Transacao(Modulo->ibtDescricaoCampo);
        Instala_Idioma();
        os::RegionalDateFormat::setOverride("dd/MM/yyyy");
        mainWindow.setObjectName("FPrincipal");
        auto* central = new QWidget(&mainWindow);
        auto* row = new QHBoxLayout(central);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto panel = [&](int width) {
            if (width <= 0) return;
            auto* p = new QFrame(central);
            p->setFixedWidth(width);
            row->addWidget(p);
        };
        panel(left);
        area = new QMdiArea(central);
        row->addWidget(area, 1);
        panel(right);
        mainWindow.setCentralWidget(central);
        mainWindow.resize(1024, 740);
        FormRegistry::setMdiArea(area);
        mainWindow.show();
    }
    ~ProgramSession() {
        os::RegionalDateFormat::reset();
        Remove_Idioma();
        FormRegistry::setMdiArea(nullptr);
        ui::Prompter::install(previous_);
    }
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    QMainWindow mainWindow;
    QMdiArea* area = nullptr;

private:
    ui::Prompter* previous_;
};
