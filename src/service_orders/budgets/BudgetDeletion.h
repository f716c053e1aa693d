#pragma once

#include <QString>
#include <memory>

namespace db {
class Query;
class Transaction;
} // namespace db

// The deletion of a budget with its part and service lines, shared by the budget editor and the budget
// list. Every check and question comes first (confirm); then one transaction removes the lines and the
// budget (execute). A "Não" or a refusal at any point leaves every row as it was. Reminders stay.
class BudgetDeletion {
public:
    explicit BudgetDeletion(int codigo) : codigo_(codigo) {}

    // In this order: group type "F", the part lines question, the service lines question (each only when
    // the budget has such lines). False when one refused (its message shown) or was answered "Não". The
    // caller asks its own final question after.
    bool confirm();
    // The one transaction. Throws the database's refusal (everything rolled back) or aborts with a message
    // when the budget was deleted meanwhile.
    void execute();

private:
    // A statement of this budget on `t`, its key bound to :COD.
    std::unique_ptr<db::Query> comando(db::Transaction& t, const QString& sql) const;

    int codigo_;
};
