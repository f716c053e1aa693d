#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TForm;
class QMdiArea;
class QObject;

// Every window class registers here under its class name and screen number, so a menu, a document or an
// earlier subsystem can open a later subsystem's window without depending on it.
class FormRegistry {
public:
    using Factory = std::function<TForm*()>;

    static void add(const QString& className, int screenNumber, Factory factory);
    template <class T> static void add(int screenNumber) {
        add(T::staticMetaObject.className(), screenNumber, [] { return static_cast<TForm*>(new T()); });
    }
    // A window that declares its spec (a static Spec() with its screen) registers under that screen.
    template <class T>
    requires requires { T::Spec().screen; }
    static void add() { add<T>(T::Spec().screen); }
    // The registrations as they stand, to be put back later (tests that register windows of their own).
    class Saved;
    static std::shared_ptr<const Saved> save();
    static void restore(const std::shared_ptr<const Saved>& saved);
    static bool has(const QString& className);
    // Every registered class name, sorted.
    static QStringList classNames();
    // Calls `changed` after every change of the registrations (an add, a restore) while `owner` lives.
    static void watch(QObject* owner, std::function<void()> changed);
    static QString classForScreen(int screenNumber);
    static int screenOf(const QString& className);
    // Constructs a window of the class, opened from `abridora` (nullptr: from none, the main window), and
    // runs its creation handler; nullptr when not registered.
    static TForm* create(const QString& className, TForm* abridora);
    // The same, then `prepare` (a caller's set-up of the window before it is opened). A window whose
    // set-up throws is discarded and the error goes on: no later opening finds it half set up.
    static TForm* create(const QString& className, TForm* abridora,
                         const std::function<void(TForm*)>& prepare);

    // Windows alive now (created and not yet destroyed), oldest first.
    static QList<TForm*> liveForms();
    // The first live window of the class or of a class derived from it.
    static TForm* findLive(const QString& className);

    // The main window's MDI area, where list windows are shown.
    static void setMdiArea(QMdiArea* area);
    static QMdiArea* mdiArea();

    // Called by TForm.
    static void formCreated(TForm* f);
    static void formDestroyed(TForm* f);

    // Abre_Form marks the windows it opened; a live window never opened nor shown is a leftover of a
    // set-up that did not finish.
    static void markOpened(TForm* f);
    static bool wasOpened(const TForm* f);
};
