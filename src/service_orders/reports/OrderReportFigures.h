#pragma once

#include "Money.h"

// The figures of the service-order reports: running sums whose every addition rounds the sum and the
// added value to 2 decimals, and the three profits of an order.
class OrderReportFigures {
public:
    class RunningSum {
    public:
        void add(db::Money value);
        db::Money total() const { return total_; }
        void reset() { total_ = {}; }

    private:
        db::Money total_;
    };

    struct Lucro {
        db::Money produtos; // VLTOTAL_PROD - VLTOTALCUSTO
        db::Money servicos; // VLTOTAL_SERV - VLTOTALCOMISSAO
        db::Money total;    // produtos + servicos - VL_COMISSAO_TOTAL_VEND
    };
    // Each operand is rounded to 2 decimals first.
    static Lucro lucro(db::Money vlTotalProd, db::Money vlTotalCusto, db::Money vlTotalServ,
                       db::Money vlTotalComissao, db::Money vlComissaoVend);
};
