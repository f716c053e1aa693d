#include "AmountText.h"
#include "DbDateEdit.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(AmountTextTest, TextToAmount) {
    const db::AmountFormat signedCents{2, 13, true};
    const struct {
        const char* text;
        const char* value; // empty: no amount
    } cases[] = {{"1.234,56", "1234,56"},
                 {"1234,5", "1234,5"},
                 {"1.234", "1234"},
                 {"12.5", "12,5"},
                 {"12.50", "12,5"},
                 {"1.234.567", "1234567"},
                 {",5", "0,5"},
                 {"", ""},
                 {",", ""},
                 {"-1.234,56", "-1234,56"}};
    for (const auto& c : cases) {
        const db::TypedAmount r = db::readTypedAmount(c.text, signedCents);
        EXPECT_EQ(r.isAmount() ? r.value.toString() : QString(), QString(c.value)) << c.text;
    }
}

TEST(AmountTextTest, TypingRule) {
    ui::AmountValidator v(2);
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"1.234,56", true}, {"1,2,", false},         {"1,234", false},
                 {"1,2.", false},    {"12a", false},          {"-1", false},
                 {"", true},         {"1234567890123", true}, {"12345678901234", false}};
    for (const auto& c : cases) {
        QString s = c.text;
        int pos = 0;
        EXPECT_EQ(v.validate(s, pos) == QValidator::Acceptable, c.ok) << c.text;
    }
}

TEST(AmountTextTest, DateText) {
    EXPECT_EQ(ui::DbDateEdit::dateFromText("25/12/2026"), QVariant(QDate(2026, 12, 25)));
    EXPECT_EQ(ui::DbDateEdit::dateFromText("1/2/2026"), QVariant(QDate(2026, 2, 1)));
    EXPECT_EQ(ui::DbDateEdit::dateFromText("//"), QVariant());
    EXPECT_EQ(ui::DbDateEdit::dateFromText("29/02/2025"), std::nullopt);
    EXPECT_EQ(ui::DbDateEdit::dateFromText("25/12/26"), std::nullopt);
    EXPECT_EQ(ui::DbDateEdit::dateFromText("25/12/"), std::nullopt);
}
