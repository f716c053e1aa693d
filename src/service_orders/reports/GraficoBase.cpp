#include "GraficoBase.h"

#include "BottomStrip.h"
#include "FittingScroll.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "OrderReportDialog.h"
#include "PrincipalImages.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <QFontMetricsF>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

const QString kMarca = QStringLiteral("marca");

TFGraficoBase::SaveFileChooser& saveChooser() {
    static TFGraficoBase::SaveFileChooser chooser = [](QWidget* parent) {
        QFileDialog d(parent, "Salvar", QString(), "Bitmaps (*.bmp)");
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix("bmp");
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first()
                                                                             : QString();
    };
    return chooser;
}

TFGraficoBase::PrintChooser& printChooser() {
    static TFGraficoBase::PrintChooser chooser = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog d(&printer, parent);
        return d.exec() == QDialog::Accepted;
    };
    return chooser;
}

} // namespace

TFGraficoBase::SaveFileChooser TFGraficoBase::setSaveFileChooser(SaveFileChooser chooser) {
    return std::exchange(saveChooser(), std::move(chooser));
}

TFGraficoBase::PrintChooser TFGraficoBase::setPrintChooser(PrintChooser chooser) {
    return std::exchange(printChooser(), std::move(chooser));
}

TFGraficoBase::TFGraficoBase(bool periodo) {
    auto* janela = new QVBoxLayout(this);
    janela->setContentsMargins(0, 0, 0, 0);
    janela->setSpacing(0);
    auto* main = new QHBoxLayout;
    main->setContentsMargins(6, 6, 6, 6);
    janela->addLayout(main, 1);

    auto* painel = new QWidget(this);
    painel->setObjectName("painel");
    auto* p = new QVBoxLayout(painel);
    if (periodo) {
        p->addWidget(new QLabel("Selecione a data inicial e final. ", painel));
        p->addWidget(new QLabel("Data Inicial", painel));
        edDataInicial = OrderReportDialog::dateInput(painel, "edDataInicial");
        p->addWidget(edDataInicial);
        p->addWidget(new QLabel("Data Final", painel));
        edDataFinal = OrderReportDialog::dateInput(painel, "edDataFinal");
        p->addWidget(edDataFinal);
    }
    opcoes = new QVBoxLayout;
    opcoes->setContentsMargins(0, 0, 0, 0);
    p->addLayout(opcoes);
    lbObs = new QLabel(painel);
    lbObs->setObjectName("lbObs");
    lbObs->setStyleSheet("color: blue;");
    p->addWidget(lbObs);
    auto button = [this, painel, p](const QString& text, const QString& name, std::function<void()> handler) {
        auto* b = new QPushButton(text, painel);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [handler] { runGuarded(handler); });
        p->addWidget(b);
        return b;
    };
    spOk = button("OK", "spOk", [this] { spOkClick(); });
    spFechar = new QPushButton("Fechar", painel);
    spFechar->setObjectName("spFechar");
    spFechar->setAutoDefault(false);
    p->addWidget(spFechar);
    spFechar->setToolTip("Fechar Cadastro (Ctrl+F)");
    spFechar->setShortcut(QKeySequence("Ctrl+F"));
    connect(spFechar, &QPushButton::clicked, this, [this] { CloseForm(); });
    Btn_Salva = button("&Salvar", "Btn_Salva", [this] { Btn_SalvaClick(); });
    Btn_Imprimir = button(" &Imprimir", "Btn_Imprimir", [this] { Btn_ImprimirClick(); });
    p->addStretch(1);
    sp_help = new QToolButton(painel);
    sp_help->setObjectName("sp_help");
    sp_help->setIcon(Icone_Ajuda());
    sp_help->setToolTip("Ajuda");
    sp_help->setAutoRaise(true);
    sp_help->setFocusPolicy(Qt::NoFocus);
    connect(sp_help, &QToolButton::clicked, this, [] { showScreenHelp(); });
    p->addWidget(sp_help);
    main->addWidget(painel);

    graficos = new QVBoxLayout;
    main->addLayout(graficos, 1);

    panel_tag_fundo = new ui::BottomStrip(this);
    panel_tag_fundo->setObjectName("panel_tag_fundo");
    janela->addWidget(panel_tag_fundo);
}

