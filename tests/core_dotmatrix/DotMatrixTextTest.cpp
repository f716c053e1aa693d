/*
 * Checks the text helpers beneath the dot-matrix layouts directly on strings, with no page file,
 * database or window. They follow a text onto the page and off it again: accents are folded, the
 * text is aligned in its width and placed in a line, and a finished page file is split into lines,
 * stripped of printer codes and counted into pages. The alignment and logo tables carry a case
 * name that is printed on failure, so a new case needs only a new row.
 */
#include "ImpMatricialU.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString ESCDotMatrixText = QString(QChar(27));

struct AlignCase {
    const char* name;
    QString text;
    int width;
    // "E" aligns left and "D" right; another letter centres.
    QString alignment;
    QString expected;
};

} // namespace

TEST(DotMatrixText, AccentsFoldByTheFixedMap) {
    EXPECT_EQ(Retira_Acentos("São João"), "Sao Joao");
    EXPECT_EQ(Retira_Acentos("ñ"), "N");
    EXPECT_EQ(Retira_Acentos("Nº 5"), "N. 5");
    EXPECT_EQ(Retira_Acentos("è ö"), "è ö"); // outside the map
    // Each accented letter gives exactly one character, so folding leaves the columns of a line
    // where they were. The lower-case ñ gives a capital N.
    EXPECT_EQ(Retira_Acentos(QStringLiteral("àâêôûãõáéíóúçüñÀÂÄÊÔÛÃÕÁÉÍÓÚÇÜº")),
              "aaeouaoaeioucuNAAAEOUAOAEIOUCU.");
    EXPECT_EQ(Retira_Acentos(ESCDotMatrixText + "EAÇÃO"), ESCDotMatrixText + "EACAO");
}

TEST(DotMatrixText, RepeatText) {
    EXPECT_EQ(Repete_Texto("ab", 3), "ababab");
    EXPECT_EQ(Repete_Texto("=", 1), "=");
    // A count of zero or below gives an empty text, so callers may pass a computed difference.
    EXPECT_EQ(Repete_Texto("ab", 0), "");
    EXPECT_EQ(Repete_Texto("ab", -2), "");
}

TEST(DotMatrixText, Alignment) {
    const QString bold = ESCDotMatrixText + "EABC" + ESCDotMatrixText + "F";
    // Centring ABC in 10 leaves seven blanks, four in front and three behind, so the odd one goes
    // to the left. Only left alignment cuts: a width of 22 with ESC E in front leaves room for 20
    // letters, as the code uses up two.
    const AlignCase cases[] = {
        {"left cuts", "ABCDEFGHIJKL", 10, "E", "ABCDEFGHIJ"},
        {"left keeps a short text as it is", "ABC", 10, "E", "ABC"},
        {"left counts the codes", ESCDotMatrixText + "E" + "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 22, "E",
         ESCDotMatrixText + "E" + "ABCDEFGHIJKLMNOPQRST"},
        {"right pads on the left", "ABC", 10, "D", "       ABC"},
        {"right keeps a longer text whole", "ABCDEFGHIJKL", 10, "D", "ABCDEFGHIJKL"},
        {"centre", "ABC", 10, "C", "    ABC   "},
        {"centre, odd spare", "AB", 9, "C", "    AB   "},
        {"any other alignment centres", "ABC", 10, "X", "    ABC   "},
        {"centre leaves the bold codes out", bold, 10, "C", "   " + bold},
        {"centre counts each code once",
         ESCDotMatrixText + "EA" + ESCDotMatrixText + "EB" + ESCDotMatrixText + "F", 10, "C",
         "  " + ESCDotMatrixText + "EA" + ESCDotMatrixText + "EB" + ESCDotMatrixText + "F"},
        {"centre keeps a longer text whole", "ABCDEFGHIJKL", 10, "C", "ABCDEFGHIJKL"},
        {"empty stays empty, left", "", 10, "E", ""},
        {"empty stays empty, right", "", 10, "D", ""},
        {"empty stays empty, centred", "", 10, "C", ""},
    };
    for (const AlignCase& c : cases)
        EXPECT_EQ(alignText(c.text, c.width, c.alignment), c.expected) << c.name;
}

TEST(DotMatrixText, PlacingNeverDropsCharacters) {
    QString line(10, ' ');
    // Columns count from 1 and the text overwrites what is there instead of pushing it along: ABC
    // at 5 takes columns 5 to 7.
    placeText(line, "ABC", 5);
    EXPECT_EQ(line, "    ABC   ");
    placeText(line, "", 1);
    EXPECT_EQ(line, "    ABC   ");
    // Past the end the line grows.
    placeText(line, "XYZ", 9);
    EXPECT_EQ(line, "    ABC XYZ");
    // The line ends at column 11, so columns 12 to 14 are filled with blanks first.
    placeText(line, "12", 15);
    EXPECT_EQ(line, "    ABC XYZ   12");
    // A column before the first counts as the first.
    placeText(line, "#", 0);
    EXPECT_EQ(line, "#   ABC XYZ   12");
    placeText(line, "$$", -5);
    EXPECT_EQ(line, "$$  ABC XYZ   12");
}

