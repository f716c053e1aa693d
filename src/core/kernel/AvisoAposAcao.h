#pragma once

// What the database keeps to tell after an action (the slips it cancelled or left open at the bank, the
// commissions a payment handed on keeps under a document cancelled or changed) is told
// by the window base when the action ends: at the end of the outermost guarded action (TForm::runGuarded),
// counted afresh inside each modal window's own loop (TForm::ShowModal), once the main database committed
// since the last telling. No writing path tells it itself, so none can forget it.
namespace db {
class Database;
}

namespace aviso_pos_acao {

// Held by each guarded action; the outermost one tells at its end.
class AcaoGuardada {
public:
    AcaoGuardada();
    ~AcaoGuardada();
    AcaoGuardada(const AcaoGuardada&) = delete;
    AcaoGuardada& operator=(const AcaoGuardada&) = delete;
};

// Held while a modal window runs its own loop: the actions there are outermost in it.
class LacoModal {
public:
    LacoModal();
    ~LacoModal();
    LacoModal(const LacoModal&) = delete;
    LacoModal& operator=(const LacoModal&) = delete;

private:
    int profundidade_;
};

// Tells now what the committed actions left to tell, when the main database committed since the last time.
void Avisa();

// A later subsystem's notice, told after the kernel's own in the order registered; registering one again
// changes nothing.
void Registra(void (*avisa)(db::Database&));

} // namespace aviso_pos_acao
