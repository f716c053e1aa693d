#include "GrFinanceiroU.h"

#include "GeralU.h"
#include "ModuloU.h"
#include "RadioChoice.h"
#include "RotinasU.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {

// One colour per bar of the account charts, in turn.
const QList<QColor> kCores = {QColor(255, 0, 0),   QColor(0, 128, 0),    QColor(255, 255, 0),
                              QColor(0, 0, 255),   QColor(255, 0, 255),  QColor(0, 255, 255),
                              QColor(128, 0, 0),   QColor(0, 128, 128),  QColor(128, 128, 0),
                              QColor(128, 0, 128), QColor(192, 192, 192)};

const QString kContas = "select  C.DESCRICAO AS DES,\n"
                        "SUM(CASE M.TIPO_DC\n"
                        "WHEN 'D' THEN (M.VALOR_TOTAL*(-1))\n"
                        "WHEN 'C' THEN (M.VALOR_TOTAL)\n"
                        "WHEN 'I' THEN (M.VALOR_TOTAL*(-1))\n"
                        "END)\n"
                        "from TBL_MOVIMENTO M,  TBL_CONTAS_FIN C\n"
                        "WHERE C.COD_CONTAS_FIN=M.CH_COD_CONTA_FIN AND\n"
                        "M.EXCLUSAO='N' AND\n"
                        "(M.BAIXA='S' OR M.CUSTODIA='S') AND\n"
                        "((M.DT_BAIXA>=:INIDAT AND M.DT_BAIXA<=:FIMDAT) OR\n"
                        "(M.DT_CUSTODIA>=:INIDAT AND M.DT_CUSTODIA<=:FIMDAT))\n"
                        "GROUP BY C.DESCRICAO\n"
                        "ORDER BY 1";

const QString kPizza = "select sum(VALOR_TOTAL), CASE TIPO_DC\n"
                       "WHEN 'C' THEN 'Crédito'\n"
                       "WHEN 'D' THEN 'Despesas'\n"
                       "WHEN 'I' THEN 'Investimentos'\n"
                       "END \"rd\"\n"
                       "from TBL_MOVIMENTO\n";
// A transfer between accounts is neither revenue nor expense: its two halves stay out, as in every report.
const QString kPizzaBaixado = "where (BAIXA='S' OR CUSTODIA='S')  and\n"
                              "EXCLUSAO='N' and\n"
                              "TRANSFERENCIA IS DISTINCT FROM 'S' and\n"
                              "DT_BAIXA>=:INIDAT AND DT_BAIXA<=:FIMDAT\n";
const QString kPizzaAberto = "where (BAIXA='N' OR CUSTODIA='S')  and\n"
                             "EXCLUSAO='N' and\n"
                             "TRANSFERENCIA IS DISTINCT FROM 'S' and\n"
                             "DT_VENCIMENTO>=:INIDAT AND DT_VENCIMENTO<=:FIMDAT\n";
const QString kPizzaFim = "group by TIPO_DC\n"
                          "order by 1";

const char* const kProcedimentos[3][3] = {
    {"RECEITA_DESPESA_DIA", "RECEITA_DESPESA", "RECEITA_DESPESA_ANO"},
    {"RECEITA_DESPESA_DIA_ABERTO", "RECEITA_DESPESA_MES_ABERTO", "RECEITA_DESPESA_ANO_ABERTO"},
    {"RECEITA_DESPESA_PREV_DIA", "RECEITA_DESPESA_PREV_MES", "RECEITA_DESPESA_PREV_ANO"}};

// The legend of a chart of one bar per account, each named beside its own bar. With more accounts than
// colours a legend could not tell their bars apart and would take the room their names need: there is none.
void legendaDasContas(QChart* chart, int contas) {
    TFGraficoBase::legendaEmLinhas(chart, contas <= kCores.size());
}

QString tituloComData(const QString& titulo, const QString& periodo) {
    // The title is rich text: its two lines are parted by a line break tag.
    return titulo + "<br>" + periodo;
}

} // namespace

