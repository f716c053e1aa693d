#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class TModulo;

// What the start-up leaves running: the data module and the main window.
struct StartedSystem {
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<QWidget> mainWindow; // null when the start-up ended the program
    explicit operator bool() const { return mainWindow != nullptr; }

    StartedSystem();
    StartedSystem(StartedSystem&&) noexcept;
    StartedSystem& operator=(StartedSystem&&) noexcept;
    ~StartedSystem();
};

// Creates the program's main window; an empty result ends the program. Without one, a plain window
// with the area for list windows is opened.
using MainWindowFactory = std::function<std::unique_ptr<QWidget>()>;
void setMainWindowFactory(MainWindowFactory factory);

// The start-up: splash, Config.ini, data module and connections, date format check, main window
// (shown). The caller runs the event loop when the result holds a main window.
StartedSystem Inicia_Sistema();

// Qt's own texts (context menus, standard dialogs) in Portuguese and the program's locale pt-BR,
// whatever the system's. Idempotent; Remove_Idioma undoes it.
void Instala_Idioma();
void Remove_Idioma();

// Leaves every modal window open (message, login, dialog) as Esc would.
void Fecha_Janelas_Modais();

// The program: the start-up, then the event loop until the main window closes. SIGTERM or SIGINT ends it
// at any point: during a start-up message or the login window nothing more starts; once the main window
// runs it closes as its own close does.
int Executa_Sistema();
