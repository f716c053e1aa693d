#pragma once

#include "TFormU.h"

#include <QList>
#include <initializer_list>

// One user action of a window that writes (a save, a button, a key, a menu entry): it names what it writes,
// each kind on the rows of each screen (Direito; tela 0 is the window's own), and asks all of it at once,
// before its first question or write. While its handler runs, a transaction that names no guard of its own
// answers to its window, and a write it declared goes through whatever transaction it is made on; a write
// it did not declare is asked by its own kind, and told to the handler the tests install
// (db::setUndeclaredWriteHandler). An event of a loop it opens (a modal window, a timer) sees none of it.
//
//     const UserAction acao(this, {{0, db::WriteKind::Delete}, {Tela_Movimento, db::WriteKind::Delete}});
//     if (!acao) return;
class UserAction : public db::ActionScope {
public:
    UserAction(TForm* window, std::initializer_list<Direito> rights);
    UserAction(TForm* window, const QList<Direito>& rights);
    // False when the group lacks one of the rights: the first missing was told, nothing is declared.
    explicit operator bool() const { return granted_; }
    bool declares(int screen, db::WriteKind kind) const override;

private:
    QList<Direito> rights_;
    bool granted_ = false;
};
