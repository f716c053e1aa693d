/*
 * Checks the text that DisplayFormat gives for a value, a mask and a locale. A table of cases
 * drives one parameterized test and also a check that the cases print distinct names. The other
 * tests compare money amounts with the plain numbers they equal, and alternate masks and locales
 * to show that one call does not affect the next. Locales are passed explicitly, so the machine's
 * own settings play no part.
 */
#include "DisplayFormat.h"

#include "QtPrinters.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <set>
#include <string>

using report::DisplayFormat;

namespace {

struct FormatCase {
    QVariant value;
    const char* mask;
    const char* expected;
};

// The value with its type, since one mask and one text can belong to several cases.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << (c.value.isValid() ? c.value.typeName() : "null") << ' ' << c.value.toString().toStdString()
         << " as \"" << c.mask << "\" gives \"" << c.expected << '"';
}

// Carries no state of its own; the test body runs once for each entry of kCases.
class DisplayFormatCases : public ::testing::TestWithParam<FormatCase> {};

} // namespace

TEST_P(DisplayFormatCases, FormatsAsTheUserReadsIt) {
    const FormatCase& c = GetParam();
    // Masks and expected texts are UTF-8 literals, so both are decoded as such before they are
    // compared.
    EXPECT_EQ(DisplayFormat::format(c.value, QString::fromUtf8(c.mask),
                                    QLocale(QLocale::Portuguese, QLocale::Brazil)),
              QString::fromUtf8(c.expected));
}

namespace {
// Some decimals sit just under a half in binary: 1.005 is stored slightly below it, yet must give
// 1,01 and not 1,00. A negative that rounds to zero loses its sign. Mask sections stand for
// positive, negative and zero; with a single section the minus goes before the literal text, as in
// -R$ 5,00. An empty mask leaves numbers ungrouped and shows a time only when it is not midnight.
// Null gives empty text, and a string ignores a numeric mask.
const FormatCase kCases[] = {
    FormatCase{1234.56, "#,##0.00", "1.234,56"},
    FormatCase{-1234.5, "#,##0.00", "-1.234,50"},
    FormatCase{1234567.891, "#,###,##0.00", "1.234.567,89"},
    FormatCase{0.0, "#,##0.00", "0,00"},
    FormatCase{1.005, "#,##0.00", "1,01"},
    FormatCase{0.285, "0.00", "0,29"},
    FormatCase{1.255, "#0.00", "1,26"},
    FormatCase{-0.001, "#,##0.00", "0,00"},
    FormatCase{999.995, "#,##0.00", "1.000,00"},
    FormatCase{0.5, "#.00", ",50"},
    FormatCase{12.5, "0.0#", "12,5"},
    FormatCase{7, "000", "007"},
    FormatCase{qlonglong(1500000), "#,##0", "1.500.000"},
    FormatCase{1234.5, "", "1234,5"},
    FormatCase{42, "", "42"},
    FormatCase{-5.0, "'R$ '#,##0.00", "-R$ 5,00"},
    FormatCase{-5.0, "#,##0.00;(#,##0.00)", "(5,00)"},
    FormatCase{0.0, "#,##0.00;-#;'zero'", "zero"},
    FormatCase{QDate(2024, 2, 9), "dd/MM/yyyy", "09/02/2024"},
    FormatCase{QDate(2024, 2, 9), "", "09/02/2024"},
    FormatCase{QDateTime(QDate(2024, 2, 9), QTime(8, 5, 3)), "", "09/02/2024 08:05:03"},
    FormatCase{QDateTime(QDate(2024, 2, 9), QTime(0, 0)), "", "09/02/2024"},
    FormatCase{QVariant(), "#,##0.00", ""},
    FormatCase{QString("ABC"), "#,##0.00", "ABC"},
    FormatCase{QByteArray("Peça"), "", "Peça"}};
} // namespace

