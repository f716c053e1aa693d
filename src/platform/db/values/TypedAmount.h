#pragma once

#include "Money.h"

#include <QString>

namespace db {

// What an amount box takes.
struct AmountFormat {
    int decimals = 2;     // digits after the comma (at most Money::kDecimals)
    int wholeDigits = 13; // digits before it (NUMERIC(15,2) holds 13)
    bool negative = false;
};

// A user's text read as an amount.
struct TypedAmount {
    enum class State {
        Empty,   // blank
        Amount,  // `value` holds it
        Partial, // no amount yet, but more typing can make one ("1.", ",", "-")
        Invalid, // no amount, and no typing after it makes one
        TooLong, // more whole digits than the format takes
    };
    State state = State::Empty;
    Money value;
    bool isAmount() const { return state == State::Amount; }
};

// The one reader of typed amounts. An optional "-" (only when the format takes negatives), then either
// digits with "." only between groups of three and at most one "," with up to `decimals` digits after
// it ("1.500", "1.500,25", ",50"), or digits with one "." followed by one or two digits and no ","
// ("6.5", "60.50"). Blanks around the text are ignored; anything else is no amount.
TypedAmount readTypedAmount(const QString& text, const AmountFormat& format = {});

} // namespace db
