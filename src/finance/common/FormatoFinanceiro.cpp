#include "FormatoFinanceiro.h"

#include "AmountText.h"
#include "DbError.h"
#include "RotinasU.h"

QString Formato_Ponto00(db::Money valor) {
    QString t = RoundN(valor, 2).toString(2);
    if (t.startsWith("0,")) t.remove(0, 1);
    if (t.startsWith("-0,")) t.remove(1, 1);
    return t;
}

std::optional<db::Money> Valor_Digitado(const QString& texto) {
    const QVariant v = ui::amountFromText(texto);
    if (!v.isValid()) return std::nullopt;
    try {
        return db::Money::fromDouble(v.toDouble());
    } catch (const db::DbError&) {
        return std::nullopt; // out of range
    }
}
