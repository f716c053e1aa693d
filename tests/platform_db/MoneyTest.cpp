/*
 * Checks a fixed-point amount type that counts ten-thousandths in a 64-bit integer. Texts, doubles
 * and scaled integers go in, and the tests compare the integer count and the comma-decimal text
 * that come out. The plain operators must round ties away from zero, the half-even methods must
 * round them to an even fourth decimal, and a value that does not fit must be refused rather than
 * wrapped.
 */
#include "Money.h"
#include "DbError.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <limits>

using db::DbError;
using db::Money;

// Each row ties a text to its count of ten-thousandths and to two renderings. "1.234,56" and
// "1234.56" both give 12345600: a dot groups thousands when a comma follows, and is the decimal
// point when it stands alone.
TEST(Money, ParsesAndFormatsExactly) {
    struct Case {
        const char* text;
        qint64 units;
        const char* shortest;
        // Null where no two-decimal text is expected, as for the largest amount; the loop then
        // skips that check.
        const char* twoPlaces;
    } const cases[] = {
        {"1.234,56", 12345600, "1234,56", "1234,56"},
        {"1234,56", 12345600, "1234,56", "1234,56"},
        {"1234.56", 12345600, "1234,56", "1234,56"},
        {"-0,5", -5000, "-0,5", "-0,50"},
        {"+7", 70000, "7", "7,00"},
        {",25", 2500, "0,25", "0,25"},
        {"0,285", 2850, "0,285", "0,29"},
        {"1,005", 10050, "1,005", "1,01"},
        {"-1,005", -10050, "-1,005", "-1,01"},
        {"0,00005", 1, "0,0001", "0,00"}, // fifth decimal rounds half away from zero
        {"-0,00004", 0, "0", "0,00"},
        {"  12,3456  ", 123456, "12,3456", "12,35"},
        {"922337203685477,5807", std::numeric_limits<qint64>::max(), "922337203685477,5807", nullptr},
    };
    for (const Case& c : cases) {
        const auto m = Money::fromStoredText(c.text);
        // Ends the test on a text that did not parse, since the lines below dereference the
        // optional.
        ASSERT_TRUE(m.has_value()) << c.text;
        EXPECT_EQ(m->units(), c.units) << c.text;
        EXPECT_EQ(m->toString(), QString(c.shortest)) << c.text;
        if (c.twoPlaces) EXPECT_EQ(m->toString(2), QString(c.twoPlaces)) << c.text;
    }
    // The last text is one ten-thousandth above the largest amount: its count would be 2^63, one
    // more than a qint64 holds.
    for (const char* bad : {"", "abc", "1,2,3", "1e3", "inf", "nan", "--1", "12a", "922337203685477,5808"})
        EXPECT_FALSE(Money::fromStoredText(bad).has_value()) << bad;
}

TEST(Money, DoublesBecomeTheirDecimalText) {
    EXPECT_EQ(Money::fromDouble(1.005).units(), 10050);
    EXPECT_EQ(Money::fromDouble(0.285).units(), 2850);
    // The sum is 0.30000000000000004 as a double; the excess lies far below the fourth decimal and
    // must vanish.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).units(), 3000);
    EXPECT_EQ(Money::fromDouble(-1234567.89).units(), -12345678900);
    EXPECT_EQ(Money::fromDouble(1e-9).units(), 0);
    // 1e15 is finite but would need 1e19 ten-thousandths, while a qint64 ends near 9.2e18.
    for (double bad :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e15, -1e300}) {
        try {
            Money::fromDouble(bad);
            ADD_FAILURE() << bad;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isOutOfRange()) << bad;
        }
    }
}

