/*
 * Computes running totals and order profits from amounts rounded to 2 decimals before each step.
 */
#include "OrderReportFigures.h"

#include "RotinasU.h"

void OrderReportFigures::RunningSum::add(db::Money value) {
    // Adding 0.004 three times leaves 0.00, because each value is rounded before it is added.
    total_ = RoundN(total_, 2) + RoundN(value, 2);
}

OrderReportFigures::Lucro OrderReportFigures::lucro(db::Money vlTotalProd, db::Money vlTotalCusto,
                                                    db::Money vlTotalServ, db::Money vlTotalComissao,
                                                    db::Money vlComissaoVend) {
    Lucro l;
    l.produtos = RoundN(vlTotalProd, 2) - RoundN(vlTotalCusto, 2);
    l.servicos = RoundN(vlTotalServ, 2) - RoundN(vlTotalComissao, 2);
    // Products 100.00 less cost 60.00 and services 50.00 less commission 5.00 give 40.00 + 45.00;
    // a seller commission of 3.00 leaves 82.00.
    l.total = RoundN(l.produtos, 2) + RoundN(l.servicos, 2) - RoundN(vlComissaoVend, 2);
    return l;
}
