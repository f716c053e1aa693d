#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class TForm;
class QMdiArea;

// Every window class registers here under its class name and screen number, so a menu, a document or an
// earlier subsystem can open a later subsystem's window without depending on it.
class FormRegistry {
public:
    using Factory = std::function<TForm*()>;

    static void add(const QString& className, int screenNumber, Factory factory);
    template <class T> static void add(int screenNumber) {
        add(T::staticMetaObject.className(), screenNumber, [] { return static_cast<TForm*>(new T()); });
    }
    static bool has(const QString& className);
    static QString classForScreen(int screenNumber);
    static int screenOf(const QString& className);
    // Constructs a window of the class and runs its creation handler; nullptr when not registered.
    static TForm* create(const QString& className);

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
};
