#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

namespace db {
class Transaction;
}

// A document's receivable or payable movement: a group of installments (TBL_MOVIMENTO, group key
// CH_MOV_PARC1) with their items (TBL_ITENS_MOV). Nothing here commits: the caller's transaction holds
// the step together with the rest of its action.
namespace movement_group {

// Whether the group has any item (soft-deleted ones included).
bool hasItems(db::Transaction& t, int group);

// Soft deletion, set-based: every installment of the group, with or without items, and every item of
// them get EXCLUSAO "S" and DT_EXCLUSAO `when`. No row is removed; the deleting user is not recorded.
void softDelete(db::Transaction& t, int group, const QDateTime& when);

// The group's live installments that are settled as stored now, (PARCELA, COD_MOVIMENTO) in installment
// order; every live installment of the group stays locked until the caller's transaction ends, so none is
// settled meanwhile.
QList<std::pair<int, int>> lockSettled(db::Transaction& t, int group);
// The refusal of deleting a group's installments naming the settled ones.
QString settledRefusal(const QList<std::pair<int, int>>& settled);

} // namespace movement_group
