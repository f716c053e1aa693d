#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <QTime>

// One period of the weekly work schedule; an invalid time is a missing one.
struct PeriodoTrabalho {
    QTime inicio;
    QTime fim;
};

// Whole minutes of a period: end − start, or across midnight when the end is earlier; 0 when the start
// or the end is missing.
int Minutos_Periodo(const PeriodoTrabalho& periodo);

// The weekly working time as stored: whole hours and the remaining minutes, decimal digits without
// leading zeros.
struct TempoSemanal {
    QString horas;
    QString minutos;
};
TempoSemanal Tempo_Semanal(const QList<PeriodoTrabalho>& periodos);

// A pay component's "Calcula": the unit value (the settings' value when automatic, else the typed one)
// and the total, quantity × unit to the cent.
struct ComponentePgt {
    db::Money unitario;
    db::Money total;
};
ComponentePgt Calcula_Componente(db::Money quantidade, db::Money unitarioDigitado, bool automatico,
                                 db::Money unitarioConfiguracao);
