/*
 * Turns report values into text by type and mask. format() picks the path; numbers go to
 * formatNumber(), which splits the mask at semicolons into sections for positive, negative and
 * zero. parseSection() reads the chosen section, roundDecimal() makes digit strings with as many
 * decimals as it allows, and applySection() joins these with padding, separators and literal text.
 */
#include "DisplayFormat.h"

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <string>

namespace report {
namespace {

struct NumberSection {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool hasDigits = false;
};

// Quotes stay in the pieces because parseSection() still needs them: "0;'a;b'" gives "0" and
// "'a;b'". There is at least one section, even for an empty mask.
QStringList splitSections(const QString& mask) {
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

// Reads prefix, digits and suffix in that order. "R$ #,##0.00" gives the prefix "R$ ", grouping,
// one minimum integer digit and two fixed decimals. The first literal after the digits starts the
// suffix, and from there even 0 and # are plain text.
NumberSection parseSection(const QString& text) {
    enum class Part { Prefix, Digits, Suffix };
    NumberSection section;
    Part part = Part::Prefix;
    bool afterPoint = false;
    QChar quote;
    auto literal = [&](QChar c) {
        if (part == Part::Prefix)
            section.prefix.append(c);
        else {
            part = Part::Suffix;
            section.suffix.append(c);
        }
    };
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal(c);
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        const bool numeric = c == u'0' || c == u'#' || c == u'.' || c == u',';
        if (!numeric || part == Part::Suffix) {
            literal(c);
            continue;
        }
        part = Part::Digits;
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            if (!afterPoint) section.grouping = true;
        } else {
            section.hasDigits = true;
            if (afterPoint) {
                ++section.maxDecimals;
                // The last 0 fixes the minimum: "0.0#" gives 1 to 2 decimals, "0.#0" always 2.
                if (c == u'0') section.minDecimals = section.maxDecimals;
            } else if (c == u'0') {
                ++section.minInteger;
            }
        }
    }
    return section;
}

QString applySection(const NumberSection& section, const QString& integerDigits, QString fraction,
                     const QLocale& locale) {
    // A section of literals alone, such as 'none', replaces the number entirely.
    if (!section.hasDigits) return section.prefix + section.suffix;
    // Only zeros beyond the minimum go: with "0.0#", the fraction "50" becomes "5" and "00"
    // becomes "0".
    while (fraction.size() > section.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString integer = integerDigits;
    // Drops even a lone zero, so 0.5 under "#.##" has no digit before the decimal point; a 0 in
    // the mask puts it back.
    while (integer.startsWith(u'0'))
        integer.remove(0, 1);
    while (integer.size() < section.minInteger)
        integer.prepend(u'0');
    if (section.grouping && integer.size() > 3) {
        const QString separator = locale.groupSeparator();
        // Runs from right to left so an inserted separator does not shift the places still to
        // come: 1234567 gets one at 4, then at 1.
        for (int i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, separator);
    }
    QString result = section.prefix + integer;
    if (!fraction.isEmpty()) result += locale.decimalPoint() + fraction;
    return result + section.suffix;
}

bool allZeros(const QString& digits) {
    for (const QChar c : digits)
        if (c != u'0') return false;
    return true;
}

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows as 0.3. There is no grouping,
// and very large or small values appear with an exponent.
QString generalNumber(double value, const QLocale& locale) {
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', locale.decimalPoint());
    return text;
}

} // namespace

// Rounds the decimal text of the value, half away from zero, instead of its binary form. 1.005 is
// stored slightly below that, but its 15 digits read 100500000000000; with 2 decimals the cut
// falls at index 3, the digit 5, and the result is "1" and "01". The sign is dropped and decimals
// must not be negative.
void DisplayFormat::roundDecimal(double value, int decimals, QString& integerDigits,
                                 QString& fractionDigits) {
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const int e = scientific.indexOf(u'e');
    QString mantissa = scientific.left(e);
    mantissa.remove(u'.');
    const int exponent = scientific.mid(e + 1).toInt();

    std::string digits = mantissa.toStdString();
    size_t point = 1;
    if (exponent >= 0) {
        point = static_cast<size_t>(exponent) + 1;
        if (digits.size() < point) digits.append(point - digits.size(), '0');
    } else {
        // Leading zeros keep the point after the first digit: 0.05 has exponent -2, so "5" becomes
        // "005".
        digits.insert(0, static_cast<size_t>(-exponent), '0');
    }
    const size_t cut = point + static_cast<size_t>(decimals);
    // Makes sure the digit that decides the rounding exists.
    if (digits.size() < cut + 1) digits.append(cut + 1 - digits.size(), '0');
    const bool up = digits[cut] >= '5';
    digits.resize(cut);
    if (up) {
        long i = static_cast<long>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran past the first digit: 9.995 with 2 decimals turns "999" into "000", then
        // "1000" with the point at 2, which is 10.00.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }
    integerDigits = QString::fromStdString(digits.substr(0, point));
    fractionDigits = QString::fromStdString(digits.substr(point));
}

QString DisplayFormat::formatNumber(double value, const QString& mask, const QLocale& locale) {
    if (std::isnan(value) || std::isinf(value)) return {};
    if (mask.isEmpty()) return generalNumber(value, locale);

    const QStringList sections = splitSections(mask);
    const bool negative = value < 0;
    int chosen = 0;
    // An empty second section falls back to the first, which then gets a minus sign below.
    if (negative && sections.size() >= 2 && !sections[1].isEmpty()) chosen = 1;
    NumberSection section = parseSection(sections[chosen]);

    QString integer;
    QString fraction;
    roundDecimal(value, section.maxDecimals, integer, fraction);
    // Judged after rounding, so 0.004 under "0.00" counts as zero and -0.004 gets no minus sign.
    const bool zero = allZeros(integer) && allZeros(fraction);
    if (zero && sections.size() >= 3 && !sections[2].isEmpty()) {
        section = parseSection(sections[2]);
        // The zero section may allow a different number of decimals, so the digits are made again.
        roundDecimal(0.0, section.maxDecimals, integer, fraction);
        return applySection(section, integer, fraction, locale);
    }
    QString text = applySection(section, integer, fraction, locale);
    // A negative section brings its own sign: -5 under "0.00;(0.00)" gives (5.00) without a minus,
    // in a locale with a decimal point.
    if (negative && chosen == 0 && !zero) text.prepend(u'-');
    return text;
}

// Null numbers are not numeric, so callers do not take them for 0.
bool DisplayFormat::isNumeric(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<db::Money>()) return true; // exact amounts
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return !value.isNull();
    default:
        return false;
    }
}

QString DisplayFormat::format(const QVariant& value, const QString& mask, const QLocale& locale) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return locale.toString(value.toDate(), mask.isEmpty() ? QStringLiteral("dd/MM/yyyy") : mask);
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        if (!mask.isEmpty()) return locale.toString(dateTime, mask);
        // A time of exactly midnight is treated as a date without a time.
        if (dateTime.time() == QTime(0, 0))
            return locale.toString(dateTime.date(), QStringLiteral("dd/MM/yyyy"));
        return locale.toString(dateTime, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QTime:
        return locale.toString(value.toTime(), mask.isEmpty() ? QStringLiteral("hh:mm:ss") : mask);
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), mask, locale);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        if (isNumeric(value))
            return mask.isEmpty() ? value.toString() : formatNumber(value.toDouble(), mask, locale);
        return value.toString();
    }
}

} // namespace report
