#include "Application.h"

#include "DbError.h"
#include "Transaction.h"

#include <QEvent>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

db::WriteGuard* Application::windowOf(const QObject* o) {
    for (; o; o = o->parent())
        if (auto* g = dynamic_cast<db::WriteGuard*>(const_cast<QObject*>(o))) return g;
    return nullptr;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ChildPolished:
    case QEvent::DeferredDelete:
    case QEvent::Destroy:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::UpdateRequest:
    case QEvent::LayoutRequest: {
        // frequent, or met while objects are taken apart: no window is looked for, none acts
        db::ActingGuard none(nullptr);
        return QApplication::notify(receiver, event);
    }
    default:
        break;
    }
    db::ActingGuard acting(windowOf(receiver));
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::EAbort&) {
        // a write the window's rights refused, already told, in a handler that runs no guarded action: the
        // event ends there, as the guarded ones do
        return false;
    }
}
