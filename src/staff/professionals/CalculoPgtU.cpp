/*
 * Does the arithmetic of weekly hours and pay on plain values: periods become minutes that are
 * summed for the week, and quantity times unit gives a total.
 */
#include "CalculoPgtU.h"

#include "RotinasU.h"

namespace {
int minutoDoDia(const QTime& t) {
    return t.hour() * 60 + t.minute();
}
} // namespace

int Minutos_Periodo(const PeriodoTrabalho& periodo) {
    if (!periodo.inicio.isValid() || !periodo.fim.isValid()) return 0;
    const int inicio = minutoDoDia(periodo.inicio);
    const int fim = minutoDoDia(periodo.fim);
    // An earlier end falls on the next day: 22:00 to 05:30 gives 1440 - 1320 + 330 = 450; equal
    // times give 0.
    return fim >= inicio ? fim - inicio : 24 * 60 - inicio + fim;
}

TempoSemanal Tempo_Semanal(const QList<PeriodoTrabalho>& periodos) {
    qint64 total = 0;
    for (const PeriodoTrabalho& p : periodos)
        total += Minutos_Periodo(p);
    // 2650 minutes give "44" and "10".
    return {QString::number(total / 60), QString::number(total % 60)};
}

ComponentePgt Calcula_Componente(db::Money quantidade, db::Money unitarioDigitado, bool automatico,
                                 db::Money unitarioConfiguracao) {
    const db::Money unitario = automatico ? unitarioConfiguracao : unitarioDigitado;
    return {unitario, RoundN(quantidade * unitario, 2)};
}
