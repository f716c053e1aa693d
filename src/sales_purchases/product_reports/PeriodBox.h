#pragma once

#include "GeralU.h"

#include <QDate>
#include <QGroupBox>

class QDateEdit;
class RadioChoice;

// A report period: "Todos" or "Realizados de" with the two dates, enabled only then.
class PeriodBox : public QGroupBox {
    Q_OBJECT
public:
    PeriodBox(const QString& title, QWidget* parent);

    RadioChoice* rgPeriodo;
    QDateEdit* dtInicio;
    QDateEdit* dtFinal;

    bool todos() const;
    // "Todos" gives the wide period, "Realizados de" the two dates.
    QDate inicio(const QDate& todosInicio) const;
    QDate fim(const QDate& todosFim) const;
    // With "Realizados de" and the end before the start: tells the user, focuses the start, false.
    bool confere(MessageKind kind) const;

    // A date input of the dialogs: dd/MM/yyyy with a calendar.
    static QDateEdit* dateInput(QWidget* parent, const QString& name);
    // The date check of a plain pair.
    static bool confere(QDateEdit* inicio, QDateEdit* fim, MessageKind kind);

private:
    void updateInputs();
};
