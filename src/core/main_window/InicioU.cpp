/*
 * Starts the program and takes it down again. Executa_Sistema sets up the termination handler and
 * the locale, Inicia_Sistema builds the data module and then the main window, and the event loop
 * runs only if a window came out. A start that ends early returns a StartedSystem without a
 * window, which tests false. The window factory, the translator and the previous locale live in
 * function-local statics.
 */
#include "InicioU.h"

#include "Clock.h"
#include "ConfiguracaoU.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "PrincipalImages.h"
#include "SplashU.h"
#include "TerminationSignal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTranslator>

#include <optional>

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

// Null means that no translator is installed; Instala_Idioma relies on this to do nothing when
// called twice.
QTranslator*& tradutor() {
    static QTranslator* t = nullptr;
    return t;
}

std::optional<QLocale>& localeAnterior() {
    static std::optional<QLocale> l;
    return l;
}

} // namespace

void Instala_Idioma() {
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // Taken before setDefault, and only once: a second call would otherwise store pt-BR as the
    // locale to go back to.
    if (!localeAnterior()) localeAnterior() = QLocale();
    QLocale::setDefault(brasil);
    if (tradutor()) return;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load(brasil, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t);
        tradutor() = t;
    } else {
        // Nothing is recorded after a failed load, so Qt's texts stay untranslated and a later
        // call tries again.
        delete t;
    }
}

void Remove_Idioma() {
    if (localeAnterior()) QLocale::setDefault(*localeAnterior());
    localeAnterior().reset();
    if (!tradutor()) return;
    QCoreApplication::removeTranslator(tradutor());
    delete tradutor();
    tradutor() = nullptr;
}

// Defined here, where TModulo is a complete type; the header only declares it, and unique_ptr
// needs the whole type to delete it.
StartedSystem::StartedSystem() = default;
StartedSystem::StartedSystem(StartedSystem&&) noexcept = default;
StartedSystem& StartedSystem::operator=(StartedSystem&&) noexcept = default;
StartedSystem::~StartedSystem() {
    // The main window goes before the data module it uses.
    mainWindow.reset();
    modulo.reset();
}

void setMainWindowFactory(MainWindowFactory factory) {
    mainWindowFactory() = std::move(factory);
}

StartedSystem Inicia_Sistema() {
    StartedSystem started;

    QApplication::setWindowIcon(Icone_Programa());
    // The splash carries the application's title on the task bar until the main window shows.
    auto splash = std::make_unique<TFSplash>();
    splash->show();
    // No event loop runs yet, so the splash is painted and the pending events are handled by hand.
    splash->repaint();
    QCoreApplication::processEvents();

    Arquivo_Config = Arquivo_Config_Padrao();
    started.modulo = std::make_unique<TModulo>();
    // The global only borrows the module. It stays valid when started is moved to the caller,
    // because the object itself does not move.
    Modulo = started.modulo.get();

    // A termination signal during a start-up message ends the start there.
    if (!Le_Configuracao(Arquivo_Config) || os::TerminationSignal::requested()) return started;
    if (Verifica_Formato_Data(os::Clock::today()) == 1 || os::TerminationSignal::requested()) return started;

    started.mainWindow = mainWindowFactory() ? mainWindowFactory()() : plainMainWindow();
    splash.reset();
    if (os::TerminationSignal::requested()) {
        // Without a window the result tests false, and Executa_Sistema returns without entering
        // the event loop.
        started.mainWindow.reset();
        return started;
    }
    if (started.mainWindow) started.mainWindow->show();
    return started;
}

void Fecha_Janelas_Modais() {
    for (int i = 0; i < 64; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        // A window that is no QDialog, or a dialog that stayed open after reject(), is hidden so
        // that the next turn finds the one below. The limit of 64 ends the loop if new ones keep
        // coming.
        if (QApplication::activeModalWidget() == modal) modal->hide();
    }
}

int Executa_Sistema() {
    os::TerminationSignal termination;
    // Null during the start-up and again once the window is destroyed; the handler then has only
    // modal windows to close.
    QPointer<QWidget> janela;
    QObject::connect(&termination, &os::TerminationSignal::received, &termination, [&janela] {
        // Every event loop ends, so no message or window left open can hold the program.
        QCoreApplication::exit(0);
        if (!janela) {
            Fecha_Janelas_Modais();
            return;
        }
        // The main window leaves its modal windows and closes as its own close does.
        if (!QMetaObject::invokeMethod(janela.data(), "Encerra_Externo")) {
            // invokeMethod returns false for a window without that method, such as the plain
            // QMainWindow.
            Fecha_Janelas_Modais();
            janela->close();
        }
    });
    Instala_Idioma();
    // Declared after termination and janela, so it is destroyed before them and the handler's
    // reference to janela stays valid meanwhile.
    StartedSystem sistema = Inicia_Sistema();
    if (!sistema) return 0;
    janela = sistema.mainWindow.get();
    return QApplication::exec();
}
