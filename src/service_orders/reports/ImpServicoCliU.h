#pragma once

#include "OrderReportFigures.h"
#include "OrderReportPrint.h"

// The printed services done (landscape): the period line under the title, one line per service line and
// the sum of their totals.
class TFImpServicoCli : public OrderReportPrint {
    Q_OBJECT
public:
    // `periodo`: the start and end dates as typed; empty for every date.
    explicit TFImpServicoCli(db::Query* servicos = nullptr, const QStringList& periodo = {},
                             QWidget* parent = nullptr);

    report::Label* lbPeriodo = nullptr;
    report::Label* lbSoma = nullptr;
    OrderReportFigures::RunningSum Soma_Servicos;

protected:
    void QrBeforePrint() override;
};
