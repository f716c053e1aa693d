/*
 * Exercises the arithmetic behind kit lines and engine prices directly, with no window or
 * database. Most cases sit on a boundary: a discount equal to the line's value, a result ending in
 * exactly half a cent, or a percentage next to -100. Amounts are written as text with a decimal
 * comma and converted by m.
 */
#include "KitLinhaU.h"
#include "ReajustePrecoU.h"
#include "TestTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(KitLineRulesTest, QuantityAndDiscountChecks) {
    struct Case {
        const char *qtd, *unit, *desc, *message;
    };
    // An empty message means the line is accepted. 3 x 3,33 = 9,99, so a discount of 9,99 passes
    // and one of 10,00 does not.
    const Case cases[] = {
        {"1", "10", "0", ""},
        {"0", "10", "0", "Qtd. deve ser maior que zero!!!"},
        {"-1", "10", "0", "Qtd. deve ser maior que zero!!!"},
        {"3", "3,33", "9,99", ""},
        {"3", "3,33", "10,00", "Vl.Desc não pode ser maior que Qtd * Vl.Unit!!!"},
        // 1,5 x 0,33 = 0,495 rounds to 0,50: a discount of 0,50 is allowed, 0,51 is not.
        {"1,5", "0,33", "0,50", ""},
        {"1,5", "0,33", "0,51", "Vl.Desc não pode ser maior que Qtd * Vl.Unit!!!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KitLineRules::check(m(c.qtd), m(c.unit), m(c.desc)), QString(c.message))
            << c.qtd << " x " << c.unit << " - " << c.desc;
}

TEST(KitLineRulesTest, UnitValueTakesThePriceOnlyWhenNoneWasTyped) {
    // A zero unit value counts as not typed and takes the price rounded to the cent, 12,345 to
    // 12,35; a typed 9 is kept.
    EXPECT_EQ(KitLineRules::defaultUnitValue(db::Money(), m("12,345")), m("12,35"));
    EXPECT_EQ(KitLineRules::defaultUnitValue(m("9"), m("12,34")), m("9"));
}

// The service is padded to three digits and the engine to two, then the text is cut at six
// characters: 1234 and 5 make "1234-05", which becomes "1234-0".
TEST(EnginePricesTest, ReferenceOfServiceAndEngine) {
    EXPECT_EQ(EnginePrices::reference(7, 3), "007-03");
    EXPECT_EQ(EnginePrices::reference(1234, 5), "1234-0");
    EXPECT_EQ(EnginePrices::reference(12, 123), "012-12");
    EXPECT_EQ(EnginePrices::reference(123, 45), "123-45");
}

TEST(EnginePricesTest, AdjustRoundsHalfCentsAwayFromZero) {
    struct Case {
        const char *preco, *perc, *novo, *anterior;
    };
    // For 80,30 and 0,99 the exact result 81,09497 gives 81,09; passing through 81,0950 would give
    // 81,10.
    const Case cases[] = {
        {"100", "10", "110", "100"},
        {"100", "-10", "90", "100"},
        {"0,05", "10", "0,06", "0,05"},     // 0,055
        {"0,25", "-10", "0,23", "0,25"},    // 0,225
        {"10,00", "0,5", "10,05", "10,00"}, // 10,05 exactly
        {"33,33", "33,33", "44,44", "33,33"},
        // one rounding of the exact price: four decimals first would land a cent high
        {"80,30", "0,99", "81,09", "80,30"},  // 81,09497
        {"21,72", "-0,99", "21,50", "21,72"}, // 21,504972
        {"75,74", "7,77", "81,62", "75,74"},  // 81,624998
        {"56,50", "1,23", "57,19", "56,50"},  // 57,19495
        {"69,82", "-3,33", "67,49", "69,82"}, // 67,494994
        // halves a binary double holds just below
        {"1,00", "0,5", "1,01", "1,00"},         // 1,005
        {"150,00", "-3,33", "145,01", "150,00"}, // 145,005
        {"1,00", "12,5", "1,13", "1,00"},        // 1,125
        {"100,00", "0,0001", "100,00", "100,00"},
    };
    for (const Case& c : cases) {
        const auto r = EnginePrices::adjust(m(c.preco), m(c.perc));
        EXPECT_EQ(r.preco, m(c.novo)) << c.preco << " " << c.perc;
        // The previous price is optional, so its presence is asserted before it is dereferenced.
        ASSERT_TRUE(r.precoAnt);
        EXPECT_EQ(*r.precoAnt, m(c.anterior));
    }
}

TEST(EnginePricesTest, UndoKeepsANeverAdjustedPriceAndRefusesMinusHundred) {
    // Undo makes both prices 100, so undoing again changes nothing. Without a previous price, the
    // current one stays and the previous one remains unset.
    const auto undone = EnginePrices::undo(m("110"), m("100"));
    EXPECT_EQ(undone.preco, m("100"));
    EXPECT_EQ(undone.precoAnt, m("100"));
    const auto kept = EnginePrices::undo(m("80"), std::nullopt);
    EXPECT_EQ(kept.preco, m("80"));
    EXPECT_FALSE(kept.precoAnt);
    // At -100 a price would become zero and below that negative; -99,99 is still accepted.
    EXPECT_TRUE(EnginePrices::percentageRefused(m("-100")));
    EXPECT_TRUE(EnginePrices::percentageRefused(m("-150")));
    EXPECT_FALSE(EnginePrices::percentageRefused(m("-99,99")));
}

} // namespace
