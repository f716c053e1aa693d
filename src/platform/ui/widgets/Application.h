#pragma once

#include <QApplication>

namespace db {
class WriteGuard;
}

// The program's application object: each event runs with the window it is for acting (db::ActingGuard), so
// every write a window's click, key, timer or queued call causes answers to that window's rights, whichever
// transaction it is made on. An event for no window keeps the window already acting (a menu or message of
// the window's action), or none at the top (the main window, the start).
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // The window an object belongs to, as a guard: the nearest of itself and its parents that is one.
    static db::WriteGuard* windowOf(const QObject* o);
};
