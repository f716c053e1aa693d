/*
 * Turns values into text under a mask whose sections, split by semicolons, serve positive,
 * negative and zero numbers. format() chooses by the stored type; numbers go on to formatNumber()
 * or formatAmount(), which supply rounded digits in their own way and share formatDigits() for
 * section and sign. There the mask is parsed or taken from a per-thread cache, the magnitude is
 * rounded to the section's decimals, and applySection() writes padding, grouping and literals.
 * Rounding works on decimal digits, not on binary fractions.
 */
#include "DisplayFormat.h"

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QVarLengthArray>

#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

namespace report {
namespace {

// One section of a mask in parsed form. For "#,##0.0# kg" it holds minInteger 1, minDecimals 1,
// maxDecimals 2, grouping on and the suffix " kg".
struct NumberSection {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool hasDigits = false;
};

// Splits at semicolons outside quotes. The quotes stay in the pieces because parseSection() still
// needs them to tell literals from digit signs. There is always at least one piece, and "0;;-"
// gives three with an empty middle one.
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

NumberSection parseSection(const QString& text) {
    enum class Part { Prefix, Digits, Suffix };
    NumberSection section;
    Part part = Part::Prefix;
    bool afterPoint = false;
    QChar quote;
    // A literal before the first digit sign belongs to the prefix; any later one closes the digits
    // for good.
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
        // Once the suffix has begun, digit signs are plain text: in "0-0" the suffix is "-0".
        if (!numeric || part == Part::Suffix) {
            literal(c);
            continue;
        }
        part = Part::Digits;
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            // A comma anywhere among the integer digits turns on grouping by threes; its exact
            // position does not matter. After the point it is ignored.
            if (!afterPoint) section.grouping = true;
        } else {
            section.hasDigits = true;
            if (afterPoint) {
                ++section.maxDecimals;
                // The last 0 sets the minimum, so "0.0#" needs one decimal and "0.#0" needs two.
                if (c == u'0') section.minDecimals = section.maxDecimals;
            } else if (c == u'0') {
                ++section.minInteger;
            }
        }
    }
    return section;
}

// The separators of the last locale asked for: QLocale builds them afresh on every call.
struct Separators {
    QString group;
    QString decimal;
};

// The reference points into per-thread storage and holds until this thread asks for another
// locale.
const Separators& separatorsOf(const QLocale& locale) {
    thread_local std::optional<QLocale> last;
    thread_local Separators separators;
    if (!last || !(*last == locale)) {
        last = locale;
        separators = Separators{locale.groupSeparator(), locale.decimalPoint()};
    }
    return separators;
}

// The sections of the last mask asked for, parsed once for all the values shown with it.
struct ParsedMask {
    QString mask;
    std::vector<NumberSection> sections;
    std::vector<bool> empty;
};

const ParsedMask& parsedMask(const QString& mask) {
    thread_local ParsedMask parsed;
    thread_local bool valid = false;
    // The flag matters for an empty first mask: it would equal the fresh cache and come back with
    // no sections. As with the separators, the result lasts until this thread asks for another
    // mask.
    if (!valid || parsed.mask != mask) {
        parsed.mask = mask;
        parsed.sections.clear();
        parsed.empty.clear();
        for (const QString& text : splitSections(mask)) {
            parsed.sections.push_back(parseSection(text));
            // Emptiness is noted from the raw text, because a quoted empty literal also parses to
            // nothing yet counts as a section that was given.
            parsed.empty.push_back(text.isEmpty());
        }
        valid = true;
    }
    return parsed;
}

// Builds the text from digits already rounded to the section's maxDecimals; it never rounds
// itself. The length is worked out first and the string filled in one pass, so a change to what is
// written needs the same change in the length.
QString applySection(const NumberSection& section, QStringView integerDigits, QStringView fraction,
                     const QLocale& locale) {
    // A section of literals alone prints just those, whatever the number: a zero section "-" shows
    // a dash.
    if (!section.hasDigits) return section.prefix + section.suffix;
    // Rounding gave maxDecimals digits; optional zeros at the end go. Under "0.0#", 1.50 becomes
    // 1.5 and 1.00 becomes 1.0.
    while (fraction.size() > section.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // All leading zeros go, even a lone one, and minInteger puts back what the mask asks for: 0.5
    // is ".5" under "#.#" and "0.5" under "0.0".
    while (integerDigits.startsWith(u'0'))
        integerDigits = integerDigits.mid(1);
    const Separators& separators = separatorsOf(locale);
    const qsizetype zeros = qMax<qsizetype>(0, section.minInteger - integerDigits.size());
    const qsizetype digits = integerDigits.size() + zeros;
    // Seven digits take (7 - 1) / 3 = 2 separators and three take none. Padding zeros count as
    // digits, so 5 under "0,000" gets a separator after its first zero.
    const qsizetype groups = section.grouping && digits > 3 ? (digits - 1) / 3 : 0;
    const qsizetype length = section.prefix.size() + digits + groups * separators.group.size() +
                             (fraction.isEmpty() ? 0 : separators.decimal.size() + fraction.size()) +
                             section.suffix.size();
    QString result(length, Qt::Uninitialized);
    QChar* out = result.data();
    auto put = [&out](QStringView part) { out = std::copy(part.begin(), part.end(), out); };
    put(section.prefix);
    for (qsizetype i = 0; i < digits; ++i) {
        // A separator goes in wherever a multiple of three digits remains: for 1234567 that is
        // before the 2 and before the 5.
        if (groups > 0 && i > 0 && (digits - i) % 3 == 0) put(separators.group);
        *out++ = i < zeros ? QChar(u'0') : integerDigits[i - zeros];
    }
    if (!fraction.isEmpty()) {
        put(separators.decimal);
        put(fraction);
    }
    put(section.suffix);
    Q_ASSERT(out == result.data() + length);
    return result;
}

bool allZeros(QStringView digits) {
    for (const QChar c : digits)
        if (c != u'0') return false;
    return true;
}

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows as 0.3. Very large or small
// values come out in exponent form.
QString generalNumber(double value, const QLocale& locale) {
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', locale.decimalPoint());
    return text;
}

} // namespace

