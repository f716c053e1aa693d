#include "GrProdFuncU.h"

#include "BottomStrip.h"
#include "DisplayFormat.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "OrderReportDialog.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

const QString kTituloSoma = "Comparativo entre Funcionários (Soma das comissões)";
const QString kTituloQtd = "Comparativo entre Funcionários (Qtd de serviços realizados)";
// after "OK" the title carries two blanks before the parenthesis
const QString kTituloQtdPeriodo = "Comparativo entre Funcionários  (Qtd de serviços realizados)";
// The chart's margins before the legend's columns are added to the right one.
const QMargins kMargensGrafico(20, 20, 20, 20);

// The chart's title: rich text, so the break is a tag and the blanks are kept.
QString tituloGrProdFunc(const QString& primeira, const QString& periodo) {
    QString t = primeira.toHtmlEscaped();
    t.replace("  ", "&nbsp; ");
    return periodo.isEmpty() ? t : t + "<br>" + periodo.toHtmlEscaped();
}

// "#,##0" for labels turned upright. The axis takes the title's room from its own height less a line of
// upright text, so labels shorter than a line (one or two digits) squeeze the title: blanks after the
// number, below it once turned, give each label at least a line's length.
QString formatoGirado(const QFont& fonte) {
    const QFontMetricsF medida(fonte);
    const QChar branco(0x00A0);
    const qreal falta = medida.height() - medida.horizontalAdvance(QStringLiteral("0"));
    const int brancos = qMax(0, int(std::ceil(falta / medida.horizontalAdvance(branco)))) + 1;
    return QStringLiteral("%.0f") + QString(brancos, branco);
}

// The smallest type the chart's texts take.
constexpr qreal kMenorPonto = 7;

// `base` smaller, by half points down to kMenorPonto, until a line of it and `folga` pixels fit `altura`.
QFont cabeNaAltura(QFont base, qreal altura, qreal folga) {
    while (QFontMetricsF(base).height() + folga > altura && base.pointSizeF() - 0.5 >= kMenorPonto)
        base.setPointSizeF(base.pointSizeF() - 0.5);
    return base;
}

