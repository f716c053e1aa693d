/*
 * Checks RoundN on db::Money, where halves round away from zero on the exact decimal amount.
 * Inputs and results are texts with a decimal comma, parsed by m() and compared as Money.
 */
#include "RotinasU.h"

#include <gtest/gtest.h>

#include <stdexcept>

using db::Money;

namespace {
// Dereferences the parse result directly, so it is only for texts known to parse.
Money m(const char* text) {
    return *Money::fromStoredText(text);
}
} // namespace

TEST(RoundNMoney, RoundsTheExactAmountHalfAwayFromZero) {
    struct Case {
        const char* value;
        int decimals;
        const char* expected;
    } const cases[] = {
        {"0,285", 2, "0,29"},
        {"1,005", 2, "1,01"},
        {"1,255", 2, "1,26"},
        {"-1,005", 2, "-1,01"},
        {"2,345", 2, "2,35"},
        {"1,0049", 2, "1"},
        {"0,5", 0, "1"},
        {"-0,5", 0, "-1"},
        {"9,995", 2, "10"},
        {"0,0049", 2, "0"},
        {"1250", -2, "1300"},
        {"-1250", -2, "-1300"},
        {"1234,5678", 4, "1234,5678"},
        {"1234,5678", 12, "1234,5678"},
        {"1234,5678", 3, "1234,568"},
        {"49", -2, "0"},
        {"0,04", -12, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundN(m(c.value), c.decimals), m(c.expected)) << c.value << " at " << c.decimals;
}

// The same ten additions in double give 0.9999999999999999; comparing units() shows that the sum
// is exact even before rounding.
TEST(RoundNMoney, TenTimesZeroPointOneIsExactlyOne) {
    Money sum;
    for (int i = 0; i < 10; ++i)
        sum += m("0,1");
    EXPECT_EQ(RoundN(sum, 2), Money::fromInt(1));
    EXPECT_EQ(sum.units(), Money::kOne);
}

TEST(RoundNMoney, DecimalsOutsideMinusTwelveToTwelveRaiseTheRangeError) {
    EXPECT_THROW(RoundN(m("1,5"), 13), std::range_error);
    EXPECT_THROW(RoundN(m("1,5"), -13), std::range_error);
}
