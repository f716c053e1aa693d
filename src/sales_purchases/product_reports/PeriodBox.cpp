/*
 * Offers a choice between all dates and a period, and answers with the bounds and a check of their
 * order. The date fields are enabled only while a period is chosen.
 */
#include "PeriodBox.h"

#include "Clock.h"
#include "RadioChoice.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

PeriodBox::PeriodBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    setObjectName("gbPeriodo");
    auto* layout = new QHBoxLayout(this);
    rgPeriodo = new RadioChoice(QString(), {"Todos", "Realizados de"}, this);
    rgPeriodo->setObjectName("rgPeriodo");
    rgPeriodo->setIndex(0);
    dtInicio = dateInput(this, "dtInicio");
    dtFinal = dateInput(this, "dtFinal");
    layout->addWidget(rgPeriodo);
    layout->addWidget(dtInicio);
    layout->addWidget(new QLabel("a", this));
    layout->addWidget(dtFinal);
    connect(rgPeriodo, &RadioChoice::clicked, this, [this](int i) {
        updateInputs();
        if (i == 1) dtInicio->setFocus();
    });
    // Sets the first state by hand, since no click has happened yet; both date fields must exist
    // by now.
    updateInputs();
}

QDateEdit* PeriodBox::dateInput(QWidget* parent, const QString& name) {
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat("dd/MM/yyyy");
    e->setCalendarPopup(true);
    e->setDate(os::Clock::today());
    return e;
}

// Anything but index 1 counts as all, including no choice.
bool PeriodBox::todos() const {
    return rgPeriodo->index() != 1;
}

QDate PeriodBox::inicio(const QDate& todosInicio) const {
    return todos() ? todosInicio : dtInicio->date();
}

QDate PeriodBox::fim(const QDate& todosFim) const {
    return todos() ? todosFim : dtFinal->date();
}

// Dates left in disabled fields are not checked.
bool PeriodBox::confere(MessageKind kind) const {
    return todos() || confere(dtInicio, dtFinal, kind);
}

// Equal dates pass, as a period of one day. On failure the focus goes to the start date.
bool PeriodBox::confere(QDateEdit* inicio, QDateEdit* fim, MessageKind kind) {
    if (fim->date() >= inicio->date()) return true;
    Mensagem("Data inicial maior que data final!", kind);
    inicio->setFocus();
    return false;
}

void PeriodBox::updateInputs() {
    dtInicio->setEnabled(!todos());
    dtFinal->setEnabled(!todos());
}
