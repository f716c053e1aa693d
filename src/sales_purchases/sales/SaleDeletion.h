#pragma once

#include "DocumentCommission.h"
#include "UserAction.h"

#include <QList>
#include <QString>

#include <optional>

// The deletion of a sale with what hangs on it. Every check and question comes first (confirm); then one
// transaction removes the lines, soft-deletes and unlinks the movement group and deletes the sale
// (execute). A "Não" or a refusal at any point leaves every row and mark as it was.
class SaleDeletion {
public:
    explicit SaleDeletion(int codigo) : codigo_(codigo) {}

    static const QString kComNFe;
    // The state of the commission payment holding a salesperson row of the sale.
    using Pagamento = document_commission::Estado;
    // The refusal of a sale whose salesperson row is held by commission payment `pagamento`, saying how to
    // free the row in that payment.
    static QString comissaoPaga(int pagamento, Pagamento estado);

    // In this order: a sale with an NF-e, a sale with a paid salesperson row, group type "F", a movement
    // group holding a settled installment, the movement question (a group with items), the lines question
    // (a sale with lines). False when one refused (its message shown) or was answered "Não". The caller
    // asks its own final question after.
    // What the deletion writes besides the document's own rows, read as stored now: the movement editor's
    // rows when the document has a movement group.
    QList<Direito> direitos() const;
    // `janela` is the window deleting: the deletion is an action of its (UserAction), its rights asked once
    // before any question and held until the deletion is done. False when one is missing (told).
    bool pedeDireitos(TForm* janela);
    bool confirm(TForm* janela);
    // The one transaction. Throws the database's refusal (everything rolled back) or aborts with a message
    // when the sale got an NF-e, a paid salesperson row or a settled installment, or was deleted meanwhile.
    void execute();

private:
    int codigo_;
    std::optional<UserAction> acao_;
};
