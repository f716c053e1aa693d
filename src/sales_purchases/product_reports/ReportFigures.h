#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

#include <utility>

// Figures of the product and ranking reports, apart from their windows.
namespace ReportFigures {

// A product's stock at a price: stock, price and product each rounded to cents.
db::Money stockValue(db::Money stock, db::Money price);

// The stock valuation's sums, from 0 at each print.
struct StockValuation {
    db::Money varejo, atacado, compra;
    // Adds one product; returns nothing, the three values are stockValue of each price.
    void add(db::Money stock, db::Money precoVenda, db::Money precoAtacado, db::Money precoCompra);
    db::Money lucroVarejo() const { return varejo - compra; }
    db::Money lucroAtacado() const { return atacado - compra; }
};

// The share of a listed sum in a reference, as printed: "25,00 %"; "0,00" when the reference is not
// above zero.
QString shareText(db::Money listed, db::Money reference);

// The movement dialog's period: the first day of today's month and 30 days later.
std::pair<QDate, QDate> monthPeriod(const QDate& today);

// An amount with a report mask ("#,###,##0.00") in Brazilian Portuguese.
QString formatted(db::Money value, const QString& mask);

} // namespace ReportFigures
