/*
 * Checks the conversion between Unicode text and Windows-1252 bytes, for single characters and
 * whole strings. The 256 bytes fall into three groups: those with a character outside Latin-1, the
 * undefined ones, and the rest, which equal their Latin-1 code. Each group is tried in both
 * directions, then characters that have no byte at all.
 */
#include "Cp1252.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// The 27 characters of bytes 0x80..0x9F, from the published Windows-1252 mapping table.
struct Mapping {
    unsigned char byte;
    char16_t unicode;
    const char* name;
};
constexpr Mapping kPublished[] = {
    {0x80, 0x20AC, "EURO SIGN"},
    {0x82, 0x201A, "SINGLE LOW-9 QUOTATION MARK"},
    {0x83, 0x0192, "LATIN SMALL LETTER F WITH HOOK"},
    {0x84, 0x201E, "DOUBLE LOW-9 QUOTATION MARK"},
    {0x85, 0x2026, "HORIZONTAL ELLIPSIS"},
    {0x86, 0x2020, "DAGGER"},
    {0x87, 0x2021, "DOUBLE DAGGER"},
    {0x88, 0x02C6, "MODIFIER LETTER CIRCUMFLEX ACCENT"},
    {0x89, 0x2030, "PER MILLE SIGN"},
    {0x8A, 0x0160, "LATIN CAPITAL LETTER S WITH CARON"},
    {0x8B, 0x2039, "SINGLE LEFT-POINTING ANGLE QUOTATION MARK"},
    {0x8C, 0x0152, "LATIN CAPITAL LIGATURE OE"},
    {0x8E, 0x017D, "LATIN CAPITAL LETTER Z WITH CARON"},
    {0x91, 0x2018, "LEFT SINGLE QUOTATION MARK"},
    {0x92, 0x2019, "RIGHT SINGLE QUOTATION MARK"},
    {0x93, 0x201C, "LEFT DOUBLE QUOTATION MARK"},
    {0x94, 0x201D, "RIGHT DOUBLE QUOTATION MARK"},
    {0x95, 0x2022, "BULLET"},
    {0x96, 0x2013, "EN DASH"},
    {0x97, 0x2014, "EM DASH"},
    {0x98, 0x02DC, "SMALL TILDE"},
    {0x99, 0x2122, "TRADE MARK SIGN"},
    {0x9A, 0x0161, "LATIN SMALL LETTER S WITH CARON"},
    {0x9B, 0x203A, "SINGLE RIGHT-POINTING ANGLE QUOTATION MARK"},
    {0x9C, 0x0153, "LATIN SMALL LIGATURE OE"},
    {0x9E, 0x017E, "LATIN SMALL LETTER Z WITH CARON"},
    {0x9F, 0x0178, "LATIN CAPITAL LETTER Y WITH DIAERESIS"},
};
// Bytes the table leaves undefined; they stand for the C1 control of the same value.
constexpr unsigned char kUndefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

// The expected literal at the end is split after \xE7 because the "a" that follows would be taken
// as one more hex digit.
TEST(Cp1252Test, PublishedMappingsOutsideLatin1BothWays) {
    // These 27 and the 5 in kUndefined fill the 32 values of 0x80..0x9F, so a lost row stops the
    // build.
    static_assert(std::size(kPublished) == 27);
    for (const Mapping& m : kPublished) {
        SCOPED_TRACE(m.name);
        const QChar c(m.unicode);
        EXPECT_EQ(os::cp1252::byteOf(c), m.byte);
        EXPECT_EQ(os::cp1252::charOf(m.byte), c);
        EXPECT_EQ(os::cp1252::encode(QString(c)), QByteArray(1, char(m.byte)));
        EXPECT_EQ(os::cp1252::decode(QByteArray(1, char(m.byte))), QString(c));
    }
    // All at once, in a text such as a workshop writes.
    EXPECT_EQ(os::cp1252::encode(QString::fromUtf8("“Peça” – 5 € … ‘ok’")),
              QByteArray("\x93Pe\xE7"
                         "a\x94 \x96 5 \x80 \x85 \x91ok\x92"));
}

TEST(Cp1252Test, Latin1BytesAreTheirOwnCharacters) {
    for (int b = 0; b < 256; ++b) {
        // Here a byte is not its own character in general: 0x80 is U+20AC, not U+0080.
        if (b >= 0x80 && b <= 0x9F) continue;
        EXPECT_EQ(os::cp1252::byteOf(QChar(char16_t(b))), b) << b;
        EXPECT_EQ(os::cp1252::charOf(static_cast<unsigned char>(b)), QChar(char16_t(b))) << b;
    }
    EXPECT_EQ(os::cp1252::encode(QString::fromUtf8("Ação Ñ ÿ")), QByteArray("A\xE7\xE3o \xD1 \xFF"));
    EXPECT_EQ(os::cp1252::decode(QByteArray("\xC9 \xAA\xBA")), QString::fromUtf8("É ªº"));
}

TEST(Cp1252Test, UndefinedBytesAndCharactersWithoutAByte) {
    for (unsigned char b : kUndefined) {
        // These make the round trip, so 0x81 gives U+0081 and U+0081 gives 0x81 again.
        EXPECT_EQ(os::cp1252::charOf(b), QChar(char16_t(b))) << int(b);
        EXPECT_EQ(os::cp1252::byteOf(QChar(char16_t(b))), b) << int(b);
    }
    // C1 controls whose byte the table gives to another character have no byte of their own.
    for (const Mapping& m : kPublished)
        EXPECT_EQ(os::cp1252::byteOf(QChar(char16_t(m.byte))), -1) << int(m.byte);
    // U+0100 is the first character past Latin-1, and U+2212 looks like the en dash of byte 0x96
    // but must not be replaced by it.
    for (char16_t u : {u'\u0100', u'\u20AD', u'\u4E2D', u'\u2212', u'\uFFFD'})
        EXPECT_EQ(os::cp1252::byteOf(QChar(u)), -1) << int(u);
    // U+0080 has no byte either, since 0x80 is the euro sign; each such character becomes one
    // question mark.
    EXPECT_EQ(os::cp1252::encode(QString::fromUtf8("a\u0080b\u4E2Dc\u0100")), QByteArray("a?b?c?"));
}

} // namespace