TEST(Money, ArithmeticIsExactAndRoundsHalfAwayFromZero) {
    Money sum;
    for (int i = 0; i < 10; ++i)
        sum += *Money::fromStoredText("0,1");
    EXPECT_EQ(sum, Money::fromInt(1));
    EXPECT_EQ((*Money::fromStoredText("3,333") * *Money::fromStoredText("3")).toString(), QString("9,999"));
    EXPECT_EQ((*Money::fromStoredText("0,0001") * *Money::fromStoredText("0,5")).units(),
              1); // 0,00005 rounds up
    EXPECT_EQ((Money::fromInt(10) / Money::fromInt(3)).toString(), QString("3,3333"));
    EXPECT_EQ((Money::fromInt(-2) / Money::fromInt(3)).toString(), QString("-0,6667"));
    EXPECT_EQ(Money::fromScaled(12345, -2).toString(), QString("123,45"));
    EXPECT_EQ(Money::fromScaled(1234565, -6).toString(), QString("1,2346"));
    EXPECT_EQ(Money::fromInt(5).scaledTo(2), 500);
    // 2,345 is 234,5 hundredths, a tie, so it goes away from zero to 235.
    EXPECT_EQ(Money::fromStoredText("2,345")->scaledTo(2), 235);
    EXPECT_THROW(Money::fromInt(1) / Money(), DbError);
    const Money max = Money::fromUnits(std::numeric_limits<qint64>::max());
    EXPECT_THROW(max + Money::fromUnits(1), DbError);
    EXPECT_THROW(max * Money::fromInt(2), DbError);
    // The integer itself fits; the overflow comes from scaling it. About 9.2e15 times 10000 is
    // 9.2e19.
    EXPECT_THROW(Money::fromInt(std::numeric_limits<qint64>::max() / 1000), DbError);
}

TEST(Money, TravelsInAVariantAndReadsAsDouble) {
    const QVariant v = QVariant::fromValue(*Money::fromStoredText("12,5"));
    EXPECT_EQ(v.value<Money>().units(), 125000);
    // 12,5 has an exact binary form, so the doubles can be compared without a tolerance.
    EXPECT_EQ(v.toDouble(), 12.5);
    EXPECT_EQ(v.toString(), QString("12,5"));
    EXPECT_EQ(v, QVariant::fromValue(Money::fromUnits(125000)));
}

TEST(Money, HalfEvenProductsAndQuotientsRoundTiesToTheEvenFourthDecimal) {
    struct Case {
        const char* a;
        const char* b;
        bool divide;
        const char* halfEven;
        const char* awayFromZero;
    } const cases[] = {
        {"0,0001", "0,5", false, "0", "0,0001"},         // 0,00005: tie, even is 0
        {"0,0003", "0,5", false, "0,0002", "0,0002"},    // 0,00015: tie, even is 2
        {"-0,0001", "0,5", false, "0", "-0,0001"},       // negative tie
        {"-0,0003", "0,5", false, "-0,0002", "-0,0002"}, //
        {"1,2345", "1,1", false, "1,358", "1,358"},      // 1,35795: not a tie
        {"3,333", "3", false, "9,999", "9,999"},         // exact
        {"1", "16", true, "0,0625", "0,0625"},           // exact
        {"1", "32", true, "0,0312", "0,0313"},           // 0,03125: tie, even is 2
        {"3", "32", true, "0,0938", "0,0938"},           // 0,09375: tie, even is 8
        {"-1", "32", true, "-0,0312", "-0,0313"},        //
        {"1", "-32", true, "-0,0312", "-0,0313"},        // negative divisor
        {"10", "3", true, "3,3333", "3,3333"},           // below half
        {"2", "3", true, "0,6667", "0,6667"},            // above half
    };
    for (const Case& c : cases) {
        const Money a = *Money::fromStoredText(c.a);
        const Money b = *Money::fromStoredText(c.b);
        // Both roundings run on the same operands, so a tie shows the difference: 1 / 32 is
        // 0,03125, which gives 0,0312 here and 0,0313 with the plain operator.
        const Money even = c.divide ? a.dividedHalfEven(b) : a.timesHalfEven(b);
        const Money away = c.divide ? a / b : a * b;
        EXPECT_EQ(even.toString(), QString(c.halfEven)) << c.a << (c.divide ? " / " : " * ") << c.b;
        EXPECT_EQ(away.toString(), QString(c.awayFromZero)) << c.a << (c.divide ? " / " : " * ") << c.b;
    }
    EXPECT_THROW(Money::fromInt(1).dividedHalfEven(Money()), DbError);
    EXPECT_THROW(Money::fromUnits(std::numeric_limits<qint64>::max()).timesHalfEven(Money::fromInt(2)),
                 DbError);
}
