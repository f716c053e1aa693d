/*
 * Computes real cost, margins and stock values in integer arithmetic, with __int128 products that
 * are rounded half away from zero to hundredths. compute() works out the real cost first, because
 * margins and below-cost flags are measured against it.
 */
#include "ProductPricing.h"

#include "RotinasU.h"

#include <limits>

namespace {

using db::Money;

// a / b rounded half away from zero, b > 0.
qint64 divideRounded(__int128 a, __int128 b) {
    // Rounds the magnitude and restores the sign: -5 / 2 becomes (10 + 2) / 4 = 3, so -3.
    const bool negative = a < 0;
    if (negative) a = -a;
    const __int128 q = (a * 2 + b) / (b * 2);
    return qint64(negative ? -q : q);
}

} // namespace

Money ProductPricing::share(Money percent, Money amount) {
    const __int128 product = __int128(RoundN(percent, 2).units()) * RoundN(amount, 2).units();
    // percent x amount / 100 in hundredths, both in ten-thousandths.
    const qint64 cents = divideRounded(product, __int128(Money::kOne) * Money::kOne);
    return Money::fromScaled(cents, -2);
}

Money ProductPricing::realCost(const Input& in) {
    const Money p = RoundN(in.purchasePrice, 2);
    // Each share is taken on the purchase price alone and rounded separately, so they do not
    // compound.
    return p + share(in.ipiPercent, p) + share(in.freightPercent, p) + share(in.otherPercent, p);
}

std::optional<Money> ProductPricing::margin(Money price, Money cost) {
    const Money c = RoundN(cost, 2);
    // Also keeps the divisor positive, as divideRounded requires.
    if (c.units() <= 0) return std::nullopt;
    const __int128 difference = (RoundN(price, 2) - c).units();
    // (difference x 100 / cost) in hundredths.
    return Money::fromScaled(divideRounded(difference * 100 * 100, c.units()), -2);
}

ProductPricing::Result ProductPricing::compute(const Input& in) {
    Result r;
    r.realCost = realCost(in);
    if (in.wholesalePrice) {
        r.wholesaleBelowCost = *in.wholesalePrice < r.realCost;
        r.wholesaleMargin = margin(*in.wholesalePrice, r.realCost);
    }
    if (in.retailPrice) {
        r.retailBelowCost = *in.retailPrice < r.realCost;
        r.retailMargin = margin(*in.retailPrice, r.realCost);
    }
    return r;
}

std::optional<Money> ProductPricing::stockValue(Money stock, Money price) {
    const __int128 product = __int128(RoundN(stock, 2).units()) * RoundN(price, 2).units();
    // The product is in hundred-millionths; an amount holds its cents times 100 in a qint64.
    constexpr __int128 perCent = __int128(Money::kOne) * Money::kOne / 100;
    // 3.00 x 2.50 is 750000000 / 1000000 = 750 cents.
    const __int128 magnitude = ((product < 0 ? -product : product) + perCent / 2) / perCent;
    const __int128 cents = product < 0 ? -magnitude : magnitude;
    const __int128 limit = std::numeric_limits<qint64>::max() / 100;
    if (cents > limit || cents < -limit) return std::nullopt;
    return Money::fromScaled(qint64(cents), -2);
}
