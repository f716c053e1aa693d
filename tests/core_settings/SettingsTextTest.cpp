/*
 * Checks three text helpers by calling them with literals: one rewrites a typed number with the
 * given decimal separator, one drops a trailing backslash, and one joins the first two parts of a
 * version with a date.
 */
#include "SettingsText.h"

#include <gtest/gtest.h>

TEST(SettingsTextTest, NumbersAsTheConfigurationStoresThem) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"0", "0"},       {"0,00", "0"},   {"15", "15"},    {"015", "15"},          {"12.5", "12,5"},
        {"12,5", "12,5"}, {"3.10", "3,1"}, {"3,10", "3,1"}, {"1.005", "1,01"},      {"2,994", "2,99"},
        {"9.999", "10"},  {",5", "0,5"},   {"7.", "7"},     {"1234567", "1234567"}, {"  60 ", "60"},
        {"", ""},         {"abc", ""},     {"1.2.3", ""},   {"1,2.3", ""},          {".", ""},
        {"1 000", ""},
    };
    // Numbers are rounded to two decimals and lose their trailing zeros: 1.005 becomes 1,01 and
    // 9.999 carries over to 10. A second separator or an inner space gives an empty text.
    for (const auto& c : cases)
        EXPECT_EQ(configNumberText(c.typed, ','), QString(c.stored)) << c.typed;
    EXPECT_EQ(configNumberText("12,5", '.'), "12.5");
}

TEST(SettingsTextTest, OneTrailingBackslashIsRemoved) {
    EXPECT_EQ(withoutTrailingBackslash("C:\\VELKORA\\Backup\\"), "C:\\VELKORA\\Backup");
    EXPECT_EQ(withoutTrailingBackslash("C:\\VELKORA\\Backup\\\\"), "C:\\VELKORA\\Backup\\");
    EXPECT_EQ(withoutTrailingBackslash("/dados"), "/dados");
    EXPECT_EQ(withoutTrailingBackslash(""), "");
}

TEST(SettingsTextTest, VersionLineKeepsMajorAndMinorWhole) {
    // The date follows as ddMMyy, so 8 September 2005 becomes 080905 after 7.2.
    EXPECT_EQ(versionWithDate("7.2.0.0", QDate(2005, 9, 8)), "7.2.080905");
    EXPECT_EQ(versionWithDate("10.1.0.0", QDate(2026, 12, 1)), "10.1.011226");
    EXPECT_EQ(versionWithDate("1.12.3.4", QDate(2024, 1, 31)), "1.12.310124");
}
