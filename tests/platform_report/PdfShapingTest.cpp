/*
 * Checks that a quick way of shaping plain text gives the same result as the full layout, and that
 * it declines the texts it can't handle. A corpus of fixed, paired and random texts runs through
 * PlainShaper in many fonts; each shape it returns is compared with the one Shaper makes for the
 * same font and text. An empty result means the text has to take the full layout, so the tests
 * also count how often the short way was taken.
 */
#include "PdfShaping.h"
#include "LayoutUnits.h"

#include <QFont>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using report::pdf::PlainShaper;
using report::pdf::Shaper;
using report::pdf::TextShape;

// Named: the unity build joins this file with the other tests.
namespace pdf_shaping_test {

// Texts a report shows: amounts, codes, names with accents, spaces at either end, kerned capitals,
// ligatures, signs.
QStringList corpus() {
    QStringList texts = {"1.234,56",
                         "-12,00",
                         "(1.000,00)",
                         "0,00",
                         "100,00 %",
                         "12/2024",
                         "31/12/2024 23:59",
                         "CONTA 12345",
                         "TOTAL GERAL",
                         "Financeiro",
                         "AVALIAÇÃO",
                         "Ação çãõ ÁÉÍÓÚ ü ß",
                         "office",
                         "affluent",
                         "fly fish fjord",
                         "WAVE Tây LTA",
                         "  leading",
                         "trailing  ",
                         "   ",
                         " ",
                         "A V A",
                         "To",
                         "Yo.",
                         "\"quoted\" 'single'",
                         "R$ 1.234.567,89",
                         "x",
                         "§ ª º ± × ÷"};
    // Every plain character alone, and pairs of the ones most often kerned or joined.
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (c <= 0x7E || (c >= 0xA1 && c != 0xAD)) texts << QString(QChar(c));
    // Each of these 38 characters is followed by each of them, itself included, which gives 1,444
    // pairs such as "AV", "fi", "ff" and "1,".
    const QString kerned = "AVTWYLPFfiltr.,-0123456789 ()/:ÁÉçãõ'\"";
    for (const QChar a : kerned)
        for (const QChar b : kerned)
            texts << QString(a) + b;
    // And texts of random plain characters, one in four a space.
    QString plainCharacters;
    // Starts at 0x21, not 0x20, so that spaces come only from the one-in-four draw below. The
    // codes 0x7F to 0xA0 and the soft hyphen 0xAD stay out here as above.
    for (char16_t c = 0x21; c <= 0xFF; ++c)
        if (c <= 0x7E || (c >= 0xA1 && c != 0xAD)) plainCharacters += QChar(c);
    // The fixed seed yields the same texts on every run, so a mismatch can be reproduced.
    QRandomGenerator random(20241231);
    for (int i = 0; i < 1500; ++i) {
        QString text;
        // The length is 1 to 24, never 0; the shaping test calls front() on corpus texts, which
        // needs at least one character.
        for (int k = 1 + random.bounded(24); k > 0; --k)
            text += random.bounded(4) == 0 ? QChar(u' ')
                                           : plainCharacters.at(random.bounded(plainCharacters.size()));
        texts << text;
    }
    return texts;
}

// The plain shape, where there is one, is the layout's to the 64th of a unit.
testing::AssertionResult sameShape(const TextShape& plain, const TextShape& full) {
    // The tolerance only absorbs floating-point noise: a shift of one 64th, 0.015625, is far above
    // it and fails.
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
    // This has to come before runs[0] is read. It also fails a text that the layout splits into
    // several runs.
    if (full.runs.size() != 1 || plain.runs.size() != 1)
        return testing::AssertionFailure() << "runs " << plain.runs.size() << " against " << full.runs.size();
    const auto& p = plain.runs[0];
    const auto& f = full.runs[0];
    if (p.face != f.face || p.size != f.size) return testing::AssertionFailure() << "face or size";
    // Equal glyph lists have equal lengths, so the loop below can index both runs by the plain
    // run's count. It relies on each run holding one position and one advance per glyph.
    if (p.glyphs != f.glyphs) return testing::AssertionFailure() << "glyphs";
    if (p.characters != f.characters) return testing::AssertionFailure() << "characters";
    for (qsizetype i = 0; i < p.glyphs.size(); ++i)
        if (!near(p.positions[i].x(), f.positions[i].x()) || !near(p.positions[i].y(), f.positions[i].y()) ||
            !near(p.advances[i], f.advances[i]))
            return testing::AssertionFailure()
                   << "glyph " << i << " at " << p.positions[i].x() << " against " << f.positions[i].x();
    if (!near(plain.width, full.width) || !near(plain.advance, full.advance))
        return testing::AssertionFailure() << "width " << plain.width << "/" << full.width << ", advance "
                                           << plain.advance << "/" << full.advance;
    if (!near(plain.ascent, full.ascent) || !near(plain.height, full.height) ||
        plain.control != full.control || plain.slanted != full.slanted)
        return testing::AssertionFailure() << "line measures";
    return testing::AssertionSuccess();
}

TEST(PdfShaping, PlainTextsShapeAsTheLayoutShapesThem) {
    const QStringList texts = corpus();
    // Five families, four sizes, bold and italic on or off: 80 fonts, each running the whole
    // corpus.
    for (const char* family : {"Arial", "Times New Roman", "Courier New", "DejaVu Sans", "Sans Serif"})
        for (const int points : {6, 8, 10, 14})
            for (const bool bold : {false, true})
                for (const bool italic : {false, true}) {
                    QFont design(family, points);
                    design.setBold(bold);
                    design.setItalic(italic);
                    const QFont drawing = report::units::drawingFont(design);
                    // Taken from the drawing font, so oblique counts as well as italic, and handed
                    // to both shapers alike.
                    const bool slanted = drawing.style() != QFont::StyleNormal;
                    // Both shapers and both counters start afresh for each font, so the counts
                    // checked below belong to that font alone.
                    Shaper shaper;
                    PlainShaper plain;
                    int shortcuts = 0;
                    int amounts = 0;
                    for (const QString& text : texts) {
                        const std::optional<TextShape> quick = plain.shape(shaper, drawing, text, slanted);
                        // Declining is allowed and is no mismatch; the counts after the loop keep
                        // the test from passing when nearly everything is declined.
                        if (!quick) continue;
                        ++shortcuts;
                        // Counts texts that start with a digit and hold a comma: "1.234,56" and
                        // the pair "0," count, "-12,00" and "R$ 1.234.567,89" don't.
                        if (text.contains(u',') && text.front().isDigit()) ++amounts;
                        EXPECT_TRUE(sameShape(*quick, shaper.shape(drawing, text, slanted)))
                            << family << " " << points << (bold ? " bold" : "") << (italic ? " italic" : "")
                            << ": \"" << text.toStdString() << "\"";
                    }
                    // Most texts take the short way; amounts always.
                    EXPECT_GT(shortcuts, texts.size() / 2) << family << " " << points;
                    EXPECT_GE(amounts, 3) << family << " " << points;
                }
}

// Only whether a shape comes back matters here. The texts cover the empty string, tab, line break,
// no-break space, soft hyphen, a C1 control, a combining accent, and characters above 0xFF such as
// the euro sign.
TEST(PdfShaping, TextsOutsideLatin1OrWithControlsGoTheLongWay) {
    const QFont drawing = report::units::drawingFont(QFont("DejaVu Sans", 10));
    Shaper shaper;
    PlainShaper plain;
    for (const QString& text :
         {QString(), QString("a\tb"), QString("linha\nnova"), QString("a\u00A0b"), QString("co\u00ADop"),
          QString("Ωmega"), QString("e\u0301"), QString("€ 10,00"), QString("\u0080x")})
        EXPECT_FALSE(plain.shape(shaper, drawing, text, false)) << text.toStdString();
    // The same shaper and font still accept a plain amount, so the refusals above stem from the
    // texts; without this, a PlainShaper that declined everything would pass.
    EXPECT_TRUE(plain.shape(shaper, drawing, "10,00", false));
}

} // namespace pdf_shaping_test