TFGraficoBase::~TFGraficoBase() = default;

void TFGraficoBase::FormCreate() {
    checkScreenRights();
    panel_tag_fundo->setScreenNumber(Tag);
}

void TFGraficoBase::FormShow() {
    sp_help->setVisible(Ajuda_Visivel != "N");
    // Every chart window fits the smallest screen.
    resize(size().boundedTo(ui::kMaxDialogClient));
}

QChartView* TFGraficoBase::chartView(QWidget* parent, const QString& name) {
    auto* chart = new QChart;
    QLinearGradient fundo(0, 0, 0, 1);
    fundo.setCoordinateMode(QGradient::ObjectBoundingMode);
    fundo.setColorAt(0, Qt::white);
    fundo.setColorAt(1, QColor(192, 192, 192));
    chart->setBackgroundBrush(fundo);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setReverseMarkers(true);
    // Marks and value axes the Brazilian way: decimal comma, thousands point.
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(520, 260);
    return view;
}

void TFGraficoBase::setAxes(QChart* chart, const QStringList& rotulos, const QString& tituloRotulos) {
    for (QAbstractAxis* a : chart->axes())
        chart->removeAxis(a);
    auto* x = new QBarCategoryAxis;
    x->append(rotulos);
    x->setTitleText(tituloRotulos);
    // a real-length account name is shown whole under its bar, not cut short with "..."
    x->setTruncateLabels(false);
    auto* y = new QValueAxis;
    y->setTitleText("Valores em R$");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    passoPeloEspaco(chart, y);
    double minimo = 0, maximo = 0;
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
        if (auto* l = qobject_cast<QLineSeries*>(s))
            for (const QPointF& p : l->points()) {
                maximo = qMax(maximo, p.y());
                minimo = qMin(minimo, p.y());
            }
        if (auto* b = qobject_cast<QAbstractBarSeries*>(s))
            for (QBarSet* set : b->barSets())
                for (int i = 0; i < set->count(); ++i) {
                    maximo = qMax(maximo, set->at(i));
                    minimo = qMin(minimo, set->at(i));
                }
    }
    eixoDinheiro(y, minimo * 1.1, maximo * 1.1);
}

bool TFGraficoBase::periodo(QDate& inicio, QDate& fim) {
    inicio = edDataInicial ? OrderReportDialog::typedDate(edDataInicial) : QDate();
    fim = edDataFinal ? OrderReportDialog::typedDate(edDataFinal) : QDate();
    if (inicio.isValid() && fim.isValid()) return true;
    Mensagem("É Necessário selecionar Data Inicial e Data Final ", MessageKind::Informacao);
    (inicio.isValid() ? edDataFinal : edDataInicial)->setFocus();
    return false;
}

QString TFGraficoBase::periodoTexto() const {
    return "de " + edDataInicial->text() + " até " + edDataFinal->text();
}

void TFGraficoBase::Btn_SalvaClick() {
    QString nome = saveChooser()(this);
    if (nome.isEmpty()) return;
    if (QFileInfo(nome).suffix().isEmpty()) nome += ".bmp";
    QChartView* view = graficoSalvo();
    QChart* chart = view->chart();
    // On white: the gradient is left out of the picture.
    const QBrush fundo = chart->backgroundBrush();
    chart->setBackgroundBrush(Qt::white);
    QImage imagem(view->size(), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter painter(&imagem);
        view->render(&painter);
    }
    chart->setBackgroundBrush(fundo);
    if (!imagem.save(nome, "BMP"))
        Mensagem("Não foi possível salvar o gráfico em " + nome, MessageKind::Erro);
}

