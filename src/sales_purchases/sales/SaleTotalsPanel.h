#pragma once

#include <QObject>

class QWidget;
class TFCadVenda;

// The sale's lower tabs: "Movimentação / Totalização" with the totals the database keeps (the header
// amounts typed through their spreading buttons), the payment condition, the paid, courtesy and cancelled
// marks, "Consolidar" and the note's and movement's buttons with their states; and the page of the
// movement's installments.
class SaleTotalsPanel : public QObject {
    Q_OBJECT
public:
    // Builds the tabs into `p`'s layout and into the editor's money widgets (PageControl1, the totals,
    // their spreading buttons, edCondPag, the marks, the buttons and states).
    SaleTotalsPanel(TFCadVenda& venda, QWidget* p);

private:
    QWidget* buildTotals(QWidget* p);

    TFCadVenda& venda_;
};
