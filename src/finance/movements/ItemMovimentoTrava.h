#pragma once

#include "Money.h"

#include <QString>

namespace db {
class Transaction;
}

// What a save holds under lock in its own transaction, before it writes: for the header the installment
// still live; for an item the installment and the item still live, and for a transfer between accounts the
// other half's only live item, which then takes this half's new total, so the two accounts move together.
namespace movimento {

inline const QString kMovimentoExcluidoItem =
    "Este movimento foi excluído em outra estação. A alteração do item não foi gravada.";
inline const QString kMovimentoExcluido =
    "Este movimento foi excluído em outra estação. A alteração não foi gravada.";
inline const QString kItemExcluido = "Este item foi excluído em outra estação. A alteração não foi gravada.";
inline const QString kTransferenciaSemItemUnico =
    "A outra conta desta transferência não tem um único item, e as duas partes não podem ser alteradas "
    "juntas. Exclua a transferência e faça-a novamente.";

struct TravaItem {
    QString recusa;        // empty when the item may be written
    bool excluido = false; // refused because the installment or the item was deleted meanwhile
    int parcelaPar = 0;    // the transfer's other installment, 0 when none
    int itemPar = 0;       // its only live item
};

// Locks the installment as stored now for a save of its header; false when it was deleted or is gone.
bool Trava_Parcela(db::Transaction& t, int codMovimento);

// Locks the installment (and, for an edit, the item `codItem`; 0 for a new item) and, for a transfer,
// the other installment and its live items, all as stored now.
TravaItem Trava_Item(db::Transaction& t, int codMovimento, int codItem);

// After the item's write, on the same transaction: the other half's item takes this installment's total,
// its change noted in the log for `usuario` as an item change is; false when it held the total already.
bool Espelha_Transferencia(db::Transaction& t, int codMovimento, const TravaItem& trava, int usuario);

} // namespace movimento
