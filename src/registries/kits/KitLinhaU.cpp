/*
 * Checks a kit line's amounts and supplies its default unit value, without touching the database.
 */
#include "KitLinhaU.h"

#include "RotinasU.h"

QString KitLineRules::check(db::Money qtd, db::Money valorUnit, db::Money desconto) {
    if (qtd <= db::Money()) return QStringLiteral("Qtd. deve ser maior que zero!!!");
    // With 2 × 10.00, a discount of 20.00 passes and 20.01 is refused.
    if (desconto > RoundN(qtd * valorUnit, 2))
        return QStringLiteral("Vl.Desc não pode ser maior que Qtd * Vl.Unit!!!");
    return {};
}

db::Money KitLineRules::defaultUnitValue(db::Money valorUnit, db::Money preco) {
    return valorUnit == db::Money() ? RoundN(preco, 2) : valorUnit;
}
