#pragma once

#include "Money.h"

#include <QObject>

class QWidget;
class TFCadOrcamento;

// The pages of a budget: "Relação de Peças" and "Relação de Serviços" (its line lists, the retained ISS
// under the services), "Observações" and the reminders, with "Insere Kit" under them. The widgets and
// the line lists are the editor's members of the same names.
class BudgetPages : public QObject {
    Q_OBJECT
public:
    // Lays the pages and the kit button out at the end of `p`'s layout.
    BudgetPages(TFCadOrcamento& editor, QWidget* p);

    // The line lists and the reminders on their pages (they come after the lookups).
    void setUpLines();
    void setUpReminders();
    // The buttons whose windows are registered.
    void shown();

    // A kit into a budget without lines, its lines committed together at the end.
    void insereKit();

private:
    // The unit price of a listed product for the customer's price type, rounded to 2 decimals.
    db::Money precoListado(qint64 produto);

    TFCadOrcamento& orc_;
};
