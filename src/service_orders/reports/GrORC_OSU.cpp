/*
 * Counts budgets and service orders per month or year of a typed period and draws them twice, as
 * lines and as bars. OK checks the dates, opens one of two statements and hands the rows to
 * redraw, which fills both charts from the same lists. Both statements return MESANO, OS and ORC,
 * so the drawing does not depend on the choice. The query stays open until the next OK or the
 * closing of the form.
 */
#include "GrORC_OSU.h"

#include "GeralU.h"
#include "ModuloU.h"
#include "OrderReportDialog.h"
#include "RadioChoice.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// DATA is fetched only to put the months in date order; it is in the grouping because it is not
// summed.
const QString kMensal = "SELECT MESANO,SUM(CONTA_OS) AS OS,\n"
                        "SUM(CONTA_ORC) AS ORC,DATA\n"
                        "FROM ORC_OS_MES(:dt_inicial, :dt_final)\n"
                        "GROUP BY MESANO,DATA\n"
                        "ORDER BY DATA";
const QString kAnual = "SELECT MESANO,SUM(CONTA_OS) AS OS,\n"
                       "SUM(CONTA_ORC) AS ORC\n"
                       "FROM ORC_OS_ANO(:dt_inicial, :dt_final)\n"
                       "GROUP BY MESANO\n"
                       "ORDER BY MESANO";

const QColor kAzul(Qt::blue);
const QColor kVerde(0, 128, 0);

} // namespace

// Passing true makes the base create the two date fields, which spOkClick uses without checking
// for null.
TFGrORC_OS::TFGrORC_OS()
    : TFGraficoBase(true), ibtGrafico(&Modulo->Conect), qryGrafico(&Modulo->Conect, &ibtGrafico) {
    setObjectName("FGrORC_OS");
    setWindowTitle("Gráfico Comparativo Diário/Mensal/Anual entre Orçamentos e OS");
    rgTipo = new RadioChoice("Selecione o tipo", {"Mensal", "Anual"}, this);
    rgTipo->setObjectName("rgTipo");
    rgTipo->setIndex(0);
    opcoes->addWidget(rgTipo);
    lbObs->setText(
        "Obs.: Seleção de\nOrçamento a partir\nda data de cadastro\ne das OS a partir\nda data de saída");
    Grafico = chartView(this, "Grafico");
    GraficoBarra = chartView(this, "GraficoBarra");
    graficos->addWidget(Grafico, 1);
    graficos->addWidget(GraficoBarra, 1);
}

TFGrORC_OS::~TFGrORC_OS() = default;

void TFGrORC_OS::spOkClick() {
    if (OrderReportDialog::emptyDate(edDataInicial) || OrderReportDialog::emptyDate(edDataFinal)) {
        Mensagem("É Necessário selecionar Data Inicial e Data Final ", MessageKind::Informacao);
        return;
    }
    QDate inicio, fim;
    // Leaving here, before the query is touched, keeps the charts already drawn.
    if (!OrderReportDialog::typedDates(edDataInicial, edDataFinal, inicio, fim)) return;
    const bool mensal = rgTipo->index() != 1;
    qryGrafico.Close();
    qryGrafico.SQLClear();
    qryGrafico.setSQL(mensal ? kMensal : kAnual);
    qryGrafico.ParamByName("dt_inicial").setAsDate(inicio);
    qryGrafico.ParamByName("dt_final").setAsDate(fim);
    qryGrafico.Open();
    redraw(QString(mensal ? "Comparativo mensal" : "Comparativo anual") +
           " entre Orçamentos e Ordens de Serviço<br>de " + edDataInicial->text() + " até " +
           edDataFinal->text());
}

// The title is rich text: its two lines are parted by a line break tag.
void TFGrORC_OS::redraw(const QString& titulo) {
    QStringList rotulos;
    QList<double> os, orc;
    // The three lists grow together, so index i means the same period in each.
    for (qryGrafico.First(); !qryGrafico.Eof(); qryGrafico.Next()) {
        rotulos << qryGrafico.FieldByName("MESANO").AsString();
        os << qryGrafico.FieldByName("OS").AsMoney().toDouble();
        orc << qryGrafico.FieldByName("ORC").AsMoney().toDouble();
    }

    QChart* linhas = Grafico->chart();
    linhas->removeAllSeries();
    linhas->setTitle(titulo);
    auto line = [&](const QString& nome, const QColor& cor, const QList<double>& valores) {
        auto* s = new QLineSeries;
        s->setName(nome);
        QPen pen(cor);
        pen.setWidth(2);
        s->setPen(pen);
        // The row index is the x value because category i of the label axis is centred on i.
        for (int i = 0; i < valores.size(); ++i)
            s->append(i, valores[i]);
        linhas->addSeries(s);
    };
    line("Orçamentos", kAzul, orc);
    line("Ordens de Serviço", kVerde, os);
    // Must follow addSeries, since it attaches the new axes to the series the chart holds at that
    // moment. It also builds a money axis, which eixoInteiro below turns into whole numbers.
    setAxes(linhas, rotulos, "Data");
    // Counts: whole-number ticks.
    double maximo = 0;
    // One maximum over both lists gives the two charts the same scale. With no rows it stays 0 and
    // the axis runs from 0 to 1.
    for (const QList<double>* valores : {&os, &orc})
        for (const double v : *valores)
            maximo = qMax(maximo, v);
    eixoInteiro(linhas, maximo);
    legendaEmLinhas(linhas);

    QChart* barras = GraficoBarra->chart();
    barras->removeAllSeries();
    barras->setTitle(titulo);
    auto* series = new QBarSeries;
    auto bar = [series](const QString& nome, const QColor& cor, const QList<double>& valores) {
        auto* set = new QBarSet(nome);
        set->setColor(cor);
        set->append(valores);
        series->append(set);
    };
    bar("Orçamento", kAzul, orc);
    bar("Ordens de Serviços", kVerde, os);
    barras->addSeries(series);
    setAxes(barras, rotulos, "Data");
    eixoInteiro(barras, maximo);
    // each bar's count above it, whole
    limpaMarcas(barras);
    // Called after the axes are set because the marks are placed by them. A count of 12 reads "12"
    // instead of the default money form with two decimals; zero bars get no mark.
    marcaValores(barras, series, [](double v) { return QString::number(v, 'f', 0); });
    legendaEmLinhas(barras);
}

void TFGrORC_OS::FormClose() {
    qryGrafico.Close();
    // The query is closed before its transaction ends. A failure is shown as a message and goes no
    // further, so it does not interrupt the closing.
    try {
        Modulo->Controla_Transacao(ibtGrafico, TransactionAction::RollbackClose);
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()), MessageKind::Erro);
    }
}