namespace {

// The digits of |value| rounded half away from zero at `decimals` places, from its 15 significant
// digits; the integer digits are the first `point` of them.
struct RoundedDigits {
    QVarLengthArray<char16_t, 48> digits;
    qsizetype point = 0;
    QStringView all() const { return QStringView(digits.data(), digits.size()); }
    QStringView integer() const { return all().left(point); }
    QStringView fraction() const { return all().mid(point); }
};

// The 15 significant digits of `magnitude` (not negative), correctly rounded with halves upwards,
// and the power of ten of the first, as QString::number(magnitude, 'e', 14) gives them. Read from
// its 17 correctly rounded digits, which tell the 15th digit's rounding unless the two past it read
// "50", where the value may lie exactly halfway: false then.
bool significantDigits(double magnitude, char16_t (&digits)[15], int& exponent) {
    char text[40];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 16);
    if (error != std::errc()) return false;
    // "d.dddddddddddddddde[+-]x"
    char seventeen[17];
    int count = 0;
    const char* c = text;
    // Drops the point and stops at the exponent. Infinity and NaN yield fewer than 17 characters
    // and are turned down by the count check.
    for (; c < end && *c != 'e'; ++c)
        if (*c != '.' && count < 17) seventeen[count++] = *c;
    if (count != 17 || c == end) return false;
    if (seventeen[15] == '5' && seventeen[16] == '0') return false;
    const char* power = c + 1;
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
    if (power < end && *power == '+') ++power;
    if (std::from_chars(power, end, exponent).ec != std::errc()) return false;
    // Digits 16 and 17 reading "49" or less round down, "51" or more round up. The carry then runs
    // left through any nines.
    bool carry = seventeen[15] >= '5';
    for (int i = 14; i >= 0; --i) {
        char digit = seventeen[i];
        if (carry) {
            carry = digit == '9';
            digit = carry ? '0' : static_cast<char>(digit + 1);
        }
        digits[i] = static_cast<char16_t>(digit);
    }
    if (carry) {
        // 9.99...95 and up: 1.00...0 at the next power of ten.
        digits[0] = u'1';
        ++exponent;
    }
    return true;
}

// Takes the value to 15 significant digits first and rounds those at the wanted place. 2.675 is
// stored slightly low, as 2.6749999999999998, but its 15 digits read 2.67500000000000, so two
// decimals give 2.68.
RoundedDigits rounded(double value, int decimals) {
    char16_t digits[32];
    qsizetype count = 0;
    int exponent = 0;
    char16_t fast[15];
    if (significantDigits(std::fabs(value), fast, exponent)) {
        std::copy(std::begin(fast), std::end(fast), digits);
        count = 15;
    } else {
        // "d.dddddddddddddde[+-]x": the mantissa's 15 digits and the exponent.
        const QString scientific = QString::number(std::fabs(value), 'e', 14);
        const qsizetype e = scientific.indexOf(u'e');
        exponent = QStringView(scientific).mid(e + 1).toInt();
        for (qsizetype i = 0; i < e && count < 32; ++i)
            if (scientific[i] != u'.') digits[count++] = scientific[i].unicode();
    }
    const QStringView mantissa(digits, count);

    RoundedDigits r;
    qsizetype lead = 0;
    if (exponent >= 0) {
        r.point = exponent + 1;
    } else {
        r.point = 1;
        // Below 1 the integer part is a single 0 and `lead` shifts the mantissa right: 0.0123 has
        // exponent -2, so positions 0 and 1 read as zeros and the 1 stands at position 2.
        lead = -exponent;
    }
    const qsizetype cut = r.point + qMax(0, decimals);
    // The digit at `cut` decides the rounding; positions past the mantissa are zeros.
    auto digitAt = [&](qsizetype i) {
        i -= lead;
        return i >= 0 && i < mantissa.size() ? mantissa[i].unicode() : u'0';
    };
    r.digits.resize(cut);
    char16_t* out = r.digits.data();
    for (qsizetype i = 0; i < cut; ++i)
        out[i] = digitAt(i);
    // At two decimals 9.996 keeps 9, 9, 9 and the next digit is 6. The carry turns all three to
    // zeros, a 1 is put in front and the point moves on, giving 10.00.
    if (digitAt(cut) >= u'5') {
        qsizetype i = cut - 1;
        for (; i >= 0; --i) {
            if (out[i] == u'9') {
                out[i] = u'0';
            } else {
                ++out[i];
                break;
            }
        }
        if (i < 0) {
            r.digits.insert(r.digits.begin(), u'1');
            ++r.point;
        }
    }
    return r;
}