// Without this the parameterized test would have no cases to run.
INSTANTIATE_TEST_SUITE_P(Masks, DisplayFormatCases, ::testing::ValuesIn(kCases));

// A failure names its case: no two cases print alike.
TEST(DisplayFormatCaseNames, AreDistinct) {
    std::set<std::string> names;
    // insert() reports false in second when the name is already in the set, and the message then
    // shows the repeated name.
    for (const FormatCase& c : kCases)
        EXPECT_TRUE(names.insert(::testing::PrintToString(c)).second) << ::testing::PrintToString(c);
}

// Amounts read as the same numbers in floating point do, through every kind of mask: halves away
// from zero, carries, negative and zero sections, more decimals than an amount keeps; past the 15
// digits a double holds, the amount's own digits.
TEST(DisplayFormatAmounts, ReadAsTheirNumbersAndStayExact) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const char* const masks[] = {"#,##0.00",
                                 "#,###,##0.00",
                                 "0.00",
                                 "#.00",
                                 "0.0#",
                                 "#,##0",
                                 "000",
                                 "#,##0.000000",
                                 "'R$ '#,##0.00",
                                 "#,##0.00;(#,##0.00)",
                                 "#,##0.00;-#;'zero'"};
    // A unit is a ten-thousandth: 49 is 0.0049 and shows 0,00 with two decimals, 50 is 0.005 and
    // shows 0,01, and 9999950 is 999.995 and carries to 1.000,00. The longest value has 15 digits,
    // which a double still holds, so both ways of formatting must agree.
    const qint64 units[] = {0,       1,        49,    50,   -50,   5000, 12345678,     -12345678,
                            9999950, -9999950, 10050, 2850, 10000, -1,   123456789012, -987654321098765};
    for (const qint64 u : units)
        for (const char* mask : masks) {
            const db::Money amount = db::Money::fromUnits(u);
            EXPECT_EQ(DisplayFormat::format(QVariant::fromValue(amount), QString::fromUtf8(mask), brazil),
                      DisplayFormat::formatNumber(amount.toDouble(), QString::fromUtf8(mask), brazil))
                << u << " as " << mask;
        }
    // This has 18 digits, too many for a double, so the expected text is written out:
    // 12345678901234.5678 rounds to ,57.
    const db::Money large = db::Money::fromUnits(123456789012345678);
    EXPECT_EQ(DisplayFormat::format(QVariant::fromValue(large), QStringLiteral("#,##0.00"), brazil),
              QStringLiteral("12.345.678.901.234,57"));
}

// Masks and locales taking turns, as the columns of one line do: each value is shown with its own
// mask and its own locale's separators.
TEST(PrDisplayFormatTurns, EachValueTakesItsOwnMaskAndLocale) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QLocale states(QLocale::English, QLocale::UnitedStates);
    struct Turn {
        double value;
        const char* mask;
        // Points at one of the two locales above, which outlive the table.
        const QLocale* locale;
        const char* expected;
    };
    const Turn turns[] = {{1234567890.125, "#,##0.00", &brazil, "1.234.567.890,13"},
                          {1234.5, "#,##0.00", &states, "1,234.50"},
                          {-7.5, "0.0;(0.0)", &states, "(7.5)"},
                          {1234.5, "#,##0.00", &brazil, "1.234,50"},
                          {0.0, "#,##0.00;-#;'nada'", &brazil, "nada"},
                          {99.999, "#.00", &brazil, "100,00"},
                          {0.0, "#,##0.00", &brazil, "0,00"},
                          {-7.5, "0.0;(0.0)", &brazil, "(7,5)"}};
    // The second pass also covers the step from the last entry back to the first, so anything kept
    // from an earlier mask or locale would show.
    for (int pass = 0; pass < 2; ++pass)
        for (const Turn& t : turns)
            EXPECT_EQ(DisplayFormat::formatNumber(t.value, QString::fromUtf8(t.mask), *t.locale),
                      QString::fromUtf8(t.expected))
                << t.value << " as " << t.mask;
}
