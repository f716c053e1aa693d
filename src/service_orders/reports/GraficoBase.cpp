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
#include <QLegend>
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
#include <QGraphicsLayout>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>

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
    // a removed axis is the caller's: freed once its events are done
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a);
        a->deleteLater();
    }
    auto* x = new QBarCategoryAxis;
    x->append(rotulos);
    x->setTitleText(tituloRotulos);
    // a real-length account name is shown whole under its bar, not cut short with "..."
    x->setTruncateLabels(false);
    auto* y = new QValueAxis;
    y->setTitleText("Valores em R$");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    rotulosPeloEspaco(chart, x);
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
    passoPeloEspaco(chart, y);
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

void TFGraficoBase::aposLeiaute(QChart* chart, QObject* dono, std::function<void()> ajusta) {
    auto pendente = std::make_shared<bool>(false);
    QPointer<QChart> guarda(chart);
    auto agenda = [dono, pendente, guarda, ajusta = std::move(ajusta)] {
        if (*pendente) return;
        *pendente = true;
        QMetaObject::invokeMethod(
            dono,
            [pendente, guarda, ajusta] {
                *pendente = false;
                if (guarda) ajusta();
            },
            Qt::QueuedConnection);
    };
    QObject::connect(chart, &QChart::plotAreaChanged, dono, agenda);
    agenda();
}

void TFGraficoBase::passoPeloEspaco(QChart* chart, QValueAxis* eixo) {
    // While the chart keeps its size the step along the bottom only grows: a longer label moves the plot,
    // which must not bring back the step it left. Up the side the labels' width leaves the axis's length as
    // it is.
    struct Estado {
        QSizeF tamanho;
        double passo = 0;
    };
    auto estado = std::make_shared<Estado>();
    QPointer<QValueAxis> guarda(eixo);
    aposLeiaute(chart, eixo, [chart, guarda, estado] {
        QValueAxis* eixo = guarda;
        if (!eixo || !chart->axes().contains(eixo) || !eixo->property("velk_baixo").isValid()) return;
        if (chart->size() != estado->tamanho) {
            estado->tamanho = chart->size();
            estado->passo = 0;
        }
        const QRectF area = chart->plotArea();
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
        const double passo = std::max(eixo->orientation() == Qt::Horizontal ? estado->passo : 0.0,
                                      passoRedondo(alto - baixo, 0.01, intervalos));
        estado->passo = passo;
        if (std::abs(passo - eixo->tickInterval()) < 1e-9) return;
        eixo->setTickInterval(passo);
        eixo->setRange(std::floor(baixo / passo + 1e-9) * passo, std::ceil(alto / passo - 1e-9) * passo);
    });
}

namespace {

// The widest of `textos` in `fonte`.
qreal maisLargo(const QStringList& textos, const QFont& fonte) {
    const QFontMetricsF fm(fonte);
    qreal w = 0;
    for (const QString& t : textos)
        w = std::max(w, fm.horizontalAdvance(t));
    return w;
}

// `nome` over two lines, broken at the blank that leaves the longer line shortest; empty when it has no
// blank.
QStringList emDuasLinhas(const QString& nome, const QFont& fonte) {
    QStringList melhor;
    qreal menor = 0;
    for (qsizetype i = nome.indexOf(u' '); i > 0; i = nome.indexOf(u' ', i + 1)) {
        const QStringList linhas{nome.left(i).trimmed(), nome.mid(i + 1).trimmed()};
        const qreal w = maisLargo(linhas, fonte);
        if (melhor.isEmpty() || w < menor) {
            melhor = linhas;
            menor = w;
        }
    }
    return melhor;
}

// A label that shows nothing, the `i`-th of its kind: the axis keeps each category once.
QString rotuloVazio(int i) {
    return QString(i + 1, QChar(0x200B));
}

constexpr qreal kMenorPontoRotulo = 7;

} // namespace

