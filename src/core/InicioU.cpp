/*
 * Starts the application and hands its two long-lived objects, the data module and the main
 * window, to the caller in one movable StartedSystem. Startup runs in a fixed order: splash,
 * configuration path, data module, configuration, date-format check, main window. When either
 * check stops it, the result comes back with the module set and the main window empty.
 */
#include "InicioU.h"

#include "Clock.h"
#include "ConfiguracaoU.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "SplashU.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>

namespace {

MainWindowFactory& mainWindowFactory() {
    static MainWindowFactory factory;
    return factory;
}

std::unique_ptr<QWidget> plainMainWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName("FPrincipal");
    window->setWindowTitle(Nome_Sistema);
    auto* area = new QMdiArea(window.get());
    window->setCentralWidget(area);
    FormRegistry::setMdiArea(area);
    window->resize(1024, 700);
    return window;
}

} // namespace

StartedSystem::StartedSystem() = default;
StartedSystem::StartedSystem(StartedSystem&&) noexcept = default;
StartedSystem& StartedSystem::operator=(StartedSystem&&) noexcept = default;
StartedSystem::~StartedSystem() {
    // The main window goes before the data module it uses.
    mainWindow.reset();
    modulo.reset();
}

// Has to run before Inicia_Sistema reaches its window step; an empty factory selects
// plainMainWindow.
void setMainWindowFactory(MainWindowFactory factory) {
    mainWindowFactory() = std::move(factory);
}

StartedSystem Inicia_Sistema() {
    StartedSystem started;

    // The splash carries the application's title on the task bar until the main window shows.
    auto splash = std::make_unique<TFSplash>();
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    Arquivo_Config = Arquivo_Config_Padrao();
    started.modulo = std::make_unique<TModulo>();
    // The global only borrows the module. Moving StartedSystem keeps the pointer valid, since the
    // move transfers ownership and the object stays in place.
    Modulo = started.modulo.get();

    if (!Le_Configuracao(Arquivo_Config)) return started;
    if (Verifica_Formato_Data(Clock::today()) == 1) return started;

    started.mainWindow = mainWindowFactory() ? mainWindowFactory()() : plainMainWindow();
    splash.reset();
    if (started.mainWindow) started.mainWindow->show();
    return started;
}
