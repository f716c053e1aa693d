#pragma once

#include "Money.h"

#include <QString>

#include <optional>

namespace db {

// What an amount box takes.
struct AmountFormat {
    int decimals = 2;     // digits after the comma (more than Money's four only for a floating column)
    int wholeDigits = 13; // digits before it (NUMERIC(15,2) holds 13)
    bool negative = false;

    // Most decimals read; the exact amount keeps 18 digits in all.
    static constexpr int kMaxDecimals = 8;
    // The whole digits read: `wholeDigits`, fewer where Money or the decimals leave less room.
    int wholeDigitsTaken() const;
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
    Money value;      // the amount, rounded to Money's four decimals
    qint64 exact = 0; // the amount as typed: exact × 10^-decimals
    int decimals = 0;
    bool isAmount() const { return state == State::Amount; }
    // The amount, zero for a blank text; nothing for a text that is no amount.
    std::optional<Money> orZero() const {
        return isAmount() || state == State::Empty ? std::optional(value) : std::nullopt;
    }
    // The amount for a floating column: the double nearest to what was typed, every decimal kept.
    double toDouble() const;
};

// The one reader of typed amounts. An optional "-" (only when the format takes negatives), then either
// digits with "." only between groups of three and at most one "," with up to `decimals` digits after
// it ("1.500", "1.500,25", ",50"), or digits with one "." followed by one or two digits and no ","
// ("6.5", "60.50"). Blanks around the text are ignored; anything else is no amount.
TypedAmount readTypedAmount(const QString& text, const AmountFormat& format = {});

} // namespace db
