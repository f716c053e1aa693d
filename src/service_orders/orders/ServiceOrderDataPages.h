#pragma once

#include <QObject>

class QWidget;
class TFCadOS;

// The upper pages of a service order: "Dados O.S" (the employee and the grouping of services by them,
// the dates and times, the description), "Observação", "Defeito / Solução" and the reminders, with the
// buttons under them: the part and service lines, the kit and the check list, each opened on the saved
// order. The widgets are the editor's members of the same names.
class ServiceOrderDataPages : public QObject {
    Q_OBJECT
public:
    // Lays the pages and their buttons out at the end of `p`'s layout.
    ServiceOrderDataPages(TFCadOS& editor, QWidget* p);

    // The reminders' page (its list and buttons come after the lookups).
    void setUpReminders();
    // The buttons whose windows are registered.
    void shown();

    // A kit into an order without lines, then the order read again.
    void insereKit();
    // The check list of the saved order (a new one is saved first).
    void abreCheckList();

private:
    TFCadOS& os_;
};
