#include "LayoutUnits.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace report;

// Whatever fonts the machine has (the report tests also run under a font set with the Liberation and URW
// fonts, which answer for these names), a report is laid out and drawn in the pinned DejaVu families.
TEST(PinnedFontsTest, DesignFontsDrawInTheirPinnedFamily) {
    const struct {
        QString design;
        QFont::StyleHint hint;
        QString drawn;
    } cases[] = {
        {"Arial", QFont::AnyStyle, "DejaVu Sans"},
        {"Verdana", QFont::AnyStyle, "DejaVu Sans"},
        {"Helvetica", QFont::AnyStyle, "DejaVu Sans"},
        {"Times New Roman", QFont::AnyStyle, "DejaVu Serif"},
        {"Courier New", QFont::AnyStyle, "DejaVu Sans Mono"},
        {"Fonte Inexistente", QFont::Monospace, "DejaVu Sans Mono"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.design.toStdString());
        QFont design(c.design, 10);
        design.setStyleHint(c.hint);
        for (const bool bold : {false, true}) {
            design.setBold(bold);
            const QFont drawing = units::drawingFont(design);
            EXPECT_EQ(QFontInfo(drawing).family(), c.drawn);
            EXPECT_EQ(QFontInfo(drawing).bold(), bold);
        }
    }
}

TEST(PinnedFontsTest, LinesFollowOneAnotherAndBreaksStartLines) {
    const QFont arial("Arial", 10);
    const auto lines = units::layOutLines("um\r\ndois\ntres quatro cinco seis sete oito nove dez onze doze",
                                          arial, 30, Qt::TextWordWrap);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "um");
    EXPECT_EQ(lines[1].text, "dois");
    EXPECT_TRUE(lines[2].text.startsWith("tres"));
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i].top, lines[i - 1].top + lines[i - 1].height - 1e-9) << i;
    EXPECT_DOUBLE_EQ(units::heightOf(lines), lines.back().top + lines.back().height);
    // Unwrapped, a long line stays one line.
    EXPECT_EQ(units::layOutLines("tres quatro cinco seis sete oito nove dez", arial, 10, 0).size(), 1u);
}

// The quick one-line answer never skips a layout that would have given two lines: every text and box
// width it calls one line lays out as one line, and it still answers for the plain texts that fit.
TEST(PinnedFontsTest, OneLineAnswerAgreesWithTheLayout) {
    const QFont arial("Arial", 8), negrito("Arial", 8, QFont::Bold), courier("Courier New", 10);
    const QString texts[] = {"",
                             "CONTA 123",
                             "tres quatro cinco seis sete oito nove dez",
                             "D'ARC & FILHOS LTDA - ME",
                             "palavra",
                             "um\r\ndois",
                             "um\ndois",
                             QString("um") + QChar::LineSeparator + "dois",
                             QString("um") + QChar::ParagraphSeparator + "dois",
                             "um\vdois",
                             "um\tdois tres",
                             "AÇÃO É ÓTIMA, À VISTA",
                             "     ",
                             "1.234.567,89"};
    int quick = 0;
    for (const QFont& font : {arial, negrito, courier}) {
        const QFontMetricsF metrics(units::drawingFont(font), units::drawingDevice());
        for (const QString& text : texts)
            for (const int flags : {0, int(Qt::TextWordWrap), int(Qt::TextWordWrap | Qt::AlignRight)})
                for (qreal width = 1; width <= 80; width += 0.25) {
                    if (!units::fitsOneLine(text, metrics, width, flags)) continue;
                    ++quick;
                    ASSERT_LE(units::layOutLines(text, font, width, flags).size(), 1u)
                        << text.toStdString() << " " << width << " " << flags;
                }
    }
    EXPECT_GT(quick, 1000) << "the plain texts that fit are answered without a layout";
    for (const QString& broken : {QString("um\ndois"), QString("um\r\ndois")})
        EXPECT_FALSE(units::fitsOneLine(
            broken, QFontMetricsF(units::drawingFont(arial), units::drawingDevice()), 80, 0));
}
