#include "RateiaValorU.h"

#include "DbError.h"
#include "RotinasU.h"

#include <algorithm>
#include <limits>

namespace {

bool isDiscountWord(const QString& word) {
    return word == QLatin1String("vldesc_serv") || word == QLatin1String("vldesc_prod") ||
           word == QLatin1String("vldesc");
}

bool isSpreadWord(const QString& word) {
    return isDiscountWord(word) || word == QLatin1String("vlfrete") || word == QLatin1String("vlseguro") ||
           word == QLatin1String("vloutras");
}

// num / den in cents, rounded half away from zero (den > 0).
db::Money centsOf(__int128 num, __int128 den) {
    const bool negative = num < 0;
    const __int128 magnitude = negative ? -num : num;
    __int128 cents = (magnitude * 2 + den) / (den * 2);
    if (negative) cents = -cents;
    constexpr __int128 limit = std::numeric_limits<qint64>::max() / 100;
    if (cents > limit || cents < -limit)
        throw db::DbError(QString::fromUtf8("Valor fora do intervalo permitido."), 0, 0,
                          db::DbError::kOutOfRangeState);
    return db::Money::fromScaled(qint64(cents), -2);
}

// V / T x line value, taken exactly and rounded once to cents.
db::Money proportionalShare(db::Money v, db::Money t, db::Money line) {
    return centsOf(__int128(v.units()) * line.units(), __int128(t.units()) * 100);
}

} // namespace

RateioResultado Rateia_Valor(const QString& campoRateio, db::Money valor, db::Money total,
                             const QList<RateioLinha>& linhas) {
    RateioResultado result;
    if (!isSpreadWord(campoRateio)) {
        result.status = RateioStatus::PalavraIgnorada;
        return result;
    }
    const bool discount = isDiscountWord(campoRateio);
    const db::Money v = RoundN(valor, 2);
    const db::Money t = RoundN(total, 2);
    if (discount) {
        db::Money linesTotal;
        for (const RateioLinha& l : linhas)
            linesTotal += l.vlSemDesc;
        if (v > t || (!linhas.isEmpty() && v > linesTotal)) {
            result.status = RateioStatus::AcimaDoTotal;
            return result;
        }
    }
    const qsizetype n = linhas.size();
    QList<db::Money> shares(n);
    if (n == 1) shares[0] = v;
    if (n >= 2) {
        db::Money sum;
        for (qsizetype i = 0; i + 1 < n; ++i) {
            shares[i] = t > db::Money() ? proportionalShare(v, t, linhas[i].vlSemDesc)
                                        : centsOf(v.units(), __int128(n) * 100);
            sum += shares[i];
        }
        db::Money rest = v - sum;
        const db::Money zero;
        // What line i can take of `r` without passing its bounds: a positive remainder goes only to a
        // line worth it, a discount never past the line's value.
        const auto room = [&](qsizetype i, db::Money r) {
            if (r < zero) return zero - shares[i];
            return discount ? linhas[i].vlSemDesc - shares[i] : linhas[i].vlSemDesc;
        };
        const auto fits = [&](qsizetype i, db::Money r) {
            return r < zero ? room(i, r) <= r : room(i, r) >= r;
        };
        qsizetype whole = n - 1;
        if (!discount && rest > zero) {
            // Freight, insurance and other expenses have no cap per line: the rest goes whole to the last
            // line of some value, or to the last line when there is nothing to measure against.
            if (t > zero)
                while (whole > 0 && linhas[whole].vlSemDesc <= zero)
                    --whole;
        } else {
            while (whole >= 0 && !fits(whole, rest))
                --whole;
        }
        if (whole >= 0) {
            shares[whole] += rest;
            rest = zero;
        }
        for (qsizetype i = n - 1; i >= 0 && rest != zero; --i) {
            db::Money part = room(i, rest);
            if (rest > zero) {
                part = std::max(zero, std::min(part, rest));
            } else {
                part = std::min(zero, std::max(part, rest));
            }
            shares[i] += part;
            rest -= part;
        }
        shares[0] += rest;
    }
    for (qsizetype i = 0; i < n; ++i)
        result.partes.append({linhas[i].chave, shares[i]});
    return result;
}
