#pragma once

#include "TFormU.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <stdexcept>
#include <utility>

namespace db {
class Transaction;
}

// A document's receivable or payable movement: a group of installments (TBL_MOVIMENTO, group key
// CH_MOV_PARC1) with their items (TBL_ITENS_MOV). Nothing here commits: the caller's transaction holds
// the step together with the rest of its action.
namespace movement_group {

// What a soft deletion of a group writes: rows of the movement editor's, deleted.
Direito deletionRight();
// What deleting a document whose group is `group` (0: none) asks besides the document's own right.
QList<Direito> deletionRights(int group);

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
// Before the questions of a deletion: true, with the refusal told to the user, while a live installment of
// the group is settled as stored now (read without a lock: the deletion's transaction checks again with
// refuseSettled). Group 0: false.
bool settledRefused(db::Transaction& t, int group);

// A deletion's transaction met a settled installment of the group; what() is the refusal.
class Settled : public std::runtime_error {
public:
    explicit Settled(const QString& refusal) : std::runtime_error(refusal.toStdString()) {}
    QString refusal() const { return QString::fromStdString(what()); }
};
// Inside a deletion's transaction: throws Settled while a live installment of the group is settled, else
// leaves every live installment locked until the transaction ends.
void refuseSettled(db::Transaction& t, int group);

} // namespace movement_group
