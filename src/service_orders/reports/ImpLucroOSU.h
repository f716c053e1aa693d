#pragma once

#include "OrderReportFigures.h"
#include "OrderReportPrint.h"

#include <array>

// The printed profit per order (landscape): the parts, services and total profit of each order, the sums
// of the eight value columns and the legend.
class TFImpLucroOS : public OrderReportPrint {
    Q_OBJECT
public:
    explicit TFImpLucroOS(db::Query* ordens = nullptr, QWidget* parent = nullptr);

    // C. Prod, V. Prod, L. Prod, V. Serv, D.Comissão Func., L. Serv, D. Comissão Vend., Lucro Total.
    std::array<OrderReportFigures::RunningSum, 8> Totais;
    std::array<report::Label*, 8> lbTotais{};

protected:
    void QrBeforePrint() override;

private:
    OrderReportFigures::Lucro lucro_;
};
