/*
 * Asks for the rights of a user action one by one during construction and stops at the first
 * refusal; granted_ is set only after all pass, and until then declares() answers false.
 */
#include "UserAction.h"

UserAction::UserAction(TForm* window, std::initializer_list<Direito> rights)
    : UserAction(window, QList<Direito>(rights)) {}

UserAction::UserAction(TForm* window, const QList<Direito>& rights) : db::ActionScope(window) {
    for (Direito d : rights) {
        // Screen 0 is replaced before it is stored, so declares() matches the window's real screen
        // number.
        if (d.tela == 0 && window) d.tela = window->Tela_Direitos();
        if (window && !window->Pede_Direito(d)) return;
        if (!rights_.contains(d)) rights_ << d;
    }
    granted_ = true;
}

bool UserAction::declares(int screen, db::WriteKind kind) const {
    return granted_ && rights_.contains(Direito{screen, kind});
}
