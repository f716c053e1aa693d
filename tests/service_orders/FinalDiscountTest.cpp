#include "FinalDiscount.h"
#include "TestTexts.h"

#include <gtest/gtest.h>

TEST(FinalDiscountTest, ValueAndPercentageFollowEachOther) {
    struct Case {
        const char* tipo;
        const char* value;
        const char* percent;
        const char* parts;
        const char* services;
        const char* expectedValue;
        const char* expectedPercent;
    } cases[] = {
        {"V", "10", "0", "60", "40", "10", "10"},            // the percentage follows the value
        {"V", "10", "3", "20", "10", "10", "33.33"},         // rounded once: 1000 / 30
        {"V", "1", "0", "2.995", "0", "1", "33.33"},         // amounts rounded before use: 1 / 3.00
        {"V", "10", "7", "0", "0", "10", "7"},               // nothing to measure against: kept
        {"P", "99", "10", "60", "40", "10", "10"},           // the value follows the percentage
        {"P", "99", "0", "60", "40", "0", "0"},              // no percentage, no value
        {"P", "0", "12.5", "33.33", "0.01", "4.17", "12.5"}, // 4.1675 rounds half up
        {"P", "0", "0.5", "24.99", "0", "0.12", "0.5"},      // 0.12495: one rounding, not two
        {"P", "0", "0.5", "0.99", "0", "0", "0.5"},          // 0.00495
        {"", "5", "5", "60", "40", "5", "5"},                // no kind: left alone
    };
    for (const Case& c : cases) {
        const FinalDiscount d =
            FinalDiscount::adjusted(c.tipo, m(c.value), m(c.percent), m(c.parts), m(c.services));
        EXPECT_EQ(d.value, m(c.expectedValue)) << c.tipo << " " << c.value << " " << c.percent;
        EXPECT_EQ(d.percent, m(c.expectedPercent)) << c.tipo << " " << c.value << " " << c.percent;
    }
}
