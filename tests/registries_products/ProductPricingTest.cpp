/*
 * Pins the arithmetic of product prices and the check of bar codes with tables of worked cases.
 * Amounts are written as text with a decimal comma and turned into Money by m(), so that no
 * expected value passes through a binary double. The price table runs as one parameterized test
 * per row, while the bar codes and stock values are looped over inside single tests. Many rows sit
 * exactly on half a cent, where a change in rounding shows first.
 */
#include "ProductPricing.h"
#include "RotinasU.h"

#include <gtest/gtest.h>

namespace {

using db::Money;

// The result is dereferenced unchecked, so each text given here must be a readable amount.
Money m(const char* text) {
    return *Money::fromStoredText(QString::fromLatin1(text));
}

struct PriceCase {
    const char* name;
    const char* purchase;
    const char* ipi;
    const char* freight;
    const char* other;
    const char* wholesale; // nullptr: empty
    const char* retail;
    const char* cost;
    const char* wholesaleMargin; // nullptr: not computed
    const char* retailMargin;
    bool wholesaleWarning;
    bool retailWarning;
};

// In the first row the shares of 10,00 are 0,50, 0,25 and 0,10, which gives a cost of 10,85. The
// margins are taken over that cost: 13,00 / 10,85 is 1,1982, hence 19,82. A price equal to the
// cost raises no warning, and neither does an empty one, but a price of zero does.
const PriceCase kPriceCases[] = {
    {"example", "10,00", "5", "2,5", "1", "13,00", "15,00", "10,85", "19,82", "38,25", false, false},
    {"price equal to cost", "10,00", "5", "2,5", "1", "10,85", "10,85", "10,85", "0,00", "0,00", false,
     false},
    {"zero price", "10,00", "5", "2,5", "1", "0,00", "0,00", "10,85", "-100,00", "-100,00", true, true},
    {"below cost", "10,00", "0", "0", "0", "9,99", "20,00", "10,00", "-0,10", "100,00", true, false},
    {"empty wholesale", "10,00", "5", "2,5", "1", nullptr, "15,00", "10,85", nullptr, "38,25", false, false},
    {"no prices", "10,00", "5", "2,5", "1", nullptr, nullptr, "10,85", nullptr, nullptr, false, false},
    // Halves of decimal amounts that a binary double holds just below (0,575 and 1,005).
    {"decimal halves", "1,15", "50", "0", "0", nullptr, nullptr, "1,73", nullptr, nullptr, false, false},
    {"half cent share", "20,10", "5", "0", "0", "30,00", nullptr, "21,11", "42,11", nullptr, false, false},
    {"repeating margin", "3,00", "0", "0", "0", "4,00", "3,01", "3,00", "33,33", "0,33", false, false},
};

// GoogleTest finds this overload through the type's namespace and prints the name of a failing
// case with it instead of the raw bytes of the structure.
void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.name;
}

class ProductPricingTable : public ::testing::TestWithParam<PriceCase> {};

TEST_P(ProductPricingTable, CostMarginsAndWarnings) {
    const PriceCase& c = GetParam();
    // The four amounts are positional, so their order must follow the fields of Input. The prices
    // start empty and are set only when the case has one, which keeps "no price" apart from
    // "0,00".
    ProductPricing::Input in{m(c.purchase), m(c.ipi), m(c.freight), m(c.other), std::nullopt, std::nullopt};
    if (c.wholesale) in.wholesalePrice = m(c.wholesale);
    if (c.retail) in.retailPrice = m(c.retail);
    const ProductPricing::Result r = ProductPricing::compute(in);
    EXPECT_EQ(r.realCost, m(c.cost)) << r.realCost.toString().toStdString();
    // Margins are compared as text with two decimals. A lone "-" stands for no margin and cannot
    // be mistaken for a negative one, which has digits after its sign.
    auto text = [](const std::optional<Money>& v) { return v ? v->toString(2) : QString("-"); };
    EXPECT_EQ(text(r.wholesaleMargin), c.wholesaleMargin ? QString(c.wholesaleMargin) : QString("-"));
    EXPECT_EQ(text(r.retailMargin), c.retailMargin ? QString(c.retailMargin) : QString("-"));
    EXPECT_EQ(r.wholesaleBelowCost, c.wholesaleWarning);
    EXPECT_EQ(r.retailBelowCost, c.retailWarning);
}

// Test names may hold only letters, digits and underscores, so "price equal to cost" becomes
// "price_equal_to_cost". Names that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Prices, ProductPricingTable, ::testing::ValuesIn(kPriceCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(ProductPricing, NoMarginOverAZeroCost) {
    EXPECT_FALSE(ProductPricing::margin(m("5,00"), m("0,00")).has_value());
    EXPECT_EQ(ProductPricing::share(m("2,5"), m("0,10")), m("0,00")); // 0,0025
    EXPECT_EQ(ProductPricing::share(m("5"), m("0,10")), m("0,01"));   // 0,005 half away from zero
}

struct GtinCase {
    const char* code;
    bool valid;
};

TEST(ValidaGtin, CodesOfEveryLength) {
    // For 4006381333931 the data digits, weighted 3 and 1 in turn from the right, add up to 89,
    // and 1 completes the next ten. Its first twelve digits alone would need 0 as the last one,
    // not 3.
    const GtinCase cases[] = {
        {"96385074", true},       // EAN-8
        {"036000291452", true},   // UPC-A
        {"4006381333931", true},  // EAN-13
        {"7891000315507", true},  // EAN-13
        {"00012345600012", true}, // GTIN-14
        {"17891000315504", true}, // GTIN-14
        {"4006381333932", false}, // wrong check digit
        {"96385075", false},      // wrong check digit
        {"0123456789", false},    // 10 digits
        {"400638133393", false},  // 12 digits, its check digit wrong
        {"400638133393A", false}, // a letter as check digit
        {"40063813339X1", false}, // a letter among the data
        {"4006381 33931", false}, // a blank
        {"٤٠٠٦٣٨١٣٣٣٩٣١", false}, // digits of another script
        {"", false},
    };
    for (const GtinCase& c : cases)
        EXPECT_EQ(Valida_GTIN(QString::fromUtf8(c.code)), c.valid) << c.code;
}

TEST(ProductPricing, StockValueRoundsEachFactorAndTheProduct) {
    struct Case {
        const char* stock;
        const char* price;
        const char* value; // nullptr: beyond an amount
    };
    const Case cases[] = {
        {"1,5", "0,57", "0,86"},   // 0,855: a binary double holds it just below the half
        {"-1,5", "0,57", "-0,86"}, // halves away from zero
        {"-2,5", "3,33", "-8,33"}, // -8,325
        {"3", "1,005", "3,03"},    // the price rounded first: 3 x 1,01, not R(3,015)
        {"1,235", "2", "2,48"},    // the stock rounded first: 1,24 x 2
        {"0", "99,99", "0"},       // no stock
        {"2", "0", "0"},           // no price
        {"1000000", "99999,99", "99999990000"},
        {"90000000000", "90000000000", nullptr},
    };
    for (const Case& c : cases) {
        // Every case fails on the same lines, so the trace names the two factors.
        SCOPED_TRACE(std::string(c.stock) + " x " + c.price);
        const std::optional<Money> v = ProductPricing::stockValue(m(c.stock), m(c.price));
        // The product of the last case, 8,1 x 10^21, must come back empty. Skipping the rest keeps
        // the empty result from being dereferenced below.
        if (!c.value) {
            EXPECT_FALSE(v.has_value());
            continue;
        }
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, m(c.value));
    }
}

} // namespace