// Each bar's mark, its name and share of the whole, in a box past the bar's end: readable on any
// bar colour, kept inside the plot. The value axis runs on past the longest bar as far as the boxes need,
// so no box is pushed back over its bar; with many rows the boxes print smaller, each within its row. Placed
// again whenever the plot moves; the type and the axis's end are chosen again once the chart has laid itself
// out, and while it keeps its size the end only grows, so the plot settles.
void marcaBarras(QChart* chart, QHorizontalStackedBarSeries* series, QValueAxis* eixo,
                 const QStringList& textos, const QList<double>& valores) {
    QList<QGraphicsRectItem*> caixas;
    QList<QGraphicsSimpleTextItem*> escritos;
    for (const QString& t : textos) {
        auto* caixa = new QGraphicsRectItem(chart);
        TFGraficoBase::comoMarca(caixa);
        caixa->setBrush(QColor(255, 255, 225));
        caixa->setPen(QPen(Qt::black));
        caixa->setZValue(10);
        escritos << TFGraficoBase::marca(chart, t, caixa);
        caixa->setRect(escritos.last()->boundingRect().adjusted(-3, -1, 3, 1));
        caixas << caixa;
    }
    if (caixas.isEmpty()) return;
    constexpr qreal kDistancia = 6;
    const QFont fonteMarcas = escritos.first()->font();
    struct Estado {
        QSizeF tamanho;
        double topo = 0;
    };
    auto estado = std::make_shared<Estado>();
    const double menorTopo = eixo->max();
    auto ajusta = [=] {
        const QRectF area = chart->plotArea();
        if (chart->size() != estado->tamanho) {
            estado->tamanho = chart->size();
            estado->topo = menorTopo;
        }
        // from its own size each time: a page not shown is first laid out small; each box within its row,
        // and leaving its bar a quarter of the plot at least
        const qreal linha = area.height() / caixas.size();
        QFont fonte = cabeNaAltura(fonteMarcas, linha - 1, 2);
        auto maisLarga = [&escritos](const QFont& f) {
            qreal w = 0;
            for (const auto* e : escritos)
                w = std::max(w, QFontMetricsF(f).horizontalAdvance(e->text()) + 6);
            return w;
        };
        while (maisLarga(fonte) > area.width() * 3 / 4 - kDistancia - 1 &&
               fonte.pointSizeF() - 0.5 >= kMenorPonto)
            fonte.setPointSizeF(fonte.pointSizeF() - 0.5);
        if (fonte != escritos.first()->font())
            for (int i = 0; i < caixas.size(); ++i) {
                escritos[i]->setFont(fonte);
                caixas[i]->setRect(escritos[i]->boundingRect().adjusted(-3, -1, 3, 1));
            }
        // the axis's end where every bar's box fits past it: a bar of v ends at v / topo of the width
        double topo = estado->topo;
        for (int i = 0; i < caixas.size(); ++i) {
            const qreal resta = area.width() - kDistancia - caixas[i]->rect().width() - 1;
            if (valores[i] > 0 && resta > area.width() / 5)
                topo = std::max(topo, valores[i] * area.width() / resta);
        }
        const double passo = TFGraficoBase::passoInteiro(topo);
        topo = std::ceil(topo / passo - 1e-9) * passo;
        estado->topo = topo;
        if (std::abs(topo - eixo->max()) > 1e-9) {
            eixo->setTickInterval(passo);
            eixo->setRange(0, topo);
        }
    };
    // the larger values first: where rows too thin for the smallest type would pile two boxes, the smaller
    // gives way (the legend names every bar)
    QList<int> ordem(caixas.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [valores](int a, int b) { return valores[a] > valores[b]; });
    auto coloca = [=] {
        const QRectF area = chart->plotArea();
        QList<QRectF> postas;
        for (const int i : ordem) {
            const QRectF r = caixas[i]->rect();
            const QPointF fim = chart->mapToPosition(QPointF(valores[i], i), series);
            const qreal x = qMax(area.left(), qMin(fim.x() + kDistancia, area.right() - r.width()));
            const qreal y = qBound(area.top(), fim.y() - r.height() / 2, area.bottom() - r.height());
            caixas[i]->setPos(x - r.left(), y - r.top());
            const QRectF onde = caixas[i]->sceneBoundingRect();
            const bool livre = std::none_of(postas.cbegin(), postas.cend(), [&onde](const QRectF& p) {
                return p.intersects(onde.adjusted(0, 0.5, 0, -0.5));
            });
            caixas[i]->setVisible(livre);
            if (livre) postas << onde;
        }
    };
    TFGraficoBase::seguePlot(chart, series, coloca);
    TFGraficoBase::aposLeiaute(chart, series, [ajusta, coloca] {
        ajusta();
        coloca();
    });
}

// The current save or print answer of the chart windows, left in place.
template <class Chooser> Chooser currentChooser(Chooser (*set)(Chooser)) {
    Chooser c = set(Chooser());
    set(c);
    return c;
}

} // namespace

const QString TFGrProdFunc::kSqlSoma = "select sum(S.PR_MEC * S.PERC_COMISSAO / 100),C.NOME\n"
                                       "from TBL_SERVICO S, TBL_CLIENTE C, TBL_OS O\n"
                                       "WHERE C.CODIGO=S.CHMECANICO AND C.CH_COD_CATEG=3\n"
                                       "AND O.CODIGO=S.CHOS\n"
                                       "and O.DATAOUT>=:INIDAT AND O.DATAOUT<=:FIMDAT\n"
                                       "GROUP BY C.NOME\n"
                                       "ORDER BY 2";
const QString TFGrProdFunc::kSqlQtd = "select count(O.CODIGO),C.NOME\n"
                                      "from TBL_SERVICO S, TBL_CLIENTE C, TBL_OS O\n"
                                      "WHERE C.CODIGO=S.CHMECANICO AND C.TP_FUNCIONARIO='S'\n"
                                      "AND O.CODIGO=S.CHOS\n"
                                      "and O.DATAOUT>=:INIDAT AND O.DATAOUT<=:FIMDAT\n"
                                      "GROUP BY C.NOME\n"
                                      "ORDER BY 2";

