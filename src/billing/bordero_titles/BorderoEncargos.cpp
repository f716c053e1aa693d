/*
 * Computes the charges of a title, the dates of its extension and the kind its charges are counted
 * by, with no database access or state of its own. Calcula_Prorrogacao yields a day count, and
 * Calcula_Encargos turns a day count and a monthly rate into an amount.
 */
#include "BorderoEncargos.h"

#include "BorderoCalculo.h"

#include <cmath>

std::optional<db::Money> Calcula_Encargos(const QString& tipoJuros, db::Money vlOriginal,
                                          db::Money txEncargos, db::Money multa, int dias) {
    const QString tipo = tipoJuros.trimmed();
    const db::Money cem = db::Money::fromInt(100);
    const db::Money tresMil = db::Money::fromInt(3000);
    // W = round4(V × (100 + m) / 100).
    const db::Money comMulta = MulDiv4(vlOriginal, cem + multa, cem);
    if (tipo == "S" || tipo == "T") {
        // 1 + i/100 × n/30 kept exact as (3000 + i × n) / 3000.
        const db::Money fator = tresMil + txEncargos.timesHalfEven(db::Money::fromInt(dias));
        if (fator <= db::Money()) return std::nullopt;
        // For 1000 at 3 % over 30 days fator is 3090: "S" gives 970.8738 - 1000 = -29.1262, and
        // "T" with a fine of 2 gives 1020 × 3090 / 3000 - 1000 = 50.60.
        if (tipo == "S") return MulDiv4(vlOriginal, tresMil, fator) - vlOriginal;
        return MulDiv4(comMulta, fator, tresMil) - vlOriginal;
    }
    if (tipo == "C" || tipo == "D") {
        const long double base = 1.0L + Estendido(txEncargos) / 100.0L;
        // A rate of -100 % or lower has to stop here: the power of a negative base with a
        // fractional exponent is not a number.
        if (base <= 0.0L) return std::nullopt;
        const long double potencia = std::pow(base, static_cast<long double>(dias) / 30.0L);
        if (tipo == "C") return Round4(Estendido(vlOriginal) / potencia) - vlOriginal;
        return Round4(Estendido(comMulta) * potencia) - vlOriginal;
    }
    return std::nullopt;
}

Prorrogacao Calcula_Prorrogacao(const QDate& novoVencimento, const QDate& prevBaixaOri, int qtdDiasFlt,
                                const HolidayLookup& feriados) {
    Prorrogacao r;
    if (!novoVencimento.isValid()) {
        r.recusa = Prorrogacao::Recusa::Vencimento;
        return r;
    }
    r.novaPrevBaixa = Calcula_Dt_PrevBaixa(novoVencimento, qtdDiasFlt, feriados);
    // A missing original forecast is refused for the same reason as an earlier one, so an accepted
    // result has at least one day.
    if (!prevBaixaOri.isValid() || r.novaPrevBaixa <= prevBaixaOri) {
        r.recusa = Prorrogacao::Recusa::PrevBaixa;
        return r;
    }
    r.dias = int(prevBaixaOri.daysTo(r.novaPrevBaixa));
    return r;
}

QString Tipo_Encargos(const QString& tipoJuros) {
    const QString tipo = tipoJuros.trimmed();
    if (tipo == "C") return "D";
    if (tipo == "S") return "T";
    return tipo;
}
