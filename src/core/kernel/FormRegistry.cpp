/*
 * Maps window class names to screen numbers and factories, and tracks the windows that exist and
 * those that were opened. create looks up a factory, builds the window and ties it to its opener,
 * while formCreated, formDestroyed and markOpened keep the two window lists current. Each add or
 * restore notifies the watchers, so whatever depends on the registered classes can follow. All
 * state lives in function-local statics, built on first use, so registration works even during
 * static initialization.
 */
#include "FormRegistry.h"

#include "TFormU.h"

#include <QHash>
#include <QMdiArea>
#include <QSet>

namespace {

struct Entry {
    int screen = 0;
    FormRegistry::Factory factory;
};

QHash<QString, Entry>& entries() {
    static QHash<QString, Entry> e;
    return e;
}

QList<TForm*>& live() {
    static QList<TForm*> l;
    return l;
}

QSet<const TForm*>& opened() {
    static QSet<const TForm*> o;
    return o;
}

struct Watcher {
    QPointer<QObject> owner;
    std::function<void()> changed;
};

QList<Watcher>& watchers() {
    static QList<Watcher> w;
    return w;
}

void notifyWatchers() {
    // Drops the watchers whose owner has been destroyed, then walks a copy, because a callback may
    // register another watcher. The owner is tested again since an earlier callback may have
    // destroyed it.
    watchers().removeIf([](const Watcher& w) { return w.owner.isNull(); });
    const QList<Watcher> now = watchers();
    for (const Watcher& w : now)
        if (w.owner) w.changed();
}

QPointer<QMdiArea>& area() {
    static QPointer<QMdiArea> a;
    return a;
}

} // namespace

class FormRegistry::Saved {
public:
    QHash<QString, Entry> entries;
};

std::shared_ptr<const FormRegistry::Saved> FormRegistry::save() {
    auto saved = std::make_shared<Saved>();
    saved->entries = entries();
    return saved;
}

// Replaces the whole table, so classes added after the save disappear; a null snapshot changes
// nothing.
void FormRegistry::restore(const std::shared_ptr<const Saved>& saved) {
    if (!saved) return;
    entries() = saved->entries;
    notifyWatchers();
}

void FormRegistry::add(const QString& className, int screenNumber, Factory factory) {
    // Adding a class name again replaces its screen number and factory.
    entries().insert(className, Entry{screenNumber, std::move(factory)});
    notifyWatchers();
}

void FormRegistry::watch(QObject* owner, std::function<void()> changed) {
    watchers().append(Watcher{owner, std::move(changed)});
}

bool FormRegistry::has(const QString& className) {
    return entries().contains(className);
}

QStringList FormRegistry::classNames() {
    QStringList names = entries().keys();
    names.sort();
    return names;
}

QString FormRegistry::classForScreen(int screenNumber) {
    for (auto it = entries().cbegin(); it != entries().cend(); ++it)
        if (it->screen == screenNumber) return it.key();
    return {};
}

int FormRegistry::screenOf(const QString& className) {
    // An unregistered class yields a default Entry, hence 0.
    return entries().value(className).screen;
}

TForm* FormRegistry::create(const QString& className, TForm* abridora) {
    auto it = entries().find(className);
    if (it == entries().end()) return nullptr;
    TForm* f = it->factory();
    f->setFreeOnClose(true);
    f->Create(abridora);
    return f;
}

TForm* FormRegistry::create(const QString& className, TForm* abridora,
                            const std::function<void(TForm*)>& prepare) {
    TForm* f = create(className, abridora);
    // A refused window is returned without being prepared, so the caller must still test Refused.
    if (!f || f->Refused() || !prepare) return f;
    try {
        prepare(f);
    } catch (...) {
        delete f;
        throw;
    }
    return f;
}

QList<TForm*> FormRegistry::liveForms() {
    return live();
}

TForm* FormRegistry::findLive(const QString& className) {
    const QByteArray name = className.toLatin1();
    for (TForm* f : live())
        if (!f->Released() && f->inherits(name.constData())) return f;
    return nullptr;
}

void FormRegistry::setMdiArea(QMdiArea* a) {
    area() = a;
}

QMdiArea* FormRegistry::mdiArea() {
    return area();
}

void FormRegistry::formCreated(TForm* f) {
    live().append(f);
}

void FormRegistry::formDestroyed(TForm* f) {
    live().removeAll(f);
    // A pointer left here would make a later window created at the same address count as already
    // opened.
    opened().remove(f);
}

void FormRegistry::markOpened(TForm* f) {
    if (f) opened().insert(f);
}

bool FormRegistry::wasOpened(const TForm* f) {
    return opened().contains(f);
}