TFGrFinanceiro::TFGrFinanceiro(bool periodo)
    : TFGraficoBase(periodo), ibtGrafico(&Modulo->Conect), qryGrafico(&Modulo->Conect, &ibtGrafico) {}

void TFGrFinanceiro::reabre(const QString& sql, const QDate& inicio, const QDate& fim) {
    qryGrafico.Close();
    Modulo->Controla_Transacao(ibtGrafico, TransactionAction::CommitRetaining);
    qryGrafico.SQLClear();
    qryGrafico.setSQL(sql);
    if (sql.contains(":INIDAT")) {
        qryGrafico.ParamByName("INIDAT").setAsDate(inicio);
        qryGrafico.ParamByName("FIMDAT").setAsDate(fim);
    }
    qryGrafico.Open();
}

void TFGrFinanceiro::FormClose() {
    qryGrafico.Close();
    try {
        Modulo->Controla_Transacao(ibtGrafico, TransactionAction::RollbackClose);
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()), MessageKind::Erro);
    }
}

// ---- Accounts ------------------------------------------------------------------------------------

TFGrContasFin::TFGrContasFin() : TFGrFinanceiro(true) {
    setObjectName("FGrContasFin");
    setWindowTitle("Gráfico Comparativo entre Contas Financeiras");
    Tag = kScreen;
    lbObs->setText("Obs.: Seleção a \npartir das datas \nde baixa.");
    Grafico = chartView(this, "Grafico");
    // The legend reads in the order of the bars, left to right.
    Grafico->chart()->legend()->setReverseMarkers(false);
    graficos->addWidget(Grafico, 1);
}

void TFGrContasFin::spOkClick() {
    QDate inicio, fim;
    if (!periodo(inicio, fim)) return;
    reabre(kContas, inicio, fim);
    QStringList nomes;
    QList<double> somas;
    for (qryGrafico.First(); !qryGrafico.Eof(); qryGrafico.Next()) {
        nomes << qryGrafico.FieldByName("DES").AsString();
        somas << qryGrafico.Fields(1).AsMoney().toDouble();
    }
    QChart* chart = Grafico->chart();
    chart->removeAllSeries();
    limpaMarcas(chart);
    // Each account's name under its own bar: a stacked series whose every set holds one account's sum
    // in its own column.
    auto* series = new QStackedBarSeries;
    for (int i = 0; i < nomes.size(); ++i) {
        auto* set = new QBarSet(nomes[i]);
        set->setColor(kCores[i % kCores.size()]);
        for (int k = 0; k < nomes.size(); ++k)
            set->append(k == i ? somas[i] : 0);
        series->append(set);
    }
    chart->addSeries(series);
    setAxes(chart, nomes.isEmpty() ? QStringList{QStringLiteral(" ")} : nomes,
            "Contas Financeiras Selecionadas");
    chart->setTitle(tituloComData("Comparativo entre Contas Financeiras", periodoTexto()));
    marcaValores(chart, series);
    legendaDasContas(chart, int(nomes.size()));
}

// ---- Balances ------------------------------------------------------------------------------------

namespace {

// A zero balance has a bar of no length, which the series draws as nothing: a sliver at zero in the
// bar's colour, outlined, as every other bar has; its mark is placed past it with the others. Placed
// again whenever the plot moves.
void marcaSaldosZerados(QChart* chart, QHorizontalStackedBarSeries* series) {
    struct Zero {
        int linha;
        QGraphicsRectItem* barra;
    };
    QList<Zero> zeros;
    const QList<QBarSet*> sets = series->barSets();
    for (int i = 0; i < sets.size(); ++i) {
        if (sets[i]->at(i) != 0) continue;
        auto* barra = new QGraphicsRectItem(chart);
        TFGraficoBase::comoMarca(barra);
        barra->setBrush(sets[i]->color());
        barra->setPen(QPen(sets[i]->borderColor()));
        barra->setZValue(5);
        zeros << Zero{i, barra};
    }
    // Inside the plot: zero is its edge when no balance lies on one side.
    TFGraficoBase::seguePlot(chart, series, [chart, series, zeros] {
        const QRectF area = chart->plotArea();
        const qreal meia = series->barWidth() / 2;
        for (const Zero& z : zeros) {
            const QPointF topo = chart->mapToPosition(QPointF(0, z.linha + meia), series);
            const QPointF base = chart->mapToPosition(QPointF(0, z.linha - meia), series);
            // on whole pixels, so its outline is drawn sharp wherever zero falls
            const qreal x = std::floor(qMax(area.left(), qMin(topo.x() - 2.5, area.right() - 5))) + 0.5;
            const qreal y = std::floor(qMin(topo.y(), base.y())) + 0.5;
            z.barra->setRect(QRectF(x, y, 5, std::round(qAbs(base.y() - topo.y()))));
        }
    });
}

} // namespace

