#include "Money.h"
#include "RotinasU.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

db::Money RtM(const char* text) {
    return *db::Money::fromStoredText(text);
}

std::vector<db::Money> RtValores(std::initializer_list<const char*> texts) {
    std::vector<db::Money> v;
    for (const char* t : texts)
        v.push_back(RtM(t));
    return v;
}

// Shares as "a;b;c" (shortest text), "-" for a line left alone, "vazio" when nothing was spread.
QString RtTexto(const std::optional<std::vector<db::Money>>& r) {
    if (!r) return "vazio";
    QStringList s;
    for (const db::Money& m : *r)
        s << m.toString();
    return s.join(';');
}
QString RtTexto(const std::optional<std::vector<std::optional<db::Money>>>& r) {
    if (!r) return "vazio";
    QStringList s;
    for (const auto& m : *r)
        s << (m ? m->toString() : QString("-"));
    return s.join(';');
}

} // namespace

TEST(RtRateio, FourDecimalShareOfAHeaderAmount) {
    struct Case {
        const char* amount;
        const char* base;
        std::initializer_list<const char*> values;
        const char* expected;
    } const cases[] = {
        {"10", "100", {"50", "30", "20"}, "5;3;2"},
        // the last line takes what the rounded shares left
        {"10", "3", {"1", "1", "1"}, "3,33;3,33;3,34"},
        // one line takes all, even without value
        {"7,5", "100", {"0"}, "7,5"},
        {"7,5", "100", {"40"}, "7,5"},
        // a last line without value: the remainder goes to the last line with one
        {"10", "100", {"50", "30", "0"}, "5;5;0"},
        {"10", "100", {"0", "60", "0", "0"}, "0;10;0;0"},
        // R = 1 / 32 = 0,03125 is a half at the fifth decimal: 0,0312 (to even), 100 x R = 3,12
        {"100", "32", {"1", "31"}, "3,12;96,88"},
        // R = 3 / 32 = 0,09375: 0,0938, 100 x R = 9,38
        {"100", "32", {"3", "29"}, "9,38;90,62"},
        // A x R = 0,5 x 0,0001 = 0,00005 rounds to 0,0000 (to even); one cent stays for the last line
        {"0,5", "10000", {"1", "9999"}, "0;0,5"},
        // nowhere to go: no lines, a base of 0, no line with value
        {"10", "100", {}, "vazio"},
        {"10", "0", {"50", "50"}, "vazio"},
        {"10", "0", {"50"}, "vazio"},
        {"10", "100", {"0", "-5"}, "vazio"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RtTexto(Rateio_Quatro_Decimais(RtM(c.amount), RtM(c.base), RtValores(c.values))),
                  QString(c.expected))
            << c.amount << " over " << c.base;
}

TEST(RtRateio, ReplacedShareOfAGroupDiscount) {
    struct Case {
        const char* discount;
        const char* total;
        std::initializer_list<const char*> values;
        const char* expected;
    } const cases[] = {
        // no discount: every line to 0
        {"0", "100", {"60", "40"}, "0;0"},
        {"-3", "100", {"60"}, "0"},
        {"0", "0", {}, ""},
        // one line takes the whole discount, four decimals and all
        {"12,3456", "100", {"0"}, "12,3456"},
        // several lines: exact quotient, shares to the cent, remainder on the last
        {"10", "100", {"60", "40"}, "6;4"},
        {"10", "30", {"10", "10", "10"}, "3,33;3,33;3,34"},
        // 1 / 3 x 30,015 = 10,005 exactly: 10,01 (a quotient cut to 0,3333 would give 10,00)
        {"30,015", "3", {"1", "2"}, "10,01;20,005"},
        // lines without value keep theirs; the last with a value takes the remainder
        {"10", "100", {"50", "0", "50", "0"}, "5;-;5;-"},
        // nowhere to go
        {"10", "100", {}, "vazio"},
        {"10", "100", {"0", "0"}, "vazio"},
        {"10", "0", {"5", "5"}, "vazio"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RtTexto(Rateio_Substituido(RtM(c.discount), RtM(c.total), RtValores(c.values))),
                  QString(c.expected))
            << c.discount << " over " << c.total;
}
