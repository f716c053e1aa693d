#include "ReajustePrecoU.h"

#include "RotinasU.h"

QString EnginePrices::reference(qint64 servico, qint64 motor) {
    const QString ref = QString::number(servico).rightJustified(3, QLatin1Char('0')) + QLatin1Char('-') +
                        QString::number(motor).rightJustified(2, QLatin1Char('0'));
    return ref.left(6);
}

EnginePrices::Prices EnginePrices::adjust(db::Money preco, db::Money percentual) {
    const db::Money base = RoundN(preco, 2);
    // The new price times 10 000 is exact in four decimals (cents times a percentage of at most four
    // decimals), so it is rounded once: to whole hundreds, which are the cents of the price.
    const db::Money centesimos = base * db::Money::fromInt(100);
    const db::Money escalado = centesimos * db::Money::fromInt(100) + centesimos * percentual;
    return {RoundN(escalado, -2) / db::Money::fromInt(10000), base};
}

EnginePrices::Prices EnginePrices::undo(db::Money preco, std::optional<db::Money> precoAnt) {
    if (!precoAnt) return {preco, std::nullopt};
    return {RoundN(*precoAnt, 2), precoAnt};
}

bool EnginePrices::percentageRefused(db::Money percentual) {
    return percentual <= db::Money::fromInt(-100);
}
