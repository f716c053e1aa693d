/*
 * Tests the coloured strips of a window by what they paint and how they place their children. The
 * header is grabbed to an image and sampled at both ends and in the middle, then its shared
 * default colours are changed and put back. The bottom strip is shown in a real window, since
 * positions and visibility count only after layout.
 */
#include "BottomStrip.h"
#include "GradientHeader.h"
#include "ScopedState.h"
#include "ScreenNumberLabel.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each channel may differ by up to 23, which leaves room for rounding in the gradient.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

} // namespace

TEST(StripsTest, GradientRunsFromLeftToRightUnderTheCaption) {
    ui::GradientHeader header(" Dados do Veículo");
    header.resize(300, header.sizeHint().height());
    header.setColors(QColor(0, 0, 128), QColor(255, 255, 255));
    header.setTextColor(Qt::yellow);
    QImage image = header.grab().toImage();
    // Sampled near the bottom edge, clear of the caption's letters.
    const int y = image.height() - 2;
    EXPECT_TRUE(near(image.pixelColor(1, y), QColor(0, 0, 128)))
        << image.pixelColor(1, y).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(image.width() - 2, y), Qt::white));
    // Halfway along the 300 pixels each channel is the mean of both ends: (0 + 255) / 2 is about
    // 128 and (128 + 255) / 2 about 192.
    EXPECT_TRUE(near(image.pixelColor(150, y), QColor(128, 128, 192)));
    // Some caption pixels in the text colour on the left.
    int yellow = 0;
    for (int x = 0; x < 100; ++x)
        for (int row = 0; row < image.height(); ++row)
            if (near(image.pixelColor(x, row), Qt::yellow)) ++yellow;
    EXPECT_GT(yellow, 5);

    // New strips take the scheme's colours; the defaults are put back whatever happens here.
    const ui::GradientHeader before("X");
    // The defaults are static and outlive this test. The old ones are copied into the lambda now
    // and set again when the scope ends, even if a check fails.
    const ScopeExit restore(
        [start = before.startColor(), end = before.endColor(), text = before.textColor()] {
            ui::GradientHeader::setDefaultColors(start, end, text);
        });
    ui::GradientHeader::setDefaultColors(Qt::darkGreen, Qt::black, Qt::red);
    ui::GradientHeader other("X");
    EXPECT_EQ(other.startColor(), QColor(Qt::darkGreen));
    EXPECT_EQ(other.endColor(), QColor(Qt::black));
    EXPECT_EQ(other.textColor(), QColor(Qt::red));
}

TEST(StripsTest, ScreenNumberAndBottomStrip) {
    ui::ScreenNumberLabel label;
    label.setNumber(120);
    EXPECT_EQ(label.text(), QString(" N. TELA: 120"));
    // Zero means the screen has no number, so the text is empty instead of showing 0.
    label.setNumber(0);
    EXPECT_EQ(label.text(), QString());
    EXPECT_TRUE(label.toolTip().startsWith("Informativo do núm. ref. a esta tela"));

    QWidget window;
    auto* strip = new ui::BottomStrip(&window);
    auto* help = new QPushButton("Ajuda");
    auto* close = new QPushButton("Fechar");
    strip->addButton(help);
    strip->addButton(close);
    strip->setScreenNumber(35);
    strip->resize(500, strip->sizeHint().height());
    window.resize(500, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(strip->screenNumberLabel()->text(), QString(" N. TELA: 35"));
    EXPECT_TRUE(strip->screenNumberLabel()->isVisible());
    EXPECT_LT(strip->screenNumberLabel()->geometry().right(), help->geometry().left());
    EXPECT_LT(help->geometry().right(), close->geometry().left());
    EXPECT_GT(close->geometry().right(), 400); // against the right edge
    strip->setScreenNumber(0);
    EXPECT_FALSE(strip->screenNumberLabel()->isVisible());
}
