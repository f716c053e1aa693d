#pragma once

#include "BorderoCalculo.h"
#include "Money.h"
#include "RotinasU.h"

#include <QDate>
#include <QString>

#include <optional>

// The charges of a repurchased or extended title over `dias` days at `txEncargos` % a month (a month
// counts 30 days), by the kind: "C" compound discount, "D" compound interest on the value with the fine,
// "S" simple discount, "T" simple interest on the value with the fine; the fine W = round4(V × (1 + m/100))
// counts only for "D" and "T". Each step is rounded to 4 decimals, halves to even; the result is the
// rounded amount less the value (negative for "C" and "S"). Empty for any other kind and where the
// divisor vanishes.
std::optional<db::Money> Calcula_Encargos(const QString& tipoJuros, db::Money vlOriginal,
                                          db::Money txEncargos, db::Money multa, int dias);

// The new dates of an extension: the new due date's forecast settlement and its days past the original
// forecast.
struct Prorrogacao {
    enum class Recusa { Nenhuma, Vencimento, PrevBaixa };
    Recusa recusa = Recusa::Nenhuma;
    QDate novaPrevBaixa;
    int dias = 0;
};
// Refuses an invalid new due date (Vencimento) and a new forecast not after the original one (PrevBaixa).
Prorrogacao Calcula_Prorrogacao(const QDate& novoVencimento, const QDate& prevBaixaOri, int qtdDiasFlt,
                                const HolidayLookup& feriados);

// The kinds the charges dialog offers: a discount kind of the title is charged as its interest kind.
QString Tipo_Encargos(const QString& tipoJuros);