TFGrSaldoContasFin::TFGrSaldoContasFin() : TFGrFinanceiro(false) {
    setObjectName("FGrSaldoContasFin");
    setWindowTitle("Gráfico Comparativo dos Saldos da Conta Financeira");
    Tag = kScreen;
    auto* titulo = new QLabel("Saldos Bancários", this);
    titulo->setObjectName("lbSaldos");
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    opcoes->addWidget(titulo);
    lbObs->hide();
    Grafico = chartView(this, "Grafico");
    // beside the rows, leaving them the chart's height
    Grafico->chart()->legend()->setAlignment(Qt::AlignRight);
    graficos->addWidget(Grafico, 1);
}

void TFGrSaldoContasFin::FormShow() {
    TFGrFinanceiro::FormShow();
    runGuarded([this] { spOkClick(); });
}

// One row per account, its name beside it and a bar in a colour of its own: a stacked series whose
// every set holds one account's balance on its row. The marks sit past the bar's end, black on white,
// whatever the bar's colour.
void TFGrSaldoContasFin::spOkClick() {
    reabre("select * from  TBL_CONTAS_FIN");
    QStringList nomes;
    QList<double> saldos;
    for (qryGrafico.First(); !qryGrafico.Eof(); qryGrafico.Next()) {
        // Two accounts of one name keep a row each: the axis holds each name once.
        QString nome = qryGrafico.FieldByName("DESCRICAO").AsString();
        while (nomes.contains(nome))
            nome += QChar(0x200B);
        nomes << nome;
        saldos << qryGrafico.FieldByName("SALDO").AsMoney().toDouble();
    }
    QChart* chart = Grafico->chart();
    chart->removeAllSeries();
    // a removed axis is the caller's: freed once its events are done
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a);
        a->deleteLater();
    }
    limpaMarcas(chart);
    auto* series = new QHorizontalStackedBarSeries;
    double minimo = 0, maximo = 0;
    for (int i = 0; i < nomes.size(); ++i) {
        auto* set = new QBarSet(nomes[i]);
        set->setColor(kCores[i % kCores.size()]);
        for (int k = 0; k < nomes.size(); ++k)
            set->append(k == i ? saldos[i] : 0);
        series->append(set);
        minimo = qMin(minimo, saldos[i]);
        maximo = qMax(maximo, saldos[i]);
    }
    chart->addSeries(series);
    // After the chart's theme has dressed the bars.
    for (QBarSet* set : series->barSets())
        set->setBorderColor(Qt::black);
    auto* contas = new QBarCategoryAxis;
    contas->append(nomes);
    auto* valores = new QValueAxis;
    // Room past the longest bars for their marks.
    const double folga = qMax(maximo - minimo, 1.0) * 0.2;
    eixoDinheiro(valores, minimo < 0 ? minimo - folga : 0, maximo > 0 || minimo == 0 ? maximo + folga : 0);
    chart->addAxis(contas, Qt::AlignLeft);
    chart->addAxis(valores, Qt::AlignBottom);
    passoPeloEspaco(chart, valores);
    // each name beside its row whole, over two lines where one is too long
    rotulosPeloEspaco(chart, contas, true);
    series->attachAxis(contas);
    series->attachAxis(valores);
    chart->setTitle("Informativo dos Saldos Bancários");
    marcaSaldosZerados(chart, series);
    marcaValores(chart, series);
    legendaDasContas(chart, int(nomes.size()));
}

