#pragma once

#include "Money.h"

#include <QString>

// The checks of a kit line before it is written: quantity above zero and a discount not above
// quantity × unit value. Empty when the line may be posted, else the message for the user.
class KitLineRules {
public:
    static QString check(db::Money qtd, db::Money valorUnit, db::Money desconto);
    // The unit value a new line takes when none was typed: the price rounded to cents.
    static db::Money defaultUnitValue(db::Money valorUnit, db::Money preco);
};