TFGrProdFunc::TFGrProdFunc()
    : TFGraficoBase(true), ibtGrafico(&Modulo->Conect), qrySoma(&Modulo->Conect, &ibtGrafico),
      qryQtd(&Modulo->Conect, &ibtGrafico) {
    setObjectName("FGrProdFunc");
    setWindowTitle("Gráfico Comparativo - Produtividade Funcionários");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    edDataInicial->setToolTip("Selecione a data inicial e final. ");
    edDataFinal->setToolTip("Selecione a data inicial e final. ");
    lbObs->setText("Obs.: Seleção a\npartir das datas\nde baixa da O.S");
    sp_help->hide();
    panel_tag_fundo->hide();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    GraficoSoma = chartView(PageControl1, "GraficoSoma");
    GraficoQtd = chartView(PageControl1, "GraficoQtd");
    // the legends beside the bars, leaving their rows the chart's height
    for (QChartView* v : {GraficoSoma, GraficoQtd})
        v->chart()->legend()->setAlignment(Qt::AlignRight);
    PageControl1->addTab(GraficoSoma, "Somatório das Comissões");
    PageControl1->addTab(GraficoQtd, "Qtd. de Serviços Realizados");
    graficos->addWidget(PageControl1, 1);
    qrySoma.setSQL(kSqlSoma);
    qryQtd.setSQL(kSqlQtd);
    // Both charts are kept: the handlers of the base would take one.
    disconnect(Btn_Salva, &QPushButton::clicked, this, nullptr);
    disconnect(Btn_Imprimir, &QPushButton::clicked, this, nullptr);
    connect(Btn_Salva, &QPushButton::clicked, this, [this] { runGuarded([this] { salvar(); }); });
    connect(Btn_Imprimir, &QPushButton::clicked, this, [this] { runGuarded([this] { imprimir(); }); });
}

TFGrProdFunc::~TFGrProdFunc() = default;

void TFGrProdFunc::FormCreate() {
    // A plain window: no rights check, no screen number.
}

void TFGrProdFunc::FormShow() {
    TFGraficoBase::FormShow();
    desenha(GraficoSoma, tituloGrProdFunc(kTituloSoma, {}), "Comissões em R$", {}, false);
    desenha(GraficoQtd, tituloGrProdFunc(kTituloQtd, {}), "Qtd de Serviços Realizados", {}, true);
}

void TFGrProdFunc::spOkClick() {
    Modulo->Controla_Transacao(ibtGrafico, TransactionAction::CommitRetaining);
    QDate inicio, fim;
    if (!OrderReportDialog::typedDates(edDataInicial, edDataFinal, inicio, fim)) return;
    const QString periodo = "de " + edDataInicial->text() + " até " + edDataFinal->text();
    // the charts' own locale
    const QLocale br = GraficoSoma->chart()->locale();
    auto ler = [&](db::Query& q, bool soma) {
        QList<Barra> barras;
        q.Close();
        q.ParamByName("INIDAT").setAsDate(inicio);
        q.ParamByName("FIMDAT").setAsDate(fim);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const db::Money valor = q.Fields(0).AsMoney();
            const QString texto =
                soma ? report::DisplayFormat::format(QVariant::fromValue(valor), "#.00 - ", br)
                     : QString::number(q.Fields(0).AsInteger()) + " - ";
            barras << Barra{q.Fields(1).AsString(), valor.toDouble(), texto};
        }
        q.Close();
        return barras;
    };
    const QList<Barra> somas = ler(qrySoma, true);
    desenha(GraficoSoma, tituloGrProdFunc(kTituloSoma, periodo), "Comissões em R$", somas, false);
    const QList<Barra> qtds = ler(qryQtd, false);
    desenha(GraficoQtd, tituloGrProdFunc(kTituloQtdPeriodo, periodo), "Qtd de Serviços Realizados", qtds,
            true);
}

