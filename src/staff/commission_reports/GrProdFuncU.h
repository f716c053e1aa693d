#pragma once

#include "GraficoBase.h"
#include "Money.h"
#include "Query.h"
#include "Transaction.h"

#include <QImage>

class QTabWidget;

// "Gráfico Comparativo - Produtividade Funcionários": per employee, the sum of the commissions of the
// service lines of the orders closed in a period, and the number of those lines, as horizontal bars on
// two pages. A plain window: no screen number, no rights check.
class TFGrProdFunc : public TFGraficoBase {
    Q_OBJECT
public:
    TFGrProdFunc();
    ~TFGrProdFunc() override;

    QTabWidget* PageControl1;
    QChartView* GraficoSoma;
    QChartView* GraficoQtd;

    db::Transaction ibtGrafico;
    db::Query qrySoma;
    db::Query qryQtd;

    static const QString kSqlSoma;
    static const QString kSqlQtd;

    void spOkClick() override;
    // Both charts, the sum above the count, on white.
    QImage imagem();
    void salvar();
    void imprimir();

protected:
    QChartView* graficoSalvo() const override { return GraficoSoma; }
    // Forty employees named beside their rows, the legend beside the bars, the turned
    // value labels and both axis titles whole.
    QSize tamanhoAbertura() const override { return {1366, 700}; }
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;

private:
    struct Barra {
        QString nome;
        double valor;
        QString texto;
    };
    // `contagem`: whole counts, whose few digits read upright; sums are turned.
    static void desenha(QChartView* view, const QString& titulo, const QString& eixo,
                        const QList<Barra>& barras, bool contagem);
};