TEST(DotMatrixText, LogoLines) {
    struct LogoCase {
        const char* name;
        QString logo;
        QStringList expected;
    };
    // The result has four entries in each case, padded with empty ones, so a header can read all
    // four without checking the count.
    const LogoCase cases[] = {
        {"four lines", "AUTO\r\nRUA 1\r\nCENTRO\r\nFONE 1234", {"AUTO", "RUA 1", "CENTRO", "FONE 1234"}},
        {"two lines, no final break: the last line is kept", "AUTO\r\nRUA 1", {"AUTO", "RUA 1", "", ""}},
        {"two lines with a final break", "AUTO\r\nRUA 1\r\n", {"AUTO", "RUA 1", "", ""}},
        {"one line", "AUTO CENTER", {"AUTO CENTER", "", "", ""}},
        {"empty", "", {"", "", "", ""}},
        {"the fourth line stops at its break and at 19 characters",
         "A\r\nB\r\nC\r\nD\r\nE",
         {"A", "B", "C", "D"}},
        {"the fourth line is cut",
         "A\r\nB\r\nC\r\n1234567890123456789012",
         {"A", "B", "C", "1234567890123456789"}},
        {"line feeds alone", "AUTO\nRUA 1\nCENTRO", {"AUTO", "RUA 1", "CENTRO", ""}},
    };
    for (const LogoCase& c : cases)
        EXPECT_EQ(logoLines(c.logo), c.expected) << c.name;
}

TEST(DotMatrixText, PrinterCodesLeaveTheDisplay) {
    const QString codes[] = {ESCDotMatrixText + "E",  ESCDotMatrixText + "F",
                             ESCDotMatrixText + "-1", ESCDotMatrixText + ESCDotMatrixText + "0",
                             ESCDotMatrixText + "0",  ESCDotMatrixText + "1",
                             ESCDotMatrixText + "4",  ESCDotMatrixText + "5",
                             QString(QChar(18)),      QString(QChar(12)),
                             ESCDotMatrixText + "P",  ESCDotMatrixText + QChar(15),
                             ESCDotMatrixText + "M",  ESCDotMatrixText + "2"};
    // The code stands once in the middle and once at the end, so removing just the first
    // occurrence would fail.
    for (const QString& code : codes)
        EXPECT_EQ(Retira_Codigos_Impressora("A" + code + "B" + code), "AB") << code.toLatin1().toHex().data();

    // ESC ESC "0" goes whole before ESC "0" is looked at.
    EXPECT_EQ(Retira_Codigos_Impressora(ESCDotMatrixText + ESCDotMatrixText + "0X"), "X");
    // Nothing but the codes is taken out, however long the line.
    const QString longLine = ESCDotMatrixText + "E" + QString(120, 'x') + ESCDotMatrixText + "F" + "END";
    EXPECT_EQ(Retira_Codigos_Impressora(longLine), QString(120, 'x') + "END");
    // The list form keeps one entry per line, even when nothing is left of it; dropping entries
    // would shift the page positions.
    EXPECT_EQ(Retira_Codigos_Impressora(
                  QStringList{ESCDotMatrixText + "M" + ESCDotMatrixText + "2ABC", "", QString(QChar(12))}),
              (QStringList{"ABC", "", ""}));
}

TEST(DotMatrixText, PageFileLinesAndPages) {
    EXPECT_EQ(pageFileLines("A\r\nB\r\n"), (QStringList{"A", "B"}));
    EXPECT_EQ(pageFileLines("A\r\n\r\nB"), (QStringList{"A", "", "B"}));
    // The file holds one byte per character; 0xE3 is ã in the Windows code page.
    EXPECT_EQ(pageFileLines("S\xe3o\r\n"), QStringList{QStringLiteral("São")});
    EXPECT_EQ(pageFileLines(""), QStringList{});

    // Pages of 3 lines and their 4 empty lines.
    QStringList lines{"1", "2", "3", "", "", "", "", "4", "5"};
    // A page takes 3 + 4 = 7 lines, so the eighth of these nine lines opens the second page.
    EXPECT_EQ(pageCount(lines, 3), 2);
    EXPECT_EQ(pageCount(lines.mid(0, 7), 3), 1);
    lines << "6"
          << ""
          << ""
          << ""
          << ""
          << "";
    // There are now 15 lines. Two pages fill 14, and the last, empty one must not count as a
    // third.
    EXPECT_EQ(pageCount(lines, 3), 2); // the form feed's empty line starts no page
    EXPECT_EQ(pageCount({}, 3), 1);
    // With no usable page length the whole text is one page, which also avoids dividing by zero.
    EXPECT_EQ(pageCount(lines, 0), 1);
    EXPECT_EQ(pageFirstLine(1, 3), 0);
    EXPECT_EQ(pageFirstLine(2, 3), 7);
    // Two pages of 62 + 4 lines come before the third: 2 x 66 = 132.
    EXPECT_EQ(pageFirstLine(3, 62), 132);
}
