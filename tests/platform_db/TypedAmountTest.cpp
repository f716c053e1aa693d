#include "TypedAmount.h"

#include <gtest/gtest.h>

using db::AmountFormat;
using db::readTypedAmount;
using State = db::TypedAmount::State;

namespace {

const char* name(State s) {
    switch (s) {
    case State::Empty:
        return "Empty";
    case State::Amount:
        return "Amount";
    case State::Partial:
        return "Partial";
    case State::Invalid:
        return "Invalid";
    case State::TooLong:
        return "TooLong";
    }
    return "?";
}

const AmountFormat kCents{2, 13, false};
const AmountFormat kSigned{2, 13, true};
const AmountFormat kFour{4, 13, false};
const AmountFormat kWhole{0, 13, false};

} // namespace

// Every amount box reads through this one reader: a "." groups thousands, or is the decimal point when
// one or two digits follow it; anything else is no amount, never a figure made of its digits.
TEST(TypedAmount, ReadsAmountsAndTellsWhatIsNone) {
    const std::string forty(40, '9');
    const struct {
        std::string text;
        AmountFormat format;
        State state;
        const char* value; // shortest text of the amount read
    } cases[] = {
        {"6.5", kCents, State::Amount, "6,5"},
        {"60.50", kCents, State::Amount, "60,5"},
        {"1234.56", kCents, State::Amount, "1234,56"},
        {"1.500", kCents, State::Amount, "1500"},
        {"1.500.000", kCents, State::Amount, "1500000"},
        {"1.500,25", kCents, State::Amount, "1500,25"},
        {"1.234,56", kCents, State::Amount, "1234,56"},
        {"1234,5", kCents, State::Amount, "1234,5"},
        {"1.234.567", kCents, State::Amount, "1234567"},
        {",5", kCents, State::Amount, "0,5"},
        {".5", kCents, State::Amount, "0,5"},
        {"1,", kCents, State::Amount, "1"},
        {"  150,00 ", kCents, State::Amount, "150"},
        {"007", kCents, State::Amount, "7"},
        {"9999999999999,99", kCents, State::Amount, "9999999999999,99"},
        {"1.234.567.890.123", kCents, State::Amount, "1234567890123"},
        {"", kCents, State::Empty, "0"},
        {"   ", kCents, State::Empty, "0"},
        // on the way to an amount
        {",", kCents, State::Partial, "0"},
        {".", kCents, State::Partial, "0"},
        {"1.", kCents, State::Partial, "0"},
        {"1234.", kCents, State::Partial, "0"},
        {"1.500.", kCents, State::Partial, "0"},
        {"1.500.0", kCents, State::Partial, "0"},
        // no amount, whatever follows
        {"1.2.3", kCents, State::Invalid, "0"},
        {"1.5000", kCents, State::Invalid, "0"},
        {"0.500", kCents, State::Invalid, "0"},
        {"1.50,00", kCents, State::Invalid, "0"},
        {"1e9", kCents, State::Invalid, "0"},
        {"10 OR 1=1", kCents, State::Invalid, "0"},
        {"5-3", kCents, State::Invalid, "0"},
        {"12,50-", kCents, State::Invalid, "0"},
        {"0x10", kCents, State::Invalid, "0"},
        {"-0", kCents, State::Invalid, "0"},
        {"-5", kCents, State::Invalid, "0"},
        {"0,005", kCents, State::Invalid, "0"},
        {"1,5000", kCents, State::Invalid, "0"},
        {"1,2,3", kCents, State::Invalid, "0"},
        {"1,2.", kCents, State::Invalid, "0"},
        {"'150'", kCents, State::Invalid, "0"},
        {"\"150\"", kCents, State::Invalid, "0"},
        {"150'; DELETE FROM TBL_MOVIMENTO; --", kCents, State::Invalid, "0"},
        {"1 500", kCents, State::Invalid, "0"},
        {"+5", kCents, State::Invalid, "0"},
        {"\xd9\xa5", kCents, State::Invalid, "0"}, // an Arabic-Indic five
        // more whole digits than the column holds (the cents would be lost in a double)
        {"99999999999999,99", kCents, State::TooLong, "0"},
        {"12.345.678.901.234", kCents, State::TooLong, "0"},
        {forty, kCents, State::TooLong, "0"},
        // where negatives are taken
        {"-0", kSigned, State::Amount, "0"},
        {"-1.234,56", kSigned, State::Amount, "-1234,56"},
        {"-,50", kSigned, State::Amount, "-0,5"},
        {"-6.5", kSigned, State::Amount, "-6,5"},
        {"-", kSigned, State::Partial, "0"},
        {"--1", kSigned, State::Invalid, "0"},
        {"1-", kSigned, State::Invalid, "0"},
        // four decimals ("Valor Pago")
        {"0,005", kFour, State::Amount, "0,005"},
        {"1,5000", kFour, State::Amount, "1,5"},
        {"100,004", kFour, State::Amount, "100,004"},
        {"1.5000", kFour, State::Invalid, "0"},
        {"1,23456", kFour, State::Invalid, "0"},
        {"6.5", kFour, State::Amount, "6,5"},
        {"1.500", kFour, State::Amount, "1500"},
        // whole numbers
        {"1.500", kWhole, State::Amount, "1500"},
        {"6.5", kWhole, State::Partial, "0"},
        {"1,5", kWhole, State::Invalid, "0"},
    };
    for (const auto& c : cases) {
        const db::TypedAmount r = readTypedAmount(QString::fromStdString(c.text), c.format);
        EXPECT_STREQ(name(r.state), name(c.state)) << c.text;
        EXPECT_EQ(r.value.toString(), QString(c.value)) << c.text;
        // only an amount or a blank stands for a value, blank for zero
        const bool valor = c.state == State::Amount || c.state == State::Empty;
        ASSERT_EQ(r.orZero().has_value(), valor) << c.text;
        if (valor) EXPECT_EQ(r.orZero()->toString(), QString(c.value)) << c.text;
    }
}

TEST(TypedAmount, KeepsEveryCentOfTheLongestAmount) {
    const db::TypedAmount r = readTypedAmount("9.999.999.999.999,99");
    ASSERT_TRUE(r.isAmount());
    EXPECT_EQ(r.value.units(), Q_INT64_C(99999999999999900));
    EXPECT_EQ(readTypedAmount("0,01").value.units(), 100);
}

// A rate column held as a double takes six decimals: every one typed reaches it, none through a
// rounding of its digits, and the whole digits leave room for them.
TEST(TypedAmount, ASixDecimalRateKeepsEveryDecimalTyped) {
    const AmountFormat six{6, 13, false};
    const struct {
        const char* text;
        State state;
        double exact;
    } cases[] = {
        {"0,012345", State::Amount, 0.012345},
        {"0,00137", State::Amount, 0.00137},
        {"6.5", State::Amount, 6.5},
        {"1.500,000001", State::Amount, 1500.000001},
        {"999999999999,999999", State::Amount, 999999999999.999999},
        {"0,0123456", State::Invalid, 0},
        {"1234567890123,5", State::TooLong, 0},
    };
    for (const auto& c : cases) {
        const db::TypedAmount r = readTypedAmount(c.text, six);
        EXPECT_STREQ(name(r.state), name(c.state)) << c.text;
        if (r.isAmount()) EXPECT_EQ(r.toDouble(), c.exact) << c.text;
    }
    EXPECT_EQ(readTypedAmount("0,012345", six).value.toString(), "0,0123");
    EXPECT_EQ(six.wholeDigitsTaken(), 12);
}
