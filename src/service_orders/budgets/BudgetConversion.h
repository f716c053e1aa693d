#pragma once

#include <QString>

namespace db {
class Transaction;
} // namespace db

// A saved budget turned into a new service order: the order, its part lines, its service lines with an
// employee commission row each where the mechanic rule names an employee, one seller row, and the budget
// marked as converted. One transaction: a failure anywhere leaves nothing written.
class BudgetConversion {
public:
    explicit BudgetConversion(int codOrcamento) : codOrcamento_(codOrcamento) {}

    // Converts for the user `usuario`; `mecanico` is the employee chosen for an order grouped by mechanic
    // (0 for none). Returns the new order's key. Throws the database's error (everything rolled back), or
    // aborts after "Orçamento não localizado!" when the budget is gone.
    int execute(int mecanico, int usuario);

private:
    int codOrcamento_;
};
