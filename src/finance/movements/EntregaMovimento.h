#pragma once

#include "GeraParcelas.h"
#include "Money.h"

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

// The rest of the hand-off on `t`, which has just inserted the header `codMovimento`: the item, the
// installments of condition `condicao` (none for 0), then the link of document `chOrigem` with its paid
// state, last, so its row is held only until the commit. A refused generation is returned with its
// message (nothing of it is to be kept: the caller rolls back before telling it); a database refusal is
// thrown. Nothing here commits or shows anything.
ResultadoParcelas Grava(db::Transaction& t, int codMovimento, const Item& item, int condicao, int chOrigem);

} // namespace entrega_movimento
