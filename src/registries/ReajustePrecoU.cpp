/*
 * Price arithmetic without stored state: adjust() returns the new price with the old one, which
 * undo() needs to go back.
 */
#include "ReajustePrecoU.h"

#include "RotinasU.h"

QString EnginePrices::reference(qint64 servico, qint64 motor) {
    // 7 and 3 give "007-03"; longer results are cut to 6 characters.
    const QString ref = QString::number(servico).rightJustified(3, QLatin1Char('0')) + QLatin1Char('-') +
                        QString::number(motor).rightJustified(2, QLatin1Char('0'));
    return ref.left(6);
}

EnginePrices::Prices EnginePrices::adjust(db::Money preco, db::Money percentual) {
    const db::Money base = RoundN(preco, 2);
    // 80.00 at -25 percent gives 60.00.
    const db::Money novo = base + percentual * base / db::Money::fromInt(100);
    return {RoundN(novo, 2), base};
}

EnginePrices::Prices EnginePrices::undo(db::Money preco, std::optional<db::Money> precoAnt) {
    if (!precoAnt) return {preco, std::nullopt};
    return {RoundN(*precoAnt, 2), precoAnt};
}

bool EnginePrices::percentageRefused(db::Money percentual) {
    // At -100 or below, a positive price would become zero or negative.
    return percentual <= db::Money::fromInt(-100);
}
