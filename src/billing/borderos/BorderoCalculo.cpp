/*
 * Works out the forecast settlement date of a title and its purchase value and total rate.
 * Calcula_Tx_Compra_Total chooses the formula by the interest kind: the simple kinds stay in Money
 * and divide through MulDiv4, the compound kinds go to long double with Estendido for the power
 * and come back through Round4. The functions share no state.
 */
#include "BorderoCalculo.h"

#include <cmath>

namespace {

bool bcDiaUtil(const QDate& dia, const HolidayLookup& feriados) {
    const int semana = dia.dayOfWeek();
    return semana != Qt::Saturday && semana != Qt::Sunday && !Eh_Feriado(dia, feriados);
}

} // namespace

// Flooring keeps rest from 0 up to 1 for negative values too, and the test != 0 also catches the
// -1 that a negative odd number leaves.
db::Money Round4(long double value) {
    const long double scaled = value * static_cast<long double>(db::Money::kOne);
    const long double whole = std::floor(scaled);
    const long double rest = scaled - whole;
    auto units = static_cast<qint64>(whole);
    if (rest > 0.5L || (rest == 0.5L && units % 2 != 0)) ++units;
    return db::Money::fromUnits(units);
}

db::Money MulDiv4(db::Money x, db::Money y, db::Money d) {
    return x.timesHalfEven(db::Money::fromInt(y.units())).dividedHalfEven(db::Money::fromInt(d.units()));
}

long double Estendido(db::Money value) {
    return static_cast<long double>(value.units()) / static_cast<long double>(db::Money::kOne);
}

QDate Calcula_Dt_PrevBaixa(const QDate& vencimento, int qtdDiasFlt, const HolidayLookup& feriados) {
    QDate dia = vencimento;
    const int alvo = qtdDiasFlt + 1;
    int contados = 0;
    // The due date itself counts when it is a business day. Due on a Saturday with 1 extra day and
    // no holidays, the target is 2: Monday counts 1, Tuesday counts 2 and is returned.
    while (contados < alvo) {
        if (bcDiaUtil(dia, feriados)) ++contados;
        if (contados < alvo) dia = dia.addDays(1);
    }
    return dia;
}

std::optional<TxCompraTotal> Calcula_Tx_Compra_Total(const QString& tipoJuros, db::Money vlOriginal,
                                                     db::Money txCompraMes, int qtdDiasTotal) {
    const db::Money zero;
    const db::Money cem = db::Money::fromInt(100);
    const db::Money trinta = db::Money::fromInt(30);
    if (vlOriginal <= zero) return std::nullopt;
    const db::Money i = txCompraMes.dividedHalfEven(cem);
    const QString tipo = tipoJuros.trimmed();

    if (tipo == "S" || tipo == "T") {
        // 1 + i * n / 30 kept exact as (30 + i * n) / 30.
        const db::Money fator30 = trinta + i.timesHalfEven(db::Money::fromInt(qtdDiasTotal));
        if (fator30 <= zero) return std::nullopt;
        if (tipo == "S") {
            // For 100 at 2% over 30 days, fator30 is 30,6, P is 98,0392 and the rate is 1,9608.
            const db::Money p = MulDiv4(vlOriginal, trinta, fator30);
            return TxCompraTotal{p, MulDiv4(vlOriginal - p, cem, vlOriginal)};
        }
        const db::Money f = MulDiv4(vlOriginal, fator30, trinta);
        return TxCompraTotal{f, MulDiv4(f - vlOriginal, cem, vlOriginal)};
    }
    if (tipo == "C" || tipo == "D") {
        const long double base = 1.0L + Estendido(i);
        if (base <= 0.0L) return std::nullopt;
        const long double potencia = std::pow(base, static_cast<long double>(qtdDiasTotal) / 30.0L);
        if (tipo == "C") {
            const db::Money p = Round4(Estendido(vlOriginal) / potencia);
            return TxCompraTotal{p, MulDiv4(vlOriginal - p, cem, vlOriginal)};
        }
        const db::Money f = Round4(Estendido(vlOriginal) * potencia);
        return TxCompraTotal{f, MulDiv4(f - vlOriginal, cem, vlOriginal)};
    }
    return std::nullopt;
}
