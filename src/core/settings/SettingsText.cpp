/*
 * Turns typed numbers, texts ending in a backslash and version strings into the form the settings
 * use. The number conversion counts whole hundredths in integer arithmetic, so no binary
 * floating-point error can enter the rounding; the one-argument overload only supplies the
 * locale's separator.
 */
#include "SettingsText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace {
// Longest whole part accepted: keeps the hundredths inside 64 bits.
constexpr int kMaxWholeDigits = 15;

// True for an empty text too, which lets the caller accept ",5" and "5,". The extra bound rejects
// digits of other scripts, which isDigit accepts.
bool allDigits(const QString& s) {
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > '9') return false;
    return true;
}
} // namespace

QString configNumberText(const QString& typed, QChar decimalPoint) {
    QString text = typed.trimmed();
    if (text.isEmpty()) return {};
    bool negative = false;
    if (text.startsWith('-')) {
        negative = true;
        text.remove(0, 1);
    }
    text.replace(',', '.');
    const QStringList parts = text.split('.');
    if (parts.size() > 2) return {};
    QString whole = parts[0];
    const QString fraction = parts.size() == 2 ? parts[1] : QString();
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(whole) || !allDigits(fraction)) return {};
    while (whole.size() > 1 && whole.startsWith('0'))
        whole.remove(0, 1);
    if (whole.size() > kMaxWholeDigits) return {};

    qint64 hundredths = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    const QString cents = (fraction + "00").left(2);
    hundredths += cents.toLongLong();
    // Only the third decimal decides the rounding, on the magnitude without its sign: "1,995" is
    // 199 hundredths, goes up to 200 and prints "2".
    if (fraction.size() > 2 && fraction[2].unicode() >= '5') ++hundredths;

    QString out = QString::number(hundredths / 100);
    const qint64 rest = hundredths % 100;
    if (rest != 0) {
        QString decimals = QString::number(rest).rightJustified(2, '0');
        if (decimals.endsWith('0')) decimals.chop(1);
        out += decimalPoint + decimals;
    }
    // "-0,004" rounds to zero hundredths and comes out as "0", without the sign.
    if (negative && hundredths != 0) out.prepend('-');
    return out;
}

QString configNumberText(const QString& typed) {
    return configNumberText(typed, QLocale().decimalPoint().at(0));
}

QString withoutTrailingBackslash(const QString& text) {
    return text.endsWith('\\') ? text.left(text.size() - 1) : text;
}

QString versionWithDate(const QString& fileVersion, const QDate& date) {
    const QStringList parts = fileVersion.split('.');
    const QString majorMinor = parts.mid(0, 2).join('.');
    return majorMinor + "." + date.toString("ddMMyy");
}

QDate programFileDate() {
    return QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
}
