#pragma once

#include "UserAction.h"

#include <QList>
#include <QString>

#include <optional>

// The deletion of a service order with what hangs on it, shared by the order editor and the order lists.
// Every check and question comes first (confirm); then one transaction removes the part lines, the service
// lines and the check list, soft-deletes and unlinks the movement group and deletes the order (execute).
// A "Não" or a refusal at any point leaves every row and mark as it was.
class ServiceOrderDeletion {
public:
    explicit ServiceOrderDeletion(int codigo) : codigo_(codigo) {}

    static const QString kComNFe;

    // In this order: an order with an NF-e, a commission row of the order held by a payment (a seller's in
    // any, a mechanic's in one handed on: a draft's goes with its line), a group type other than "A", a
    // movement group holding a settled installment, then one question for each kind of dependent rows the
    // order has (part lines, service lines, check list, movement). False when one refused (its message shown)
    // or was answered "Não". The caller asks its own final question after. What the deletion writes besides
    // the document's own rows, read as stored now: the movement editor's rows when the document has a
    // movement group.
    QList<Direito> direitos() const;
    // `janela` is the window deleting: the deletion is an action of its (UserAction), its rights asked once
    // before any question and held until the deletion is done. False when one is missing (told).
    bool pedeDireitos(TForm* janela);
    bool confirm(TForm* janela);
    // The one transaction. Throws the database's refusal (everything rolled back) or aborts with a message
    // when the order got an NF-e, a commission row in a payment or a settled installment, or was deleted
    // meanwhile.
    void execute();

private:
    int codigo_;
    std::optional<UserAction> acao_;
};
