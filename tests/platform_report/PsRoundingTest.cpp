#include "DisplayFormat.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QString>

#include <cmath>

#include <gtest/gtest.h>

using namespace report;

namespace {

// The rounding as read from QString::number's 15 significant digits: the digits written out in full,
// then rounded half up at `decimals` places.
void PsReferenceRound(double value, int decimals, QString& integer, QString& fraction) {
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = scientific.indexOf(u'e');
    const int exponent = scientific.mid(e + 1).toInt();
    QString digits = scientific.left(e);
    digits.remove(u'.');
    qsizetype point = exponent + 1;
    if (exponent < 0) {
        digits.prepend(QString(-exponent, u'0'));
        point = 1;
    }
    const qsizetype cut = point + decimals;
    digits = digits.leftJustified(cut + 1, u'0');
    const bool up = digits[cut] >= u'5';
    digits.truncate(cut);
    if (up) {
        qsizetype i = cut - 1;
        for (; i >= 0 && digits[i] == u'9'; --i)
            digits[i] = u'0';
        if (i >= 0)
            digits[i] = QChar(digits[i].unicode() + 1);
        else {
            digits.prepend(u'1');
            ++point;
        }
    }
    integer = digits.left(point);
    fraction = digits.mid(point);
}

void PsExpectSameRounding(double value, int decimals) {
    QString integer, fraction, expectedInteger, expectedFraction;
    DisplayFormat::roundDecimal(value, decimals, integer, fraction);
    PsReferenceRound(value, decimals, expectedInteger, expectedFraction);
    ASSERT_EQ(integer + u'|' + fraction, expectedInteger + u'|' + expectedFraction)
        << QString::number(value, 'g', 17).toStdString() << " at " << decimals << " places";
}

// Amounts rounded for display take the digits QString::number shows, whichever way they are read:
// halves at the cents (1.005, 2.675), values whose 16th significant digit is an exact half (where
// correct roundings of the binary value may part), nines that carry into a new digit, tiny and huge
// magnitudes, and a spread of random values.
TEST(PsRounding, DigitsMatchThoseQStringNumberShows) {
    const double cases[] = {0.0,
                            0.5,
                            1.005,
                            2.675,
                            -1.005,
                            0.125,
                            9.995,
                            99.995,
                            999999.995,
                            0.0000001234,
                            1e-300,
                            123456789012345.5,
                            12345678901234.25,
                            1234567890123.125,
                            999999999999999.5,
                            9999999999999.995,
                            1.0000000000000049,
                            4.35,
                            1e22,
                            1.7976931348623157e308};
    for (const double value : cases)
        for (int decimals = 0; decimals <= 4; ++decimals)
            PsExpectSameRounding(value, decimals);

    QRandomGenerator random(20241231);
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, random.bounded(-6, 17));
        // Cents and half cents, as amounts are, and arbitrary binary fractions.
        const double cents = std::round(random.generateDouble() * 1e6) / 200.0;
        const double value = i % 2 ? cents : random.generateDouble() * magnitude;
        PsExpectSameRounding(i % 3 ? value : -value, random.bounded(0, 5));
    }
}

// The display of amounts in a mask rounds the same way in both signs and keeps the mask's zeros.
TEST(PsRounding, MaskedAmounts) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const struct {
        double value;
        const char* mask;
        const char* shown;
    } cases[] = {{1.005, "#,##0.00", "1,01"},
                 {-1.005, "#,##0.00", "-1,01"},
                 {999999.995, "#,##0.00", "1.000.000,00"},
                 {0.5, "#.00", ",50"},
                 {2.675, "0.00", "2,68"},
                 {12345678901234.25, "0.0", "12345678901234,3"}};
    for (const auto& c : cases)
        EXPECT_EQ(DisplayFormat::formatNumber(c.value, QString::fromLatin1(c.mask), brazil),
                  QString::fromUtf8(c.shown))
            << c.value << " " << c.mask;
}

} // namespace
