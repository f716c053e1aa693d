/*
 * Installs an event filter on the lookup's box that turns Backspace into a full clear; the lookup
 * is the filter's parent, so both end together.
 */
#include "LimpaLookupComBackspace.h"

#include "EventHook.h"
#include "LookupFieldU.h"
#include "TFormU.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

void limpaLookupComBackspace(TLookupField* lookup) {
    lookup->edLookup->installEventFilter(new EventHook(lookup, [lookup](QObject*, QEvent* event) {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Backspace)
            return false;
        TForm::runGuarded([lookup] { lookup->Limpar(); });
        // Swallows the key, so the box does not handle it too.
        return true;
    }));
}
