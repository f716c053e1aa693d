#pragma once

#include <QEvent>

// An editor sees every event of the program through its key preview and also filters some of its
// controls itself, so a control's focus leaving reaches it twice: this lets it act on it once.
class SaidaUnica {
public:
    // True for the first sight of a focus leaving; a focus entering starts afresh.
    bool primeira(const QEvent* e) {
        if (e->type() == QEvent::FocusIn) {
            vista_ = nullptr;
            return false;
        }
        if (e->type() != QEvent::FocusOut || e == vista_) return false;
        vista_ = e;
        return true;
    }

private:
    const QEvent* vista_ = nullptr;
};
