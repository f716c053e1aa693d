#pragma once

#include "Money.h"

#include <QString>

#include <optional>

namespace db {
class Transaction;
}

// Writes a saved installment's group back into the document it came from: the link to the group and the
// document's paid state (TBL_CHEQUE's title row for borderô titles). Runs after every post of a movement
// header, on the caller's transaction; nothing here commits.
//
// `chOrigem` is the opener's document (0 when the movement was opened from a list): only then is the
// link written. The paid state goes to the document that carries the group key: "S" when the group has
// live installments and every live one is settled, with DATAPAG today only when the document was not
// paid yet; else "N" keeping DATAPAG. A borderô title's link is written on its cheque row too
// (CHMOVIMENTO) when installment 1 is saved, after the cheque's state.
// Origins 0, 5 and 6 write nothing. A missing installment writes nothing; a link to a document deleted
// meanwhile is refused (DbError, record gone), and so is one to a document that carries another live group
// (made meanwhile on another workstation), whose row is read with a lock.
void Grava_Situacao_Documento(db::Transaction& t, int codMovimento, int chOrigem);

// The total column `coluna` of document `chOrigem` of movement origin `origem` as stored now, its row locked
// until the caller's transaction ends; nothing for an origin without a document or a document gone.
std::optional<db::Money> Total_Documento(db::Transaction& t, int origem, int chOrigem, const QString& coluna);
