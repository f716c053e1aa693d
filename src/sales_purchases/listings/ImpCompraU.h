#pragma once

#include "OrderReportFigures.h"
#include "OrderReportPrint.h"

// The printed purchases listing (A4 portrait): one line per purchase with its note total, then the
// number of purchases and the sum of those totals.
class TFImpCompra : public OrderReportPrint {
    Q_OBJECT
public:
    explicit TFImpCompra(db::Query* compras = nullptr, QWidget* parent = nullptr);

    report::Label* lbTotal = nullptr;
    report::Label* lbSoma = nullptr;
    int Total_Compras = 0;
    OrderReportFigures::RunningSum Soma_Compras;

protected:
    void QrBeforePrint() override;
};
