#pragma once

#include "OrderReportFigures.h"
#include "OrderReportPrint.h"

// The printed order listing: one line per order, the count and the totals paid and not paid (by the
// payment date).
class TFImpListOSsint : public OrderReportPrint {
    Q_OBJECT
public:
    explicit TFImpListOSsint(db::Query* ordens = nullptr, QWidget* parent = nullptr);

    report::Label* lbQtde = nullptr;
    report::Label* lbTotalPago = nullptr;
    report::Label* lbTotalNaoPago = nullptr;
    int Qtde_OS = 0;
    OrderReportFigures::RunningSum Total_Pago;
    OrderReportFigures::RunningSum Total_Nao_Pago;

protected:
    void QrBeforePrint() override;
};
