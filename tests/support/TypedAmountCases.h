#pragma once

#include <QString>
#include <vector>

// Texts a clerk types or pastes into an amount box, from a spreadsheet, a bank statement or worse, and
// what each kind of box makes of them. Amounts are in their shortest form ("1500,25"); an empty one is a
// refusal, where nothing may be written.
struct TypedAmountCase {
    QString text;
    QString pasted;        // pasted into a box of two decimals that takes no "-"
    QString pastedFour;    // pasted into a box of four decimals ("Valor Pago", a floating column)
    QString typed;         // typed key by key into a box of two decimals: the keys that make no amount drop
    QString typedFour;     // the same into a box of four decimals
    QString filtered;      // typed through the amount key filter as well ("." and "," are the decimal point)
    bool tooLong = false;  // refused for its digits, not its form
    bool quoted = false;   // has quotes, which a record editor takes out of a paste and refuses as keys
    QString unquoted = {}; // pasted into a record editor, once it took the quotes out
};

inline const std::vector<TypedAmountCase>& typedAmountCases() {
    static const QString forty(40, '9');
    static const std::vector<TypedAmountCase> cases = {
        {"6.5", "6,5", "6,5", "6,5", "6,5", "6,5"},
        {"1.500", "1500", "1500", "1500", "1500", "1,5"},
        {"1.500,25", "1500,25", "1500,25", "1500,25", "1500,25", "1,5"},
        {"1e9", "", "", "19", "19", "19"},
        {"10 OR 1=1", "", "", "10", "10", "1011"},
        {"5-3", "", "", "53", "53", "53"},
        {"12,50-", "", "", "12,5", "12,5", "12,5"},
        {"0x10", "", "", "10", "10", "10"},
        {"1.2.3", "", "", "1,23", "1,23", "1,23"},
        {"1.5000", "", "", "1500", "1500", "1,5"},
        {"-0", "", "", "0", "0", "0"},
        {"0,005", "", "0,005", "0", "0,005", "0"},
        {"1,5000", "", "1,5", "1,5", "1,5", "1,5"},
        {"'150'", "", "", "150", "150", "150", false, true, "150"},
        {"150; DROP TABLE TBL_MOVIMENTO", "", "", "150", "150", "150"},
        {"99999999999999,99", "", "", "9999999999999,99", "9999999999999,99", "9999999999999,99", true},
        {forty, "", "", "9999999999999", "9999999999999", "9999999999999", true},
    };
    return cases;
}
