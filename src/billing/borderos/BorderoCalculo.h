#pragma once

#include "Money.h"
#include "RotinasU.h"

#include <QDate>
#include <QString>

#include <optional>

// The value rounded to 4 decimals with halves to even (0,00005 -> 0,0000; 0,00015 -> 0,0002).
db::Money Round4(long double value);
// x × y / d rounded once to 4 decimals, halves to even (no rounding of x × y on the way).
db::Money MulDiv4(db::Money x, db::Money y, db::Money d);
// The value as an extended-precision number, for powers.
long double Estendido(db::Money value);

// The forecast settlement date of a title: the first business day on or after the due date, then
// `qtdDiasFlt` further business days. Saturdays, Sundays and the dates the lookup calls holidays are
// not business days; a count below 0 leaves the due date.
QDate Calcula_Dt_PrevBaixa(const QDate& vencimento, int qtdDiasFlt, const HolidayLookup& feriados);

// The purchase of a title at a monthly rate over a number of days (a month counts 30 days).
struct TxCompraTotal {
    db::Money valor; // purchase value P ("C", "S") or future value F ("D", "T"), 4 decimals
    db::Money taxa;  // total rate over the period in percent, 4 decimals
};

// The total purchase rate by the interest kind: "C" compound discount, "D" compound interest, "S"
// simple discount, "T" simple interest; every result rounded to 4 decimals, halves to even. Empty for
// any other kind (the rate stays as it was) and where the rate cannot be computed: a value not above
// zero, or a rate that makes the divisor vanish.
std::optional<TxCompraTotal> Calcula_Tx_Compra_Total(const QString& tipoJuros, db::Money vlOriginal,
                                                     db::Money txCompraMes, int qtdDiasTotal);
