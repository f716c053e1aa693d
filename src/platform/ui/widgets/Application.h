#pragma once

#include <QApplication>

namespace db {
class WriteGuard;
}

// The program's application object: each event runs as an event of its own (db::ActingGuard), with the window
// it is for acting, or none for an event of no window (a timer, the main window's menus, a message box): an
// event of a loop another event opened never acts as the window that opened it, nor sees its action.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // The window an object belongs to, as a guard: the nearest of itself and its parents that is one.
    static db::WriteGuard* windowOf(const QObject* o);
};
