#pragma once

#include <QWidget>

class TFCadOrcamento;

// The totals under a budget's pages (pnTotais): the services' and products' sums kept by the database,
// with the buttons that spread the header amounts over the lines, the budget's total, its payment
// condition, courtesy and "Conv. O.S.". Its inputs and buttons are the editor's members of the same
// names.
class BudgetTotalsPanel : public QWidget {
    Q_OBJECT
public:
    BudgetTotalsPanel(TFCadOrcamento& orc, QWidget* parent);
};
