#pragma once

#include "GraficoBase.h"
#include "Query.h"
#include "Transaction.h"

class RadioChoice;

// Budgets against service orders per month or year of a period: a line chart above, a bar chart below.
class TFGrORC_OS : public TFGraficoBase {
    Q_OBJECT
public:
    TFGrORC_OS();
    ~TFGrORC_OS() override;

    RadioChoice* rgTipo;      // "Mensal", "Anual"
    QChartView* Grafico;      // lines
    QChartView* GraficoBarra; // bars

    db::Transaction ibtGrafico;
    db::Query qryGrafico;

    void spOkClick() override;

protected:
    QChartView* graficoSalvo() const override { return GraficoBarra; }
    void FormClose() override;

private:
    void redraw(const QString& titulo);
};