void TFGraficoBase::rotulosPeloEspaco(QChart* chart, QBarCategoryAxis* eixo, bool quebra) {
    const QStringList originais = eixo->categories();
    const QFont base = eixo->labelsFont();
    const QColor cor = eixo->labelsColor();
    if (originais.isEmpty()) return;
    // While the chart keeps its size labels along the bottom only get more room: a change of theirs moves the
    // plot, which must not bring back what they left.
    struct Estado {
        QSizeF tamanho;
        int nivel = 0;
    };
    auto estado = std::make_shared<Estado>();
    QPointer<QBarCategoryAxis> guarda(eixo);
    aposLeiaute(chart, eixo, [=] {
        QBarCategoryAxis* eixo = guarda;
        if (!eixo || !chart->axes().contains(eixo)) return;
        if (chart->size() != estado->tamanho) {
            estado->tamanho = chart->size();
            estado->nivel = 0;
        }
        const QRectF area = chart->plotArea();
        const int n = int(originais.size());
        // the types tried, largest first
        QList<QFont> fontes;
        for (QFont f = base; fontes.isEmpty() || f.pointSizeF() >= kMenorPontoRotulo;
             f.setPointSizeF(f.pointSizeF() - 0.5)) {
            fontes << f;
            if (f.pointSizeF() - 0.5 < kMenorPontoRotulo) break;
        }
        struct Escolha {
            bool cabe;
            QFont fonte;
            int angulo = 0;
            QStringList rotulos;
            bool tinta = true;
        };
        QList<Escolha> escolhas; // from the roomiest to the most crowded; the last always fits
        // the room the chart gives an axis across it: at most 40 % of its inner length, past which the
        // labels are cut and run under the title; less the title, the paddings and the text boxes' margins
        qreal esquerda = 0, topo = 0, direita = 0, baixo = 0;
        if (chart->layout()) chart->layout()->getContentsMargins(&esquerda, &topo, &direita, &baixo);
        const qreal titulo = eixo->titleText().isEmpty() ? 0 : QFontMetricsF(eixo->titleFont()).height();
        if (eixo->orientation() == Qt::Horizontal) {
            const QString tituloGrafico = chart->title();
            const qreal interior =
                chart->size().height() - chart->margins().top() - chart->margins().bottom() - topo - baixo -
                (tituloGrafico.isEmpty() ? 0
                                         : QFontMetricsF(chart->titleFont()).height() *
                                               (tituloGrafico.count(QStringLiteral("<br>")) + 1)) -
                (chart->legend()->isVisible() ? chart->legend()->size().height() : 0);
            const qreal alturaMaxima = 0.4 * interior - titulo - 18;
            const qreal cada = area.width() / n;
            auto folga = [](const QFont& f) { return 2 * QFontMetricsF(f).averageCharWidth(); };
            for (const QFont& f : fontes)
                escolhas << Escolha{maisLargo(originais, f) + folga(f) <= cada, f, 0, originais};
            // over two lines, broken between words
            for (const QFont& f : fontes) {
                QStringList rotulos;
                bool cabe = 2 * QFontMetricsF(f).height() <= alturaMaxima;
                for (const QString& r : originais) {
                    const QStringList linhas = QFontMetricsF(f).horizontalAdvance(r) + folga(f) <= cada
                                                   ? QStringList{r}
                                                   : emDuasLinhas(r, f);
                    cabe = cabe && !linhas.isEmpty() && maisLargo(linhas, f) + folga(f) <= cada;
                    rotulos << (linhas.isEmpty() ? r : linhas.join(QStringLiteral("<br>")));
                }
                escolhas << Escolha{cabe, f, 0, rotulos};
            }
            // turned upright
            for (const QFont& f : fontes)
                escolhas << Escolha{QFontMetricsF(f).height() + 2 <= cada &&
                                        maisLargo(originais, f) <= alturaMaxima,
                                    f, -90, originais};
            // only every few labels, in the smallest type, upright where they fit so
            const QFont menor = fontes.last();
            const bool emPe = maisLargo(originais, menor) <= alturaMaxima;
            const qreal precisa =
                emPe ? QFontMetricsF(menor).height() + 2 : maisLargo(originais, menor) + folga(menor);
            const int salto = std::max(2, int(std::ceil(precisa / std::max<qreal>(cada, 1))));
            QStringList alguns;
            for (int i = 0; i < n; ++i)
                alguns << (i % salto == 0 ? originais[i] : rotuloVazio(i));
            escolhas << Escolha{true, menor, emPe ? -90 : 0, alguns};
        } else {
            const qreal interior = chart->size().width() - chart->margins().left() -
                                   chart->margins().right() - esquerda - direita;
            const qreal espaco = 0.4 * interior - titulo - 18;
            const qreal linha = area.height() / n;
            for (const QFont& f : fontes)
                escolhas << Escolha{maisLargo(originais, f) <= espaco &&
                                        QFontMetricsF(f).height() + 10 <= linha,
                                    f, 0, originais};
            if (quebra)
                for (const QFont& f : fontes) {
                    QStringList rotulos;
                    bool cabe = 2 * QFontMetricsF(f).height() + 10 <= linha;
                    for (const QString& nome : originais) {
                        const QStringList linhas = QFontMetricsF(f).horizontalAdvance(nome) <= espaco
                                                       ? QStringList{nome}
                                                       : emDuasLinhas(nome, f);
                        cabe = cabe && !linhas.isEmpty() && maisLargo(linhas, f) <= espaco;
                        rotulos << (linhas.isEmpty() ? nome : linhas.join(QStringLiteral("<br>")));
                    }
                    escolhas << Escolha{cabe, f, 0, rotulos};
                }
            // cut short by the chart, but a line of it read; under a title the chart would run them into it
            escolhas << Escolha{titulo == 0 && QFontMetricsF(fontes.last()).height() + 10 <= linha,
                                fontes.last(), 0, originais};
            QFont nenhuma = fontes.last();
            nenhuma.setPointSizeF(1);
            escolhas << Escolha{true, nenhuma, 0, originais, false};
        }
        // names up the side take only the axis's width, which leaves the rows as they are: chosen afresh
        int nivel =
            eixo->orientation() == Qt::Horizontal ? std::min(estado->nivel, int(escolhas.size()) - 1) : 0;
        while (!escolhas[nivel].cabe)
            ++nivel;
        estado->nivel = nivel;
        const Escolha& e = escolhas[nivel];
        if (e.fonte != eixo->labelsFont()) eixo->setLabelsFont(e.fonte);
        if (e.angulo != eixo->labelsAngle()) eixo->setLabelsAngle(e.angulo);
        const QColor tinta = e.tinta ? cor : QColor(Qt::transparent);
        if (tinta != eixo->labelsColor()) eixo->setLabelsColor(tinta);
        if (e.rotulos != eixo->categories()) eixo->setCategories(e.rotulos);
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
    // a new range moves the bars without moving the plot
    for (QAbstractAxis* a : series->attachedAxes())
        if (auto* v = qobject_cast<QValueAxis*>(a))
            QObject::connect(v, &QValueAxis::rangeChanged, series, posiciona);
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
    // Grouped bars share their category's width, side by side.
    const qreal largura = series->barWidth() / (umPorLinha ? 1 : qMax<qsizetype>(1, sets.size()));
    for (int j = 0; j < sets.size(); ++j)
        for (int i = 0; i < sets[j]->count(); ++i) {
            if (umPorLinha && i != j) continue;
            // an empty bar among grouped ones has nothing to mark
            if (!umPorLinha && sets[j]->at(i) == 0) continue;
            const qreal linha = umPorLinha ? i : i - series->barWidth() / 2 + (j + 0.5) * largura;
            auto* item = marca(chart, dinheiro(chart, sets[j]->at(i)));
            item->setBrush(Qt::black);
            marcas << Marca{item, linha, sets[j]->at(i)};
        }
    // the larger amounts first: where two marks would meet, the smaller gives way
    std::stable_sort(marcas.begin(), marcas.end(),
                     [](const Marca& a, const Marca& b) { return std::abs(a.valor) > std::abs(b.valor); });
    seguePlot(chart, series, [chart, series, marcas, deitado, largura] {
        const QRectF area = chart->plotArea();
        QList<QRectF> postas;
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
                // a mark wider than its bar stands upright, reading upwards
                const qreal barra = std::abs(chart->mapToPosition(QPointF(largura, 0), series).x() -
                                             chart->mapToPosition(QPointF(0, 0), series).x());
                const bool emPe = r.width() > barra;
                m.item->setRotation(emPe ? -90 : 0);
                const qreal alto = emPe ? r.width() : r.height();
                const qreal y = acima ? fim.y() - 2 - alto : fim.y() + 2;
                const qreal topo = qBound(area.top(), y, area.bottom() - alto);
                if (emPe)
                    m.item->setPos(fim.x() - r.height() / 2, topo + alto);
                else
                    m.item->setPos(fim.x() - r.width() / 2, topo);
            }
            const QRectF onde = m.item->mapRectToScene(r);
            const bool livre = area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(onde) &&
                               std::none_of(postas.cbegin(), postas.cend(), [&onde](const QRectF& p) {
                                   return p.adjusted(-1, -1, 1, 1).intersects(onde);
                               });
            m.item->setVisible(livre);
            if (livre) postas << onde;
        }
    });
}
