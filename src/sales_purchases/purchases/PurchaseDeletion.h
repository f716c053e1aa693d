#pragma once

#include <QString>

#include <functional>

namespace db {
class Query;
}

// The deletion of a purchase with what hangs on it. Every question comes first (confirm): the movement
// group, when it has items, then the lines; the caller then makes its own checks and final question. Then
// one transaction soft-deletes the movement group, removes the lines and deletes the purchase (execute).
// A "Não" or a refusal at any point, the final one included, leaves every row and mark as it was.
class PurchaseDeletion {
public:
    explicit PurchaseDeletion(int codigo) : codigo_(codigo) {}

    static const QString kMovimento;
    static const QString kItens;

    // False when a question was answered "Não".
    bool confirm();
    // The one transaction. Throws the database's refusal (everything rolled back) or aborts with a message
    // when the purchase was deleted meanwhile.
    void execute();

    // A list's deletion of its current purchase: the group's and the rights' checks, every question, then
    // the one transaction. `reopen` shows the list as it then stands, also when the row went meanwhile.
    static void fromList(db::Query& list, bool mayDelete, const std::function<void()>& reopen);

private:
    int codigo_;
};