// One bar per employee in a colour of its own: a stacked series whose every set holds one employee's
// value on his row. The legend names each with its value and share of the whole.
void TFGrProdFunc::desenha(QChartView* view, const QString& titulo, const QString& eixo,
                           const QList<Barra>& barras, bool contagem) {
    QChart* chart = view->chart();
    chart->removeAllSeries();
    // a removed axis is the caller's: freed once its events are done
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a);
        a->deleteLater();
    }
    limpaMarcas(chart);
    chart->setMargins(kMargensGrafico);
    chart->setTitle(titulo);
    double total = 0, maximo = 0;
    for (const Barra& b : barras) {
        total += b.valor;
        maximo = qMax(maximo, b.valor);
    }
    auto* series = new QHorizontalStackedBarSeries;
    QStringList nomes, marcas;
    QList<double> comprimentos;
    for (int i = 0; i < barras.size(); ++i) {
        const Barra& b = barras[i];
        nomes << b.nome;
        comprimentos << b.valor;
        const double pct = total > 0 ? b.valor * 100 / total : 0;
        marcas << b.nome + " " + chart->locale().toString(pct, 'f', 1) + "%";
        auto* set = new QBarSet(b.texto + marcas.last());
        for (int k = 0; k < barras.size(); ++k)
            set->append(k == i ? b.valor : 0);
        series->append(set);
    }
    chart->addSeries(series);
    auto* nomesEixo = new QBarCategoryAxis;
    // An empty chart keeps one blank row: the axis and its title stand where they stand with bars.
    nomesEixo->append(nomes.isEmpty() ? QStringList{QStringLiteral(" ")} : nomes);
    nomesEixo->setTitleText("Funcionários");
    auto* valores = new QValueAxis;
    valores->setTitleText(eixo);
    // "#,##0" (the chart reads numbers the Brazilian way): whole numbers, ticks a whole step apart.
    const bool girado = !contagem;
    valores->setLabelsAngle(girado ? 90 : 0);
    const double passo = passoInteiro(maximo * 1.1);
    valores->setTickType(QValueAxis::TicksDynamic);
    valores->setTickAnchor(0);
    valores->setTickInterval(passo);
    valores->setRange(0, std::max(1.0, std::ceil(maximo * 1.1 / passo)) * passo);
    chart->addAxis(nomesEixo, Qt::AlignLeft);
    chart->addAxis(valores, Qt::AlignBottom);
    valores->setLabelFormat(girado ? formatoGirado(valores->labelsFont()) : QStringLiteral("%.0f"));
    series->attachAxis(nomesEixo);
    series->attachAxis(valores);
    // names whole beside their rows, or (rows too thin) only in their boxes
    rotulosPeloEspaco(chart, nomesEixo);
    marcaBarras(chart, series, valores, marcas, comprimentos);
    legendaEmLinhas(chart);
}

QImage TFGrProdFunc::imagem() {
    QWidget* atual = PageControl1->currentWidget();
    const QSize tamanho = atual->size().expandedTo(QSize(520, 260));
    QImage imagem(tamanho.width(), tamanho.height() * 2, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter painter(&imagem);
    painter.setRenderHint(QPainter::Antialiasing);
    int top = 0;
    // Drawn from the charts' scenes, each page shown first: a page never shown has not laid out its legend,
    // names and boxes.
    for (QChartView* view : {GraficoSoma, GraficoQtd}) {
        PageControl1->setCurrentWidget(view);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QChart* chart = view->chart();
        const QBrush fundo = chart->backgroundBrush();
        const QRectF antes = chart->geometry();
        chart->setBackgroundBrush(Qt::white);
        chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(tamanho)));
        chart->scene()->render(&painter, QRectF(QPointF(0, top), QSizeF(tamanho)),
                               QRectF(QPointF(0, 0), QSizeF(tamanho)));
        chart->setGeometry(antes);
        chart->setBackgroundBrush(fundo);
        top += tamanho.height();
    }
    PageControl1->setCurrentWidget(atual);
    return imagem;
}

void TFGrProdFunc::salvar() {
    QString nome = currentChooser(&TFGraficoBase::setSaveFileChooser)(this);
    if (nome.isEmpty()) return;
    if (QFileInfo(nome).suffix().isEmpty()) nome += ".bmp";
    if (!imagem().save(nome, "BMP"))
        Mensagem("Não foi possível salvar o gráfico em " + nome, MessageKind::Erro);
}

void TFGrProdFunc::imprimir() {
    if (Confirma("Confirma a impressão do gráfico atual?") != Answer::Sim) return;
    QPrinter printer;
    // A cancelled print dialog prints nothing.
    if (!currentChooser(&TFGraficoBase::setPrintChooser)(this, printer)) return;
    const QImage figura = imagem();
    QPainter painter;
    if (!painter.begin(&printer)) {
        Mensagem("Não foi possível imprimir o gráfico.", MessageKind::Erro);
        return;
    }
    const QRect pagina = painter.viewport();
    QSize tamanho = figura.size();
    tamanho.scale(pagina.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), tamanho), figura);
    painter.end();
}

void TFGrProdFunc::FormClose() {
    qrySoma.Close();
    qryQtd.Close();
    try {
        Modulo->Controla_Transacao(ibtGrafico, TransactionAction::RollbackClose);
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()), MessageKind::Erro);
    }
}
