#include "ProductPricing.h"
#include "RotinasU.h"

#include <gtest/gtest.h>

namespace {

using db::Money;

Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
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

void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.name;
}

class ProductPricingTable : public ::testing::TestWithParam<PriceCase> {};

TEST_P(ProductPricingTable, CostMarginsAndWarnings) {
    const PriceCase& c = GetParam();
    ProductPricing::Input in{m(c.purchase), m(c.ipi), m(c.freight), m(c.other), std::nullopt, std::nullopt};
    if (c.wholesale) in.wholesalePrice = m(c.wholesale);
    if (c.retail) in.retailPrice = m(c.retail);
    const ProductPricing::Result r = ProductPricing::compute(in);
    EXPECT_EQ(r.realCost, m(c.cost)) << r.realCost.toString().toStdString();
    auto text = [](const std::optional<Money>& v) { return v ? v->toString(2) : QString("-"); };
    EXPECT_EQ(text(r.wholesaleMargin), c.wholesaleMargin ? QString(c.wholesaleMargin) : QString("-"));
    EXPECT_EQ(text(r.retailMargin), c.retailMargin ? QString(c.retailMargin) : QString("-"));
    EXPECT_EQ(r.wholesaleBelowCost, c.wholesaleWarning);
    EXPECT_EQ(r.retailBelowCost, c.retailWarning);
}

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

} // namespace
