#pragma once

#include "TFormU.h"

class QCalendarWidget;

// "Calendário": a month calendar to look dates up, on today; it keeps nothing.
class TFCalendario : public TForm {
    Q_OBJECT
public:
    TFCalendario();

    QCalendarWidget* Calendario;

protected:
    void FormShow() override;
};