void TFGraficoBase::Btn_ImprimirClick() {
    if (Confirma("Confirma a impressão do gráfico atual?") != Answer::Sim) return;
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Landscape);
    // A cancelled print dialog prints nothing.
    if (!printChooser()(this, printer)) return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        Mensagem("Não foi possível imprimir o gráfico.", MessageKind::Erro);
        return;
    }
    QChartView* view = graficoSalvo();
    const QRect pagina = painter.viewport();
    QSize tamanho = view->size();
    tamanho.scale(pagina.size(), Qt::KeepAspectRatio);
    view->render(&painter, QRectF(QPointF(0, 0), tamanho));
    painter.end();
}

double TFGraficoBase::passoInteiro(double maximo) {
    return passoRedondo(maximo, 1);
}

double TFGraficoBase::passoRedondo(double amplitude, double menor, int intervalos) {
    intervalos = std::max(1, intervalos);
    if (!std::isfinite(amplitude) || amplitude <= intervalos * menor) return menor;
    double passo = menor;
    for (;;) {
        for (const double m : {1.0, 2.0, 5.0})
            if (amplitude / (passo * m) <= intervalos) return passo * m;
        passo *= 10;
    }
}

void TFGraficoBase::eixoDinheiro(QValueAxis* eixo, double minimo, double maximo) {
    const double baixo = std::isfinite(minimo) ? std::min(minimo, 0.0) : 0;
    double alto = std::isfinite(maximo) ? std::max(maximo, 0.0) : 0;
    if (alto == baixo) alto = 1;
    const double passo = passoRedondo(alto - baixo, 0.01);
    eixo->setTickType(QValueAxis::TicksDynamic);
    eixo->setTickAnchor(0);
    eixo->setTickInterval(passo);
    // the ends on ticks: a multiple of the step that rounding puts a hair past its tick stays on it
    eixo->setRange(std::floor(baixo / passo + 1e-9) * passo, std::ceil(alto / passo - 1e-9) * passo);
    eixo->setLabelFormat("%.2f");
    // an amount is shown whole, never cut short with "..."
    eixo->setTruncateLabels(false);
    eixo->setProperty("velk_baixo", baixo);
    eixo->setProperty("velk_alto", alto);
}

void TFGraficoBase::passoPeloEspaco(QChart* chart, QValueAxis* eixo) {
    QPointer<QValueAxis> guarda(eixo);
    QObject::connect(chart, &QChart::plotAreaChanged, eixo, [chart, guarda](const QRectF& area) {
        QValueAxis* eixo = guarda;
        if (!eixo || !eixo->property("velk_baixo").isValid()) return;
        const double baixo = eixo->property("velk_baixo").toDouble();
        const double alto = eixo->property("velk_alto").toDouble();
        const QFontMetricsF fm(eixo->labelsFont());
        const QLocale& br = chart->locale();
        qreal largura = 0;
        for (const double v : {baixo, alto, (baixo + alto) / 2})
            largura = std::max(largura, fm.horizontalAdvance(br.toString(v, 'f', 2)));
        // labels across a horizontal axis take their width and a gap; up a vertical one their height
        const bool deitado =
            eixo->orientation() == Qt::Horizontal && std::abs(eixo->labelsAngle()) % 180 == 0;
        const qreal cada = deitado ? largura + 2 * fm.averageCharWidth() : fm.height() * 1.6;
        const qreal comprimento = eixo->orientation() == Qt::Horizontal ? area.width() : area.height();
        const int intervalos = std::clamp(int(comprimento / cada) - 1, 1, 10);
        const double passo = passoRedondo(alto - baixo, 0.01, intervalos);
        if (std::abs(passo - eixo->tickInterval()) < 1e-9) return;
        eixo->setTickInterval(passo);
        eixo->setRange(std::floor(baixo / passo + 1e-9) * passo, std::ceil(alto / passo - 1e-9) * passo);
    });
}

