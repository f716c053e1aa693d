#pragma once

#include "GeraParcelas.h"
#include "Money.h"

#include <QString>

namespace db {
class Transaction;
}

// A document's hand-off to its new movement. Every question comes first, while nothing is written: the
// header's checks and the one item (account and value). Then one short transaction writes the header (the
// editor's post), the item, the condition's installments and the document's link and paid state, and is
// committed once; nothing waits for the user while it holds the document's row.
namespace entrega_movimento {

// The item settled before the first write.
struct Item {
    int conta = 0;
    db::Money valor;
};

// The document handed on: its origin code, its key (0: none) and the column the item's value was read from
// on the opener's screen (empty: the value stands as given).
struct Documento {
    int origem = 0;
    int chave = 0;
    QString colunaTotal;
};

// The rest of the hand-off on `t`, which has just inserted the header `codMovimento`: the item, the
// installments of condition `condicao` (none for 0), then the link of the document with its paid state.
// An item whose value is the total the opener showed (`mostrado`) takes the document's total as stored
// now, its row locked until the commit, so a change made meanwhile on another workstation is handed on,
// never the screen's; `item` holds the value written. A refused generation is returned with its message
// (nothing of it is to be kept: the caller rolls back before telling it); a database refusal is thrown.
// Nothing here commits or shows anything.
ResultadoParcelas Grava(db::Transaction& t, int codMovimento, Item& item, db::Money mostrado, int condicao,
                        const Documento& documento);

// Told after the hand-off when the document's total changed on another workstation since it was shown.
QString totalAlterado(db::Money mostrado, db::Money gravado);

} // namespace entrega_movimento
