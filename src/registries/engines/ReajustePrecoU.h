#pragma once

#include "Money.h"

#include <QString>
#include <optional>

// The per-engine price table's arithmetic: the reference of a line and the adjustment of its price.
class EnginePrices {
public:
    // The service key padded to 3 digits, "-", the engine key padded to 2, cut to the column's 6.
    static QString reference(qint64 servico, qint64 motor);

    struct Prices {
        db::Money preco;
        std::optional<db::Money> precoAnt;
    };
    // Adjusting by a percentage: the price to cents becomes the previous price, the new price is it plus
    // the percentage, computed exactly and rounded once to cents, half away from zero.
    static Prices adjust(db::Money preco, db::Money percentual);
    // Undoing: the previous price to cents comes back; a line never adjusted keeps its price.
    static Prices undo(db::Money preco, std::optional<db::Money> precoAnt);
    // A percentage that would leave prices at zero or below.
    static bool percentageRefused(db::Money percentual);
};
