/*
 * Builds a fixed-size dialog around one month calendar, with Brazilian Portuguese names and weeks
 * starting on Sunday. The constructor sets it up once and FormShow puts it on the current day.
 */
#include "CalendarioU.h"

#include "Clock.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QVBoxLayout>

TFCalendario::TFCalendario() {
    setWindowTitle("Calendário");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    Calendario = new QCalendarWidget(this);
    Calendario->setObjectName("Calendario");
    Calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Calendario->setFirstDayOfWeek(Qt::Sunday);
    Calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(Calendario);
    // A small window of its own size, well inside the smallest screen.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFCalendario::FormShow() {
    // Read once, so that the selected day and the page shown agree even around midnight.
    const QDate hoje = os::Clock::today();
    Calendario->setSelectedDate(hoje);
    Calendario->setCurrentPage(hoje.year(), hoje.month());
    Calendario->setFocus();
}
