/*
 * Checks pay arithmetic against tables of literal cases: the minutes of one work period, a week's
 * periods added up as hours and minutes, and the unit price and total of one payment component.
 * The weekly cases lean on the period rules, since their lists mix whole, blank and overnight
 * periods.
 */
#include "CalculoPgtU.h"

#include <gtest/gtest.h>

namespace {

// Text that does not match the format gives an invalid QTime, which the cases below count as a
// missing time worth 0 minutes.
QTime h(const char* text) {
    return QTime::fromString(text, "hh:mm");
}

// Monday to Friday 08:00-12:00 and 13:00-18:00.
QList<PeriodoTrabalho> semanaComercial() {
    QList<PeriodoTrabalho> p;
    // Each day adds 240 + 300 minutes and a blank period that must count as nothing: 5 x 540 =
    // 2700 minutes, the 45 hours expected below.
    for (int dia = 0; dia < 5; ++dia)
        p << PeriodoTrabalho{h("08:00"), h("12:00")} << PeriodoTrabalho{h("13:00"), h("18:00")}
          << PeriodoTrabalho{};
    return p;
}

TEST(CalculoPgtTest, PeriodLengths) {
    struct Case {
        QTime inicio, fim;
        int minutos;
    };
    // An end before the start falls on the next day, so 22:00 to 06:00 is 480 minutes; equal times
    // give 0, not a full day.
    const Case cases[] = {
        {h("08:00"), h("12:00"), 240}, {h("08:00"), h("12:30"), 270},  {h("22:00"), h("06:00"), 480},
        {h("08:00"), h("08:00"), 0},   {h("08:00"), QTime(), 0},       {QTime(), h("12:00"), 0},
        {h("23:59"), h("00:00"), 1},   {h("00:00"), h("23:59"), 1439},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Minutos_Periodo({c.inicio, c.fim}), c.minutos)
            << c.inicio.toString().toStdString() << "-" << c.fim.toString().toStdString();
}

TEST(CalculoPgtTest, WeeklyTime) {
    struct Case {
        QList<PeriodoTrabalho> periodos;
        const char* horas;
        const char* minutos;
    };
    QList<PeriodoTrabalho> comSabado = semanaComercial();
    comSabado << PeriodoTrabalho{h("08:00"), h("12:30")};
    // Only the overnight period counts: 480 + 0 + 0 minutes is 8 hours.
    QList<PeriodoTrabalho> noturno = {
        {h("22:00"), h("06:00")}, {h("08:00"), h("08:00")}, {h("10:00"), QTime()}};
    const Case cases[] = {
        {{}, "0", "0"},      {semanaComercial(), "45", "0"},          {comSabado, "49", "30"},
        {noturno, "8", "0"}, {{{h("08:00"), h("08:59")}}, "0", "59"},
    };
    for (const Case& c : cases) {
        const TempoSemanal t = Tempo_Semanal(c.periodos);
        EXPECT_EQ(t.horas, c.horas);
        EXPECT_EQ(t.minutos, c.minutos);
    }
}

TEST(CalculoPgtTest, ComponentUnitAndTotal) {
    using db::Money;
    const auto m = [](const char* text) { return *Money::fromStoredText(text); };
    struct Case {
        Money quantidade, digitado;
        bool automatico;
        Money configuracao, unitario, total;
    };
    // For the rounding, 1,5 x 0,05 is 0,075 and becomes 0,08, while 0,33 x 10,01 is 3,3033 and
    // becomes 3,30.
    const Case cases[] = {
        // The settings' base salary when automatic, the typed unit otherwise.
        {m("1,5"), m("0"), true, m("1000,00"), m("1000,00"), m("1500,00")},
        {m("1,5"), m("800,00"), false, m("1000,00"), m("800,00"), m("1200,00")},
        // No settings row: 0.
        {m("2"), m("300,00"), true, m("0"), m("0"), m("0")},
        // To the cent, rounded once, half away from zero.
        {m("1,5"), m("0,05"), false, m("0"), m("0,05"), m("0,08")},
        {m("0,33"), m("10,01"), false, m("0"), m("10,01"), m("3,30")},
        {m("22"), m("4,35"), false, m("0"), m("4,35"), m("95,70")},
    };
    for (const Case& c : cases) {
        const ComponentePgt r = Calcula_Componente(c.quantidade, c.digitado, c.automatico, c.configuracao);
        EXPECT_EQ(r.unitario, c.unitario) << r.unitario.toString().toStdString();
        EXPECT_EQ(r.total, c.total) << r.total.toString().toStdString();
    }
}

} // namespace