void TFGraficoBase::eixoInteiro(QChart* chart, double maximo) {
    for (QAbstractAxis* a : chart->axes())
        if (auto* valores = qobject_cast<QValueAxis*>(a)) {
            const double passo = passoInteiro(maximo * 1.1);
            valores->setTickType(QValueAxis::TicksDynamic);
            valores->setTickAnchor(0);
            valores->setTickInterval(passo);
            const double topo = std::isfinite(maximo) ? std::ceil(maximo * 1.1 / passo) * passo : 0;
            valores->setRange(0, std::max(1.0, topo));
            valores->setLabelFormat("%.0f");
            // a count keeps its whole-number step: the step by the room is for amounts
            valores->setProperty("velk_baixo", QVariant());
        }
}

QString TFGraficoBase::dinheiro(const QChart* chart, double valor) {
    return chart->locale().toString(valor, 'f', 2);
}

void TFGraficoBase::comoMarca(QGraphicsItem* item) {
    item->setData(0, kMarca);
}

QGraphicsSimpleTextItem* TFGraficoBase::marca(QChart* chart, const QString& texto, QGraphicsItem* pai) {
    auto* m = new QGraphicsSimpleTextItem(texto, pai ? pai : chart);
    if (!pai) comoMarca(m);
    m->setFont(chart->font());
    m->setZValue(10);
    return m;
}

void TFGraficoBase::seguePlot(QChart* chart, QAbstractSeries* series, std::function<void()> posiciona) {
    QObject::connect(chart, &QChart::plotAreaChanged, series, posiciona);
    posiciona();
}

void TFGraficoBase::limpaMarcas(QChart* chart) {
    for (QGraphicsItem* item : chart->childItems())
        if (item->data(0).toString() == kMarca) delete item;
}

void TFGraficoBase::marcaValores(QChart* chart, QAbstractBarSeries* series) {
    const bool deitado =
        qobject_cast<QHorizontalBarSeries*>(series) || qobject_cast<QHorizontalStackedBarSeries*>(series);
    const bool umPorLinha =
        qobject_cast<QStackedBarSeries*>(series) || qobject_cast<QHorizontalStackedBarSeries*>(series);
    struct Marca {
        QGraphicsSimpleTextItem* item;
        qreal linha; // the bar's centre across the category axis
        double valor;
    };
    QList<Marca> marcas;
    const QList<QBarSet*> sets = series->barSets();
    for (int j = 0; j < sets.size(); ++j)
        for (int i = 0; i < sets[j]->count(); ++i) {
            if (umPorLinha && i != j) continue;
            // Grouped bars share their category's width, side by side.
            const qreal largura = series->barWidth();
            const qreal linha =
                umPorLinha ? i : i - largura / 2 + (j + 0.5) * largura / qMax<qsizetype>(1, sets.size());
            auto* item = marca(chart, dinheiro(chart, sets[j]->at(i)));
            item->setBrush(Qt::black);
            marcas << Marca{item, linha, sets[j]->at(i)};
        }
    seguePlot(chart, series, [chart, series, marcas, deitado] {
        const QRectF area = chart->plotArea();
        for (const Marca& m : marcas) {
            const QRectF r = m.item->boundingRect();
            const QPointF fim =
                chart->mapToPosition(deitado ? QPointF(m.valor, m.linha) : QPointF(m.linha, m.valor), series);
            const QPointF zero =
                chart->mapToPosition(deitado ? QPointF(0, m.linha) : QPointF(m.linha, 0), series);
            if (deitado) {
                // Past the end away from zero, or before it where the plot ends first.
                const bool direita = fim.x() >= zero.x();
                qreal x = direita ? fim.x() + 6 : fim.x() - 6 - r.width();
                if (x + r.width() > area.right() || x < area.left())
                    x = direita ? qMin(fim.x(), zero.x()) - 6 - r.width() : qMax(fim.x(), zero.x()) + 6;
                m.item->setPos(qBound(area.left(), x, area.right() - r.width()), fim.y() - r.height() / 2);
            } else {
                const bool acima = fim.y() <= zero.y();
                qreal y = acima ? fim.y() - 2 - r.height() : fim.y() + 2;
                m.item->setPos(fim.x() - r.width() / 2, qBound(area.top(), y, area.bottom() - r.height()));
            }
        }
    });
}