// The digits of an amount rounded half away from zero at `decimals` places, exactly from its units.
RoundedDigits roundedAmount(db::Money value, int decimals) {
    decimals = qMax(0, decimals);
    const int places = qMin(decimals, db::Money::kDecimals);
    const qint64 v = value.scaledTo(places);
    // Negated as unsigned, since the lowest qint64 has no positive counterpart in its own type.
    const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    char text[24];
    const char* const end = std::to_chars(text, text + sizeof text, magnitude).ptr;
    const qsizetype length = end - text;
    RoundedDigits r;
    // Pads to at least one integer digit: 5 units at two places become "005", read as 0 and 05.
    for (qsizetype i = length; i <= places; ++i)
        r.digits.append(u'0');
    for (const char* c = text; c < end; ++c)
        r.digits.append(char16_t(*c));
    // Decimals beyond those an amount holds are zeros.
    for (int i = places; i < decimals; ++i)
        r.digits.append(u'0');
    r.point = r.digits.size() - decimals;
    return r;
}

// A number through its mask's section: the negative one when the mask has it, the zero one for what
// rounds to zero. `round` gives the magnitude's digits at a number of decimals.
template <class Round>
QString formatDigits(bool negative, const QString& mask, const QLocale& locale, const Round& round) {
    const ParsedMask& parsed = parsedMask(mask);
    const auto& sections = parsed.sections;
    size_t chosen = 0;
    // A missing or empty negative section falls back to the first one, with a minus added below.
    if (negative && sections.size() >= 2 && !parsed.empty[1]) chosen = 1;
    const NumberSection& section = sections[chosen];

    const RoundedDigits r = round(section.maxDecimals);
    // Zero is judged after rounding: 0.4 under "0;;-" rounds to 0 and shows the dash.
    const bool zero = allZeros(r.all());
    if (zero && sections.size() >= 3 && !parsed.empty[2]) {
        const NumberSection& zeroSection = sections[2];
        const RoundedDigits z = rounded(0.0, zeroSection.maxDecimals);
        return applySection(zeroSection, z.integer(), z.fraction(), locale);
    }
    QString text = applySection(section, r.integer(), r.fraction(), locale);
    // A chosen negative section carries its own sign, so -5 under "0.00;(0.00)" is "(5.00)". What
    // rounds to zero in the first section gets no minus: -0.001 under "0.00" is "0.00".
    if (negative && chosen == 0 && !zero) text.prepend(u'-');
    return text;
}

} // namespace

// The sign is dropped; a caller that needs it must take it from the value.
void DisplayFormat::roundDecimal(double value, int decimals, QString& integerDigits,
                                 QString& fractionDigits) {
    const RoundedDigits r = rounded(value, decimals);
    integerDigits = r.integer().toString();
    fractionDigits = r.fraction().toString();
}

QString DisplayFormat::formatNumber(double value, const QString& mask, const QLocale& locale) {
    // Neither has decimal digits to round, so both print as nothing.
    if (std::isnan(value) || std::isinf(value)) return {};
    if (mask.isEmpty()) return generalNumber(value, locale);
    return formatDigits(value < 0, mask, locale, [value](int decimals) { return rounded(value, decimals); });
}

// With a mask the digits come from the amount's integer units and stay exact; without one it goes
// through a double and 15 significant digits.
QString DisplayFormat::formatAmount(db::Money value, const QString& mask, const QLocale& locale) {
    if (mask.isEmpty()) return generalNumber(value.toDouble(), locale);
    return formatDigits(value < db::Money(), mask, locale,
                        [value](int decimals) { return roundedAmount(value, decimals); });
}

// Judges by the stored type, so a string that reads as a number is not numeric.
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

// Dates and times use the mask as a Qt date format, while booleans and byte arrays ignore it.
QString DisplayFormat::format(const QVariant& value, const QString& mask, const QLocale& locale) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return locale.toString(value.toDate(), mask.isEmpty() ? QStringLiteral("dd/MM/yyyy") : mask);
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        if (!mask.isEmpty()) return locale.toString(dateTime, mask);
        // A time of exactly midnight is taken as a plain date, but only when no mask asks for the
        // time.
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
        // The amount's type id is assigned at run time, so it cannot be a case label and is tested
        // here.
        if (value.metaType() == QMetaType::fromType<db::Money>())
            return mask.isEmpty() ? value.toString() : formatAmount(value.value<db::Money>(), mask, locale);
        if (isNumeric(value))
            return mask.isEmpty() ? value.toString() : formatNumber(value.toDouble(), mask, locale);
        return value.toString();
    }
}

} // namespace report
