#include "FinalDiscount.h"

#include "ProductPricing.h"
#include "RotinasU.h"

FinalDiscount FinalDiscount::adjusted(const QString& tipo, db::Money value, db::Money percent,
                                      db::Money parts, db::Money services) {
    const db::Money hundred = db::Money::fromInt(100);
    FinalDiscount d{RoundN(value, 2), RoundN(percent, 2)};
    const db::Money base = RoundN(parts, 2) + RoundN(services, 2);
    if (tipo == "P") {
        // base × percent / 100 taken exactly and rounded once
        d.value = d.percent == db::Money() ? db::Money() : ProductPricing::share(d.percent, base);
    } else if (tipo == "V" && base != db::Money()) {
        // value × 100 / base: one division, so the percentage is rounded once
        d.percent = RoundN(d.value * hundred / base, 2);
    }
    return d;
}
