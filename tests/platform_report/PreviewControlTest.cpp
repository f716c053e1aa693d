/*
 * Drives a PreviewControl in a shown window with the pages of a sales report, through its methods
 * and through key presses, and checks its state, its signals and the size of its page widget.
 * Pages arrive in two ways: as a finished list, or as an empty list that the report fills while
 * its signal tells the preview to count again. The expected values rest on the report producing
 * three pages.
 */
#include "SalesReport.h"

#include "PreviewControl.h"

#include "QtPrinters.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Dark pixels, every second one in each direction.
int ink(const QImage& image) {
    int dark = 0;
    // Sampling every second row and column looks at a quarter of the pixels, so a 100 by 100 image
    // gives 2500 samples.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
}

class PreviewControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        preview.resize(600, 500);
        preview.show();
        // Page and viewport sizes and the grabbed image are only meaningful once the window is on
        // screen; a failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    }

    // Declared before the preview, so it is destroyed after it.
    SalesReport sales;
    PreviewControl preview;
};

} // namespace

TEST_F(PreviewControlTest, NavigationStaysWithinThePages) {
    // Both spies exist before setPages, so signals sent during that call are caught.
    QSignalSpy shown(&preview, &PreviewControl::pageShown);
    QSignalSpy available(&preview, &PreviewControl::pagesAvailable);
    preview.setPages(sales.report.generate());
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.currentPage(), 1);
    ASSERT_GE(available.count(), 1);
    EXPECT_EQ(available.last().at(0).toInt(), 3);

    struct Step {
        void (PreviewControl::*action)();
        int expected;
    };
    // Each step starts where the last one ended. Going back from page 1 and forward from page 3
    // stay put, yet still announce the page once.
    const Step steps[] = {{&PreviewControl::previousPage, 1}, {&PreviewControl::nextPage, 2},
                          {&PreviewControl::nextPage, 3},     {&PreviewControl::nextPage, 3},
                          {&PreviewControl::firstPage, 1},    {&PreviewControl::lastPage, 3},
                          {&PreviewControl::previousPage, 2}};
    for (const Step& step : steps) {
        shown.clear();
        (preview.*step.action)();
        EXPECT_EQ(preview.currentPage(), step.expected);
        ASSERT_EQ(shown.count(), 1);
        EXPECT_EQ(shown.last().at(0).toInt(), step.expected);
    }
    // Numbers out of range go to the nearest end: 99 to page 3 and -4 to page 1.
    preview.showPage(99);
    EXPECT_EQ(preview.currentPage(), 3);
    preview.showPage(-4);
    EXPECT_EQ(preview.currentPage(), 1);
}

TEST_F(PreviewControlTest, PlusAndMinusKeysZoomInStepsOfTen) {
    preview.setPages(sales.report.generate());
    QSignalSpy zoomed(&preview, &PreviewControl::zoomChanged);
    EXPECT_EQ(preview.zoom(), 100);
    const QSize at100 = preview.widget()->size();

    QTest::keyClick(&preview, '+');
    EXPECT_EQ(preview.zoom(), 110);
    QTest::keyClick(&preview, '-');
    QTest::keyClick(&preview, '-');
    EXPECT_EQ(preview.zoom(), 90);
    EXPECT_EQ(zoomed.count(), 3);
    EXPECT_LT(preview.widget()->width(), at100.width());
    EXPECT_NEAR(preview.widget()->width(), at100.width() * 0.9, 2);

    // Twenty steps of ten from 90 would end at -110, so the lower limit has to hold.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&preview, Qt::Key_Minus);
    EXPECT_EQ(preview.zoom(), PreviewControl::kMinimumZoom);
    preview.zoomTo100();
    EXPECT_EQ(preview.zoom(), 100);
    EXPECT_EQ(preview.widget()->size(), at100);

    preview.zoomToFit();
    EXPECT_LT(preview.zoom(), 100);
    EXPECT_LE(preview.widget()->width(), preview.viewport()->width());
    EXPECT_LE(preview.widget()->height(), preview.viewport()->height());
    // Fitting must also use the space: the page fills over nine tenths of the viewport's height.
    EXPECT_GT(preview.widget()->height(), preview.viewport()->height() * 0.9);
}

TEST_F(PreviewControlTest, PagesAppearAsTheReportProducesThem) {
    auto pages = std::make_shared<PageList>();
    preview.setPages(pages);
    EXPECT_EQ(preview.currentPage(), 0);
    QSignalSpy available(&preview, &PreviewControl::pagesAvailable);
    // Sender and receiver share a thread, so the preview recounts during generate and the three
    // signals are in when it returns.
    QObject::connect(&sales.report, &Report::pageAvailable, &preview, &PreviewControl::refreshPageCount);
    sales.report.generate(*pages);
    ASSERT_EQ(available.count(), 3);
    EXPECT_EQ(available.at(0).at(0).toInt(), 1);
    EXPECT_EQ(available.at(2).at(0).toInt(), 3);
    EXPECT_EQ(preview.currentPage(), 1);
    preview.lastPage();
    EXPECT_EQ(preview.currentPage(), 3);
    // The shown page is painted on the real widget: its text is ink on the paper.
    EXPECT_GT(ink(preview.widget()->grab().toImage()), 200);
}
