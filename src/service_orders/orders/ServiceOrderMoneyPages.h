#pragma once

#include <QObject>

class QWidget;
class TFCadOS;

// The lower pages of a service order. "Movimentação / Totalização": the services' and products' totals
// kept by the database, with the buttons that spread the header amounts over the lines, and beside them
// courtesy, "Pagou?", the payment condition and the requests of the note and of the movement.
// "Parcelas da Movimentação": the movement's installments. The widgets are the editor's members of the
// same names.
class ServiceOrderMoneyPages : public QObject {
    Q_OBJECT
public:
    // Lays the pages out at the end of `p`'s layout.
    ServiceOrderMoneyPages(TFCadOS& editor, QWidget* p);

    // The hand-off to the movement editor (after the lookups).
    void setUpMovement();
    // The NF-e request (after the print menu).
    void setUpNFe();
    // What the user's group sees and may change.
    void shown();
    // The order's money marks: a linked movement locks courtesy, condition and billing date; a courtesy
    // or an order without total has no movement to open.
    void applyRules();
    // "Pagou?" changed with the data: ticked without a date takes today, unticked in edit clears it.
    void cbPagClick();

private:
    QWidget* buildTotals(QWidget* p);

    TFCadOS& os_;
};
