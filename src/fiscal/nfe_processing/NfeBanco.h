#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace db {
class Transaction;
}

// What the NF-e editor reads and writes besides its own record: the state the note has in the database
// (under a row lock), the origin document's link, the key of a new note, the deletion and the unlinking.
namespace NfeBanco {

inline const QString kNaoExiste = QString::fromUtf8("Esta NF-e não existe mais no Banco de Dados.");

// The note's state as stored, its row locked until the transaction ends; none when the row is gone.
struct EstadoGravado {
    QString curto;
    QString texto;
};
std::optional<EstadoGravado> estadoGravado(db::Transaction& t, int nota);

// The origin document's CHNF_2 := the note, by a one-column update.
void gravaVinculo(db::Transaction& t, const QString& origem, int chOrigem, int nota);

// The key of a new note: with `reaproveita` the key and number of the document's deleted note while no
// note holds that key; otherwise the next of GEN_COD_NFE and no number.
struct ChaveNova {
    int codigo = 0;
    QVariant numero; // NNF_B08 taken over, invalid for none
};
ChaveNova chaveNova(db::Transaction& t, const QString& origem, int chOrigem, bool reaproveita);

// Deletes the note with its items, seals and volumes and frees its document (recording a numbered note's
// key and number there), all in one transaction of its own; `tambem` writes what goes with the deletion
// (its history row) in that transaction before the commit. A note that is no longer "N" or "G", or gone,
// is refused with its message (db::Abort) and nothing changes.
void exclui(int nota, const std::function<void(db::Transaction&)>& tambem = {});

// Frees the document of a cancelled note: its CHNF_2 is emptied when it still points to this note. Returns
// the message to show.
QString desvincula(db::Transaction& t, const QString& origem, int chOrigem, int nota);

} // namespace NfeBanco
