#pragma once

#include "UserAction.h"

#include <QList>
#include <QString>

#include <optional>

#include <functional>

namespace db {
class Query;
}

// The deletion of a purchase with what hangs on it. Every check and question comes first (confirm): a
// movement group holding a settled installment is refused, then the group's question when it has items,
// then the lines'; the caller then makes its own checks and final question. Then one transaction
// soft-deletes the movement group (refused again when an installment got settled meanwhile), removes the
// lines and deletes the purchase (execute). A "Não" or a refusal at any point, the final one included,
// leaves every row and mark as it was.
class PurchaseDeletion {
public:
    explicit PurchaseDeletion(int codigo) : codigo_(codigo) {}

    static const QString kMovimento;
    static const QString kItens;

    // False when the settled refusal was shown or a question was answered "Não".
    // What the deletion writes besides the document's own rows, read as stored now: the movement editor's
    // rows when the document has a movement group.
    QList<Direito> direitos() const;
    // `janela` is the window deleting: the deletion is an action of its (UserAction), its rights asked once
    // before any question and held until the deletion is done. False when one is missing (told).
    bool pedeDireitos(TForm* janela);
    bool confirm(TForm* janela);
    // The one transaction. Throws the database's refusal (everything rolled back) or aborts with a message
    // when the purchase was deleted or an installment of its group settled meanwhile.
    void execute();

    // A list's deletion of its current purchase (the list's gate checked the delete right): the group
    // type's check, every question, then the one transaction. `reopen` shows the list as it then stands, also
    // when the row went meanwhile.
    static void fromList(TForm* janela, db::Query& list, const std::function<void()>& reopen);

private:
    int codigo_;
    std::optional<UserAction> acao_;
};
