/*
 * Derives the four result lines from the block totals by successive subtraction, with ratios
 * computed in 128-bit integers so that each is rounded once.
 */
#include "DemonstrativoResultado.h"

db::Money DemonstrativoResultado::proporcao(db::Money a, db::Money b, db::Money c) {
    // Covers an empty period, where revenues or margin are zero.
    if (c.units() == 0) return {};
    // In ten-thousandths a × b ÷ c is a.units × b.units ÷ c.units; in cents that over 100.
    const __int128 num = static_cast<__int128>(a.units()) * b.units();
    const __int128 den = static_cast<__int128>(c.units()) * 100;
    const bool negativo = (num < 0) != (den < 0);
    const __int128 n = num < 0 ? -num : num;
    const __int128 d = den < 0 ? -den : den;
    // Adding half the divisor before dividing rounds half up on absolute values; the sign returns
    // afterwards. For 1 of 3 as a percentage, n/d is 3333.33, giving 3333 cents, or 33.33.
    const __int128 centavos = (2 * n + d) / (2 * d);
    return db::Money::fromScaled(static_cast<qint64>(negativo ? -centavos : centavos), -2);
}

db::Money DemonstrativoResultado::percentual(db::Money parte, db::Money todo) {
    return proporcao(parte, db::Money::fromInt(100), todo);
}

QList<DemonstrativoResultado::Linha> DemonstrativoResultado::linhas() const {
    const db::Money t1 = totais[0], t2 = totais[1], t3 = totais[2], t4 = totais[3];
    const db::Money margem = t1 - t2;
    const db::Money lucro = margem - t3;
    // Fixed costs × revenues ÷ margin: with 30, 100 and 60 the break-even is 50.
    const db::Money equilibrio = proporcao(t3, t1, margem);
    const db::Money resultado = lucro - t4;
    // P ÷ T1 × 100 is T3 ÷ M × 100: taken from the exact values, not from P rounded.
    const db::Money pctEquilibrio = t1.units() == 0 ? db::Money() : percentual(t3, margem);
    return {{"5 - Margem de Contribuição", margem.rounded(2), percentual(margem, t1)},
            {"6 - Lucro Operacional", lucro.rounded(2), std::nullopt},
            {"7 - Ponto de Equilíbrio Operacional", equilibrio, pctEquilibrio},
            {"8 - Resultado Líquido após Investimento", resultado.rounded(2), percentual(resultado, t1)}};
}