// ---- Pies ----------------------------------------------------------------------------------------

TFGrRDPIZ::TFGrRDPIZ() : TFGrRDPIZ(false) {}

TFGrRDPIZ::TFGrRDPIZ(bool aberto) : TFGrFinanceiro(true), aberto_(aberto) {
    setObjectName(aberto ? "FGrRDPIZABERTO" : "FGrRDPIZ");
    setWindowTitle(aberto ? "Gráfico Comparativo entre Receitas, Despesas e Investimentos em Aberto"
                          : "Gráfico Comparativo entre Receitas, Despesas e Investimentos Baixados.");
    Tag = aberto ? TFGrRDPIZABERTO::kScreen : kScreen;
    lbObs->setText(QString("Obs.: Seleção a \npartir das datas \n") +
                   (aberto ? "de vencimento." : "de baixa."));
    Grafico = chartView(this, "Grafico");
    graficos->addWidget(Grafico, 1);
}

TFGrRDPIZABERTO::TFGrRDPIZABERTO() : TFGrRDPIZ(true) {}

void TFGrRDPIZ::spOkClick() {
    QDate inicio, fim;
    if (!periodo(inicio, fim)) return;
    reabre(kPizza + (aberto_ ? kPizzaAberto : kPizzaBaixado) + kPizzaFim, inicio, fim);
    QChart* chart = Grafico->chart();
    chart->removeAllSeries();
    auto* series = new QPieSeries;
    for (qryGrafico.First(); !qryGrafico.Eof(); qryGrafico.Next())
        series->append(qryGrafico.Fields(1).AsString(), qryGrafico.Fields(0).AsMoney().toDouble());
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (QPieSlice* s : series->slices())
        s->setLabel(s->label() + " " + br.toString(s->percentage() * 100, 'f', 0) + "%");
    chart->addSeries(series);
    rotulosDaPizza(chart, series);
    chart->setTitle(tituloComData(aberto_ ? "Comparativo entre Receitas, Despesas e Investimentos em Aberto"
                                          : "Comparativo entre Receitas, Despesas e Investimentos Baixados",
                                  periodoTexto()));
    legendaEmLinhas(chart);
}

// ---- Revenue and expense -------------------------------------------------------------------------

TFGrRD::TFGrRD() : TFGrFinanceiro(true) {
    setObjectName("FGrRD");
    setWindowTitle("Gráfico Comparativo Diário/Mensal/Anual entre Receitas, Despesas e Investimentos ");
    Tag = kScreen;
    rgTipo = new RadioChoice("Selecione o tipo", {"Diário", "Mensal", "Anual"}, this);
    rgTipo->setObjectName("rgTipo");
    rgTipo->setIndex(1);
    opcoes->addWidget(rgTipo);
    rgRD = new RadioChoice("R/D em:", {"Baixado", "Aberto", "Baixado e Aberto"}, this);
    rgRD->setObjectName("rgRD");
    rgRD->setIndex(0);
    opcoes->addWidget(rgRD);
    connect(rgRD, &RadioChoice::clicked, this, [this](int) { atualizaObs(); });
    atualizaObs();
    GraficoBarra = chartView(this, "GraficoBarra");
    Grafico = chartView(this, "Grafico");
    // The legends read in the order of the bars, left to right.
    GraficoBarra->chart()->legend()->setReverseMarkers(false);
    Grafico->chart()->legend()->setReverseMarkers(false);
    graficos->addWidget(GraficoBarra, 1);
    graficos->addWidget(Grafico, 1);
}

