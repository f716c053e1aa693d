#pragma once

#include "Money.h"

#include <QString>

// The final discount of a whole document, held as a value ("V") or as a percentage ("P") of the parts and
// services before discount, kept consistent at every post of a saved document.
struct FinalDiscount {
    db::Money value;   // VL_DESC
    db::Money percent; // PERC_DESC

    // "P" with a percentage: the value follows it; "P" without: no value; "V" with parts or services: the
    // percentage follows the value; anything else stays. Amounts are rounded to 2 decimals before use, and
    // so is the result.
    static FinalDiscount adjusted(const QString& tipo, db::Money value, db::Money percent, db::Money parts,
                                  db::Money services);
};
