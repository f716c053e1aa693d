#pragma once

#include "Money.h"

#include <optional>

// The product's price model at save: the real cost from the purchase price and its percentages, and each
// typed price's margin as a markup over that cost. Amounts of 2 decimals, rounded as RoundN does.
struct ProductPricing {
    struct Input {
        db::Money purchasePrice;                 // PRECOCOMPRA
        db::Money ipiPercent;                    // IPI_ENTRADA (empty counts as 0)
        db::Money freightPercent;                // PORC_FRETE
        db::Money otherPercent;                  // PORC_OUTRAS_DESP
        std::optional<db::Money> wholesalePrice; // PRECOATACADO, empty: no margin computed
        std::optional<db::Money> retailPrice;    // PRECOVENDA
    };
    struct Result {
        db::Money realCost;                       // C
        std::optional<db::Money> wholesaleMargin; // PORC_LUCRO_ATACADO
        std::optional<db::Money> retailMargin;    // PORC_LUCRO_VAREJO
        bool wholesaleBelowCost = false;
        bool retailBelowCost = false;
    };

    // A percentage of an amount: R(R(percent) x R(amount) / 100).
    static db::Money share(db::Money percent, db::Money amount);
    static db::Money realCost(const Input& in);
    // R((R(price) - R(cost)) x 100 / R(cost)), the difference times 100 not rounded before the division;
    // empty when the cost is not above zero.
    static std::optional<db::Money> margin(db::Money price, db::Money cost);
    static Result compute(const Input& in);
    // The value of a stock at a price: R(R(stock) x R(price)); empty when beyond what an amount holds.
    static std::optional<db::Money> stockValue(db::Money stock, db::Money price);
};
