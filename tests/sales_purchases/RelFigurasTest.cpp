/*
 * Checks the report arithmetic on tables of cases, with no dialog or database involved: stock
 * values and their running sums, percentage shares, and the proposed period. Amounts are texts
 * with a decimal comma, turned into numbers by m() on both the input and the expected side. A
 * failing row prints its inputs.
 */
#include "ReportFigures.h"
#include "TestTexts.h"

#include <gtest/gtest.h>

TEST(RelFigurasTest, StockValuesRoundEachFactorAndNegativeStockLowersTheSums) {
    struct Case {
        const char* estoque;
        const char* preco;
        const char* valor;
    } const cases[] = {{"-2", "10", "-20"},
                       {"-2", "6", "-12"},
                       {"2,5", "3,333", "8,33"},
                       {"1,005", "3", "3,03"},
                       {"0", "99,99", "0"}};
    // The quantity 1,005 becomes 1,01 before multiplying, which gives 3,03; the plain product
    // 3,015 would round to 3,02.
    for (const Case& c : cases)
        EXPECT_EQ(ReportFigures::stockValue(m(c.estoque), m(c.preco)), m(c.valor))
            << c.estoque << " x " << c.preco;

    ReportFigures::StockValuation s;
    s.add(m("-2"), m("10"), m("8"), m("6"));
    EXPECT_EQ(s.varejo, m("-20"));
    EXPECT_EQ(s.atacado, m("-16"));
    EXPECT_EQ(s.compra, m("-12"));
    EXPECT_EQ(s.lucroVarejo(), m("-8"));
    EXPECT_EQ(s.lucroAtacado(), m("-4"));
    // The second product adds to the sums: -20 + 4,5 = -15,5 and -12 + 1,5 = -10,5, so the profit
    // is -5.
    s.add(m("3"), m("1,5"), m("1"), m("0,5"));
    EXPECT_EQ(s.varejo, m("-15,5"));
    EXPECT_EQ(s.lucroVarejo(), m("-5"));
}

TEST(RelFigurasTest, ShareOfAListedSumOrZeroTextWithoutAPositiveReference) {
    struct Case {
        const char* listada;
        const char* referencia;
        const char* texto;
    } const cases[] = {{"100", "400", "25,00 %"}, {"1", "3", "33,33 %"},           {"2", "3", "66,67 %"},
                       {"0,005", "1", "1,00 %"},  {"25000", "1000", "2.500,00 %"}, {"-10", "40", "-25,00 %"},
                       {"100", "0", "0,00"},      {"100", "-50", "0,00"},          {"100", "0,004", "0,00"}};
    // 0,005 counts as 0,01, hence 1,00 %; a reference of 0,004 rounds to zero and gives 0,00
    // without a percent sign.
    for (const Case& c : cases)
        EXPECT_EQ(ReportFigures::shareText(m(c.listada), m(c.referencia)), QString::fromUtf8(c.texto))
            << c.listada << " / " << c.referencia;
}

TEST(RelFigurasTest, MovementPeriodIsTheFirstOfTheMonthAndThirtyDaysOn) {
    struct Case {
        QDate hoje, inicio, fim;
    } const cases[] = {{QDate(2025, 3, 15), QDate(2025, 3, 1), QDate(2025, 3, 31)},
                       {QDate(2024, 2, 29), QDate(2024, 2, 1), QDate(2024, 3, 2)},
                       {QDate(2023, 2, 10), QDate(2023, 2, 1), QDate(2023, 3, 3)},
                       {QDate(2024, 12, 31), QDate(2024, 12, 1), QDate(2024, 12, 31)}};
    // The end is the first plus 30 days, not the month's end: 1 February 2023 leads to 3 March.
    for (const Case& c : cases) {
        const auto p = ReportFigures::monthPeriod(c.hoje);
        EXPECT_EQ(p.first, c.inicio) << c.hoje.toString().toStdString();
        EXPECT_EQ(p.second, c.fim) << c.hoje.toString().toStdString();
    }
}
