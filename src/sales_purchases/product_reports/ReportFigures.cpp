/*
 * Computes the figures printed by the reports in fixed-point Money, rounding at fixed steps so
 * that sums agree with the printed lines.
 */
#include "ReportFigures.h"

#include "DisplayFormat.h"
#include "RotinasU.h"

#include <QLocale>

namespace ReportFigures {

db::Money stockValue(db::Money stock, db::Money price) {
    return RoundN(RoundN(stock, 2) * RoundN(price, 2), 2);
}

void StockValuation::add(db::Money stock, db::Money precoVenda, db::Money precoAtacado,
                         db::Money precoCompra) {
    varejo += stockValue(stock, precoVenda);
    atacado += stockValue(stock, precoAtacado);
    compra += stockValue(stock, precoCompra);
}

QString shareText(db::Money listed, db::Money reference) {
    const db::Money d = RoundN(reference, 2);
    // Tested on the rounded reference, so an amount that rounds to zero cannot reach the division
    // below.
    if (d <= db::Money()) return "0,00";
    const db::Money share = RoundN(RoundN(listed, 2) / d * db::Money::fromInt(100), 2);
    return formatted(share, "#,###,##0.00") + " %";
}

std::pair<QDate, QDate> monthPeriod(const QDate& today) {
    const QDate inicio(today.year(), today.month(), 1);
    // A 31-day month ends on its last day; for a date in April the period is 1 April to 1 May.
    return {inicio, inicio.addDays(30)};
}

QString formatted(db::Money value, const QString& mask) {
    return report::DisplayFormat::format(QVariant::fromValue(value), mask,
                                         QLocale(QLocale::Portuguese, QLocale::Brazil));
}

} // namespace ReportFigures
