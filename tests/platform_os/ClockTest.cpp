/*
 * Checks a process-wide clock that either follows the system clock or stands at a fixed moment,
 * and the regional date text built from it. Both keep static state, so the fixture resets them
 * after each test. The tests set the moment directly with setFixed and reset, or through a scoped
 * FixedClock that puts back what it found.
 */
#include "Clock.h"
#include "FixedClock.h"
#include "QtPrinters.h"
#include "RegionalDateFormat.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class ClockTest : public ::testing::Test {
protected:
    // Also runs after a failed assertion, so a moment or format left set cannot reach the next
    // test.
    void TearDown() override {
        os::Clock::reset();
        os::RegionalDateFormat::reset();
    }
};

// The clock read between two readings of the system clock, and still advancing with it.
void expectSystemTime() {
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime first = os::Clock::now();
    const QDate day = os::Clock::today();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, first);
    EXPECT_LE(first, after);
    // Midnight may pass between the readings, so the day may match either end.
    EXPECT_TRUE(day == before.date() || day == after.date()) << day.toString(Qt::ISODate).toStdString();
    // A frozen reading of "now" would stay behind the system clock.
    while (QDateTime::currentDateTime() <= after) {
    }
    // The loop has moved the system clock past "after", so the strict comparison holds even at
    // millisecond resolution.
    EXPECT_GT(os::Clock::now(), after);
}

TEST_F(ClockTest, FollowsTheSystemClockUntilFixed) {
    EXPECT_FALSE(os::Clock::isFixed());
    expectSystemTime();

    const QDateTime moment(QDate(2024, 1, 5), QTime(23, 59, 30));
    os::Clock::setFixed(moment);
    EXPECT_TRUE(os::Clock::isFixed());
    EXPECT_EQ(os::Clock::now(), moment);
    EXPECT_EQ(os::Clock::today(), QDate(2024, 1, 5));
    EXPECT_EQ(os::Clock::time(), QTime(23, 59, 30));

    os::Clock::reset();
    EXPECT_FALSE(os::Clock::isFixed());
    expectSystemTime();
}

TEST_F(ClockTest, FixedClockPutsBackWhatWasThere) {
    const QDateTime outer(QDate(2023, 12, 31), QTime(10, 0));
    {
        os::FixedClock fixed(outer);
        {
            os::FixedClock inner(QDateTime(QDate(2024, 2, 29), QTime(8, 0)));
            EXPECT_EQ(os::Clock::today(), QDate(2024, 2, 29));
        }
        // The inner clock must put back the outer moment, not the system time.
        EXPECT_EQ(os::Clock::now(), outer);
    }
    EXPECT_FALSE(os::Clock::isFixed());
}

TEST_F(ClockTest, RegionalDateFormatWritesTodayInTheShortFormat) {
    os::FixedClock fixed(QDateTime(QDate(2024, 1, 5), QTime(9, 0)));
    const struct {
        const char* format;
        const char* today;
    } cases[] = {
        {"dd/MM/yyyy", "05/01/2024"},
        {"d/M/yyyy", "5/1/2024"},
        {"yyyy-MM-dd", "2024-01-05"},
        {"dd/MM/yy", "05/01/24"},
    };
    for (const auto& c : cases) {
        os::RegionalDateFormat::setOverride(c.format);
        EXPECT_EQ(os::RegionalDateFormat::shortFormat(), c.format);
        EXPECT_EQ(os::RegionalDateFormat::today(), c.today) << c.format;
    }
    // The loop's last override, dd/MM/yy, is still in force here, so the order of the cases
    // matters.
    EXPECT_EQ(os::RegionalDateFormat::format(QDate(2007, 1, 24)), "24/01/07");

    os::RegionalDateFormat::reset();
    EXPECT_EQ(os::RegionalDateFormat::shortFormat(), QLocale::system().dateFormat(QLocale::ShortFormat));
    EXPECT_EQ(
        os::RegionalDateFormat::today(),
        QLocale::system().toString(QDate(2024, 1, 5), QLocale::system().dateFormat(QLocale::ShortFormat)));
}

} // namespace