void TFGrRD::atualizaObs() {
    static const char* const kSituacao[3][2] = {{"Baixados,", "(Data de Baixa)."},
                                                {"em aberto,", "(Data de Vencimento)."},
                                                {"Baixados e em Aberto,", "(Data de Vencimento)."}};
    const int rd = qBound(0, rgRD->index(), 2);
    lbObs->setText(QString("Obs.: Seleção a partir\ndos Movimentos\n") + QString::fromUtf8(kSituacao[rd][0]) +
                   "\n" + QString::fromUtf8(kSituacao[rd][1]));
}

QString TFGrRD::procedimento(int rd, int tipo) {
    return QString::fromLatin1(kProcedimentos[qBound(0, rd, 2)][qBound(0, tipo, 2)]);
}

QString TFGrRD::sql(int rd, int tipo, const QDate& inicio, const QDate& fim) {
    const bool mensal = qBound(0, tipo, 2) == 1;
    return QString("SELECT MESANO,SUM(SOMA_D) AS DEBITO,\n"
                   "SUM(SOMA_I) AS INVESTIMENTO,SUM(SOMA_R) AS RECEITA") +
           (mensal ? ",DATA" : "") + "\nFROM " + procedimento(rd, tipo) + "('" + Data_SQL(inicio) + "','" +
           Data_SQL(fim) + "')\n" +
           (mensal ? "GROUP BY MESANO,DATA\norder by DATA" : "GROUP BY MESANO\nORDER BY MESANO");
}

QString TFGrRD::titulo(int rd, int tipo) {
    static const char* const kPeriodo[3] = {"Comparativo diário", "Comparativo mensal", "Comparativo anual"};
    static const char* const kSituacao[3] = {"Baixados", "em Aberto", "Baixados e em Aberto"};
    return QString::fromUtf8(kPeriodo[qBound(0, tipo, 2)]) + " entre Receitas, Despesas e Investimentos " +
           QString::fromUtf8(kSituacao[qBound(0, rd, 2)]);
}

void TFGrRD::spOkClick() {
    QDate inicio, fim;
    if (!periodo(inicio, fim)) return;
    const int rd = rgRD->index(), tipo = rgTipo->index();
    reabre(sql(rd, tipo, inicio, fim));

    QStringList rotulos;
    QList<double> debito, receita, investimento;
    for (qryGrafico.First(); !qryGrafico.Eof(); qryGrafico.Next()) {
        rotulos << qryGrafico.FieldByName("MESANO").AsString();
        debito << qryGrafico.FieldByName("DEBITO").AsMoney().toDouble();
        receita << qryGrafico.FieldByName("RECEITA").AsMoney().toDouble();
        investimento << qryGrafico.FieldByName("INVESTIMENTO").AsMoney().toDouble();
    }
    struct Serie {
        const char* nome;
        QColor cor;
        const QList<double>& valores;
    };
    const Serie series[] = {{"Despesas", Qt::red, debito},
                            {"Receitas", QColor(0, 128, 0), receita},
                            {"Investimentos", Qt::blue, investimento}};
    const QString t = tituloComData(titulo(rd, tipo), periodoTexto());

    QChart* barras = GraficoBarra->chart();
    barras->removeAllSeries();
    limpaMarcas(barras);
    auto* barSeries = new QBarSeries;
    for (const Serie& s : series) {
        auto* set = new QBarSet(s.nome);
        set->setColor(s.cor);
        set->append(s.valores);
        barSeries->append(set);
    }
    barras->addSeries(barSeries);
    setAxes(barras, rotulos, QString());
    barras->setTitle(t);
    marcaValores(barras, barSeries);
    legendaEmLinhas(barras);

    QChart* linhas = Grafico->chart();
    linhas->removeAllSeries();
    for (const Serie& s : series) {
        auto* l = new QLineSeries;
        l->setName(s.nome);
        QPen pen(s.cor);
        pen.setWidth(2);
        l->setPen(pen);
        for (int i = 0; i < s.valores.size(); ++i)
            l->append(i, s.valores[i]);
        linhas->addSeries(l);
    }
    setAxes(linhas, rotulos, QString());
    linhas->setTitle(t);
    legendaEmLinhas(linhas);
}
