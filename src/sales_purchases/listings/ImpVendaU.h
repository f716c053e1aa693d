#pragma once

#include "OrderReportFigures.h"
#include "OrderReportPrint.h"

// The printed sales listing: the heading "Listagem de Vendas" on every page, one line per sale with its
// total, then the count and the sum of the sales' value before costs (which need not match the column).
class TFImpVenda : public OrderReportPrint {
    Q_OBJECT
public:
    explicit TFImpVenda(db::Query* vendas = nullptr, bool consolidada = true, QWidget* parent = nullptr);

    report::Label* lbTotal = nullptr;
    report::Label* lbSoma = nullptr;
    int Total_Vendas = 0;
    OrderReportFigures::RunningSum Soma_Vendas;

    // A sale's value in the sum: gross less both discounts, each rounded to 2 decimals.
    static db::Money valorVenda(db::Money semDesc, db::Money desc, db::Money descFinal);

protected:
    void QrBeforePrint() override;
};
