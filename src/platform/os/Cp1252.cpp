/*
 * Converts one character at a time, using a table for 0x80..0x9F and equal byte and code values
 * elsewhere. Every byte survives decode() followed by encode().
 */
#include "Cp1252.h"

namespace os {

namespace cp1252 {
namespace {

// 0x80..0x9F; 0 marks the five undefined bytes, which map to the C1 control of the same value.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QChar charOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0) return QChar(kHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

int byteOf(QChar c) {
    const char16_t u = c.unicode();
    // U+0080..U+009F are left to the table search: U+0081 has byte 0x81, but U+0080 has none,
    // because byte 0x80 belongs to U+20AC.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) return 0x80 + i;
    return -1;
}

QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = byteOf(c);
        // Works on UTF-16 units, so a character stored as a surrogate pair becomes two '?'.
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    // The cast matters where char is signed: 0x80 would otherwise be negative.
    for (char b : bytes)
        out.append(charOf(static_cast<unsigned char>(b)));
    return out;
}

} // namespace cp1252

} // namespace os
