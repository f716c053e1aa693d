/*
 * Checks the typing rule for amounts and the reading of typed dates by direct calls, with no
 * window or database. Amount texts go whole through a validator, and a dropped one must also give
 * its reason and the message built from it. Dates have three outcomes: a date, an empty QVariant
 * for a blank text, and nullopt for a text that is no date.
 */
#include "AmountText.h"
#include "DbDateEdit.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

// What the typing rule adds to the reader: a text that is an amount (or blank) is kept, one that more
// typing can still make an amount is kept as half-typed, anything else is dropped, remembering why.
TEST(AmountTextTest, TheTypingRuleKeepsHoldsOrDrops) {
    using V = QValidator::State;
    using Lido = db::TypedAmount::State;
    // Two decimals, 13 digits before the comma, no minus sign: "-1" is dropped here but kept under
    // signedCents.
    const db::AmountFormat cents{2, 13, false};
    const db::AmountFormat signedCents{2, 13, true};
    const struct {
        const char* text;
        db::AmountFormat format;
        V state;
        Lido refusal = Lido::Invalid; // read only when dropped
    } cases[] = {
        {"1.234,56", cents, V::Acceptable},
        {"", cents, V::Acceptable},
        {"1234567890123", cents, V::Acceptable},
        {"-1", signedCents, V::Acceptable},
        {"1.", cents, V::Intermediate},
        {",", cents, V::Intermediate},
        {"1.23", cents, V::Acceptable},
        {"-", signedCents, V::Intermediate},
        {"1,2,", cents, V::Invalid},
        {"1,234", cents, V::Invalid},
        {"1,2.", cents, V::Invalid},
        {"12a", cents, V::Invalid},
        {"-1", cents, V::Invalid},
        {"12345678901234", cents, V::Invalid, Lido::TooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new validator for each case, so a refusal remembered from an earlier text cannot pass
        // for this one.
        ui::AmountValidator v;
        v.setFormat(c.format);
        QString s = c.text;
        int pos = int(s.size());
        EXPECT_EQ(v.validate(s, pos), c.state);
        EXPECT_EQ(s, QString(c.text)) << "the rule never rewrites the text";
        if (c.state == V::Invalid) {
            EXPECT_EQ(int(v.lastRefusal()), int(c.refusal));
            EXPECT_TRUE(ui::amountRefusalMessage(v.lastRefusal(), c.format, "Valor")
                            .startsWith(c.refusal == Lido::TooLong
                                            ? "O campo \"Valor\" aceita no máximo 13 dígitos"
                                            : "Valor inválido no campo \"Valor\""));
        }
    }
}

TEST(AmountTextTest, DateText) {
    EXPECT_EQ(ui::DbDateEdit::dateFromText("25/12/2026"), QVariant(QDate(2026, 12, 25)));
    EXPECT_EQ(ui::DbDateEdit::dateFromText("1/2/2026"), QVariant(QDate(2026, 2, 1)));
    // Only the mask's separators, so it counts as blank, not as a wrong date.
    EXPECT_EQ(ui::DbDateEdit::dateFromText("//"), QVariant());
    // 2025 is no leap year.
    EXPECT_EQ(ui::DbDateEdit::dateFromText("29/02/2025"), std::nullopt);
    EXPECT_EQ(ui::DbDateEdit::dateFromText("25/12/26"), std::nullopt);
    EXPECT_EQ(ui::DbDateEdit::dateFromText("25/12/"), std::nullopt);
}
