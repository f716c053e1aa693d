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
#include <QLegendMarker>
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
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <numeric>

namespace {

const QString kMarca = QStringLiteral("marca");
const QString kNomeDaLegenda = QStringLiteral("velk_legenda");
const QString kPizza = QStringLiteral("velk_pizza");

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
    // Room for what the chart draws, on the smallest screen.
    resize(size().expandedTo(tamanhoAbertura()).boundedTo(ui::kMaxDialogClient));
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

// Labels of `nomes` in `fonte`, each on one line where it fits `largura`, else over two broken between words
// (parted by a line break tag); `cabe` when every label then fits.
struct EmLinhas {
    bool cabe = true;
    QStringList rotulos;
};
EmLinhas emAteDuasLinhas(const QStringList& nomes, const QFont& fonte, qreal largura) {
    EmLinhas out;
    for (const QString& nome : nomes) {
        const QStringList linhas = QFontMetricsF(fonte).horizontalAdvance(nome) <= largura
                                       ? QStringList{nome}
                                       : emDuasLinhas(nome, fonte);
        out.cabe = out.cabe && !linhas.isEmpty() && maisLargo(linhas, fonte) <= largura;
        out.rotulos << (linhas.isEmpty() ? nome : linhas.join(QStringLiteral("<br>")));
    }
    return out;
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
        QList<QPointer<QGraphicsTextItem>> nomes; // drawn beside thin rows, one per category
    };
    auto estado = std::make_shared<Estado>();
    QPointer<QBarCategoryAxis> guarda(eixo);
    QObject::connect(eixo, &QObject::destroyed, chart, [estado] {
        for (const QPointer<QGraphicsTextItem>& t : estado->nomes)
            delete t.data();
    });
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
            bool proprios = false; // drawn beside the rows, the axis's own labels unseen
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
                const EmLinhas l = emAteDuasLinhas(originais, f, cada - folga(f));
                escolhas << Escolha{l.cabe && 2 * QFontMetricsF(f).height() <= alturaMaxima, f, 0, l.rotulos};
            }
            // turned upright
            for (const QFont& f : fontes)
                escolhas << Escolha{QFontMetricsF(f).height() + 2 <= cada &&
                                        maisLargo(originais, f) <= alturaMaxima,
                                    f, -90, originais};
            // turned upright over two lines, broken between words
            for (const QFont& f : fontes) {
                const EmLinhas l = emAteDuasLinhas(originais, f, alturaMaxima);
                escolhas << Escolha{l.cabe && 2 * QFontMetricsF(f).height() + 2 <= cada, f, -90, l.rotulos};
            }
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
                    const EmLinhas l = emAteDuasLinhas(originais, f, espaco);
                    escolhas << Escolha{l.cabe && 2 * QFontMetricsF(f).height() + 10 <= linha, f, 0,
                                        l.rotulos};
                }
            // The axis's labels stand in boxes taller than their lines: rows too thin for them take the names
            // drawn beside them, the axis keeping their width.
            for (const QFont& f : fontes)
                escolhas << Escolha{
                    maisLargo(originais, f) <= espaco && QFontMetricsF(f).height() + 1 <= linha,
                    f,
                    0,
                    originais,
                    false,
                    true};
            if (quebra)
                for (const QFont& f : fontes) {
                    const EmLinhas l = emAteDuasLinhas(originais, f, espaco);
                    escolhas << Escolha{
                        l.cabe && 2 * QFontMetricsF(f).height() + 1 <= linha, f, 0, l.rotulos, false, true};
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
        const QColor tinta = e.tinta && !e.proprios ? cor : QColor(Qt::transparent);
        if (tinta != eixo->labelsColor()) eixo->setLabelsColor(tinta);
        if (e.rotulos != eixo->categories()) eixo->setCategories(e.rotulos);
        if (e.proprios && estado->nomes.isEmpty())
            for (int i = 0; i < n; ++i) {
                auto* t = new QGraphicsTextItem(chart);
                t->document()->setDocumentMargin(0);
                t->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
                t->setDefaultTextColor(cor);
                estado->nomes << t;
            }
        // right against the axis, each on the middle of its row, the first row at the bottom
        const qreal largura = maisLargo(
            QString(e.rotulos.join(u'\n')).replace(QStringLiteral("<br>"), "\n").split(u'\n'), e.fonte);
        for (int i = 0; i < estado->nomes.size(); ++i) {
            QGraphicsTextItem* t = estado->nomes[i];
            if (!t) continue;
            t->setVisible(e.proprios);
            if (!e.proprios) continue;
            t->setFont(e.fonte);
            t->setPlainText(QString(e.rotulos[i]).replace(QStringLiteral("<br>"), "\n"));
            t->setTextWidth(largura + 1);
            const qreal meio = area.bottom() - (i + 0.5) * area.height() / n;
            t->setPos(area.left() - 6 - largura - 1, meio - t->boundingRect().height() / 2);
        }
    });
}

void TFGraficoBase::rotulosDaPizza(QChart* chart, QPieSeries* series) {
    struct Rotulo {
        QPointer<QPieSlice> fatia; // a series cleared frees its slices
        QGraphicsSimpleTextItem* texto;
        QGraphicsLineItem* linha;
    };
    // the labels of the last call go, with what placed them
    delete chart->findChild<QObject*>(kPizza, Qt::FindDirectChildrenOnly);
    for (QGraphicsItem* item : chart->childItems())
        if (item->data(0).toString() == kPizza) delete item;
    auto* dono = new QObject(chart);
    dono->setObjectName(kPizza);
    QList<Rotulo> rotulos;
    for (QPieSlice* fatia : series->slices()) {
        fatia->setLabelVisible(false);
        auto* texto = new QGraphicsSimpleTextItem(fatia->label(), chart);
        texto->setFont(chart->font());
        texto->setBrush(chart->legend()->labelColor());
        auto* linha = new QGraphicsLineItem(chart);
        linha->setPen(QPen(Qt::black, 1));
        for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(texto), static_cast<QGraphicsItem*>(linha)}) {
            item->setData(0, kPizza);
            item->setZValue(10);
        }
        rotulos << Rotulo{fatia, texto, linha};
    }
    auto posiciona = [chart, series, rotulos] {
        // the pie as the chart draws it: centred on its place in the plot, a share of the plot's smaller side
        const QRectF area = chart->plotArea();
        const QPointF centro(area.left() + area.width() * series->horizontalPosition(),
                             area.top() + area.height() * series->verticalPosition());
        const qreal raio = std::min(area.width(), area.height()) / 2 * series->pieSize();
        const qreal fora = raio * 1.1 + 8;
        // each side's labels from the top down, where their slices point; one pushed below the one above it
        // where they would meet, and all pushed back up where the last would leave the plot
        for (const bool direita : {true, false}) {
            struct Posto {
                Rotulo r;
                qreal angulo; // radians from twelve o'clock, clockwise
                qreal y;      // the label's middle
            };
            QList<Posto> lado;
            for (const Rotulo& r : rotulos) {
                r.texto->setVisible(r.fatia);
                r.linha->setVisible(r.fatia);
                if (!r.fatia) continue;
                const qreal a = (r.fatia->startAngle() + r.fatia->angleSpan() / 2) * std::numbers::pi / 180;
                if ((std::sin(a) >= 0) != direita) continue;
                lado << Posto{r, a, centro.y() - std::cos(a) * fora};
            }
            std::stable_sort(lado.begin(), lado.end(),
                             [](const Posto& a, const Posto& b) { return a.y < b.y; });
            const qreal entre = 2;
            for (qsizetype i = 0; i < lado.size(); ++i) {
                const qreal h = lado[i].r.texto->boundingRect().height();
                lado[i].y = std::max(lado[i].y, area.top() + h / 2);
                if (i > 0) {
                    const qreal acima = lado[i - 1].y + lado[i - 1].r.texto->boundingRect().height() / 2;
                    lado[i].y = std::max(lado[i].y, acima + entre + h / 2);
                }
            }
            for (qsizetype i = lado.size() - 1; i >= 0; --i) {
                const qreal h = lado[i].r.texto->boundingRect().height();
                qreal limite = area.bottom() - h / 2;
                if (i + 1 < lado.size())
                    limite =
                        std::min(limite, lado[i + 1].y - lado[i + 1].r.texto->boundingRect().height() / 2 -
                                             entre - h / 2);
                lado[i].y = std::min(lado[i].y, limite);
            }
            for (const Posto& p : lado) {
                const QRectF caixa = p.r.texto->boundingRect();
                // clear of the pie: its nearest corner on the circle the labels stand on
                const qreal dy = std::max<qreal>(0, std::abs(p.y - centro.y()) - caixa.height() / 2);
                const qreal dx = dy < fora ? std::sqrt(fora * fora - dy * dy) : 0;
                const qreal x = direita ? std::min(centro.x() + dx, area.right() - caixa.width())
                                        : std::max(centro.x() - dx - caixa.width(), area.left());
                p.r.texto->setPos(x, p.y - caixa.height() / 2);
                const QPointF borda(centro.x() + std::sin(p.angulo) * raio,
                                    centro.y() - std::cos(p.angulo) * raio);
                p.r.linha->setLine(QLineF(borda, QPointF(direita ? x - 1 : x + caixa.width() + 1, p.y)));
            }
        }
    };
    QObject::connect(chart, &QChart::plotAreaChanged, dono, posiciona);
    posiciona();
}

namespace {

// The legend's entries of one drawing: freed, with their texts and swatches, by the next.
class EntradasDaLegenda : public QObject {
public:
    explicit EntradasDaLegenda(QChart* chart) : QObject(chart) { setObjectName(kNomeDaLegenda); }
    ~EntradasDaLegenda() override {
        // a chart being freed has freed its items first
        for (const QPointer<QGraphicsTextItem>& t : textos)
            delete t.data();
    }
    QList<QPointer<QGraphicsTextItem>> textos; // each with its swatch as a child
};

} // namespace

void TFGraficoBase::legendaEmLinhas(QChart* chart, bool comEntradas) {
    delete chart->findChild<EntradasDaLegenda*>(kNomeDaLegenda, Qt::FindDirectChildrenOnly);
    chart->legend()->hide();
    // the margins before the rows were added, kept from the first drawing
    if (!chart->property("velk_margens").isValid())
        chart->setProperty("velk_margens", QVariant::fromValue(chart->margins()));
    const QMargins margens = chart->property("velk_margens").value<QMargins>();
    auto* legenda = new EntradasDaLegenda(chart);
    QList<QLegendMarker*> marcadores = comEntradas ? chart->legend()->markers() : QList<QLegendMarker*>();
    if (chart->legend()->reverseMarkers()) std::reverse(marcadores.begin(), marcadores.end());
    for (QLegendMarker* m : marcadores) {
        auto* texto = new QGraphicsTextItem(m->label(), chart);
        // rows close together: a pixel around each text rather than the default margin
        texto->document()->setDocumentMargin(1);
        texto->setDefaultTextColor(chart->legend()->labelColor());
        auto* cor = new QGraphicsRectItem(texto);
        cor->setBrush(m->brush());
        cor->setPen(m->pen());
        legenda->textos << texto;
    }
    const QFont fonte = chart->legend()->font();
    QList<QGraphicsTextItem*> entradas;
    for (const QPointer<QGraphicsTextItem>& t : legenda->textos)
        entradas << t.data();
    // beside the plot, on its right, in columns; else below it in rows
    const bool aDireita = chart->legend()->alignment() == Qt::AlignRight;
    aposLeiaute(chart, legenda, [chart, entradas, margens, fonte, aDireita] {
        // A chart not shown (a page behind another) is laid out small: its legend waits for the size it is
        // shown with, rather than widen the chart and its window past the screen.
        const QList<QGraphicsView*> vistas =
            chart->scene() ? chart->scene()->views() : QList<QGraphicsView*>();
        if (std::none_of(vistas.cbegin(), vistas.cend(),
                         [](const QGraphicsView* v) { return v->isVisible(); }))
            return;
        constexpr qreal kQuadro = 10, kEspaco = 4, kEntre = 16;
        const qreal largura = chart->size().width() - margens.left() - margens.right();
        const qreal altura = chart->size().height() - margens.top() - margens.bottom();
        // groups of entries (rows, or columns), each entry as wide as its swatch and whole name
        QList<QList<qsizetype>> grupos;
        QList<qreal> larguras, alturas;
        auto dispoe = [&](const QFont& f) {
            grupos = {{}};
            larguras = {0};
            alturas = {0};
            for (qsizetype i = 0; i < entradas.size(); ++i) {
                QGraphicsTextItem* t = entradas[i];
                t->setFont(f);
                t->setTextWidth(-1);
                if (kQuadro + kEspaco + t->boundingRect().width() > largura)
                    t->setTextWidth(std::max<qreal>(1, largura - kQuadro - kEspaco));
                const qreal w = kQuadro + kEspaco + t->boundingRect().width();
                const qreal h = t->boundingRect().height();
                const bool cheio =
                    aDireita ? alturas.last() + h > altura : larguras.last() + kEntre + w > largura;
                if (!grupos.last().isEmpty() && cheio) {
                    grupos << QList<qsizetype>{};
                    larguras << 0;
                    alturas << 0;
                }
                if (aDireita) {
                    larguras.last() = std::max(larguras.last(), w);
                    alturas.last() += h;
                } else {
                    larguras.last() += (grupos.last().isEmpty() ? 0 : kEntre) + w;
                    alturas.last() = std::max(alturas.last(), h);
                }
                grupos.last() << i;
            }
            if (entradas.isEmpty()) return qreal(0);
            return aDireita ? std::accumulate(larguras.cbegin(), larguras.cend(), qreal(0)) +
                                  kEntre * qreal(grupos.size())
                            : std::accumulate(alturas.cbegin(), alturas.cend(), qreal(0));
        };
        const qreal limite = aDireita ? chart->size().width() / 4 : chart->size().height() / 4;
        QFont f = fonte;
        qreal ocupa = dispoe(f);
        while (ocupa > limite && f.pointSizeF() - 0.5 >= kMenorPontoRotulo) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
            ocupa = dispoe(f);
        }
        const int extra = int(std::ceil(ocupa));
        const QMargins novas =
            aDireita ? margens + QMargins(0, 0, extra, 0) : margens + QMargins(0, 0, 0, extra);
        if (chart->margins() != novas) chart->setMargins(novas); // lays the chart out and comes back here
        auto coloca = [&](QGraphicsTextItem* t, qreal x, qreal y, qreal alturaLinha) {
            const QRectF caixa = t->boundingRect();
            const qreal quadro = std::min(kQuadro, caixa.height() - 2);
            t->setPos(x + kQuadro + kEspaco, y);
            auto* cor = static_cast<QGraphicsRectItem*>(t->childItems().constFirst());
            cor->setRect(QRectF(-kEspaco - (kQuadro + quadro) / 2,
                                (std::min(caixa.height(), alturaLinha) - quadro) / 2, quadro, quadro));
        };
        if (aDireita) {
            qreal x = chart->size().width() - margens.right() - ocupa + kEntre;
            for (qsizetype c = 0; c < grupos.size(); ++c) {
                qreal y = margens.top() + (altura - alturas[c]) / 2;
                for (qsizetype i : grupos[c]) {
                    coloca(entradas[i], x, y, entradas[i]->boundingRect().height());
                    y += entradas[i]->boundingRect().height();
                }
                x += larguras[c] + kEntre;
            }
            return;
        }
        qreal y = chart->size().height() - margens.bottom() - ocupa;
        for (qsizetype l = 0; l < grupos.size(); ++l) {
            qreal x = margens.left() + (largura - larguras[l]) / 2;
            for (qsizetype i : grupos[l]) {
                coloca(entradas[i], x, y, alturas[l]);
                x += kQuadro + kEspaco + entradas[i]->boundingRect().width() + kEntre;
            }
            y += alturas[l];
        }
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
    // a new range moves the bars without moving the plot; the chart maps values to the new range only after
    // the axis has told its range
    for (QAbstractAxis* a : series->attachedAxes())
        if (auto* v = qobject_cast<QValueAxis*>(a))
            QObject::connect(v, &QValueAxis::rangeChanged, series, posiciona, Qt::QueuedConnection);
    posiciona();
}

void TFGraficoBase::limpaMarcas(QChart* chart) {
    for (QGraphicsItem* item : chart->childItems())
        if (item->data(0).toString() == kMarca) delete item;
}

void TFGraficoBase::marcaValores(QChart* chart, QAbstractBarSeries* series,
                                 const std::function<QString(double)>& texto) {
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
            auto* item = marca(chart, texto ? texto(sets[j]->at(i)) : dinheiro(chart, sets[j]->at(i)));
            item->setBrush(Qt::black);
            marcas << Marca{item, linha, sets[j]->at(i)};
        }
    // the larger amounts first: where two marks would meet, the smaller gives way
    std::stable_sort(marcas.begin(), marcas.end(),
                     [](const Marca& a, const Marca& b) { return std::abs(a.valor) > std::abs(b.valor); });
    QValueAxis* valores = nullptr;
    for (QAbstractAxis* a : series->attachedAxes())
        if (auto* v = qobject_cast<QValueAxis*>(a)) valores = v;
    QPointer<QValueAxis> guarda(valores);
    seguePlot(chart, series, [chart, series, marcas, deitado, umPorLinha, largura, guarda] {
        const QRectF area = chart->plotArea();
        // a mark wider than its bar stands upright, reading upwards
        const qreal barra = std::abs(chart->mapToPosition(QPointF(largura, 0), series).x() -
                                     chart->mapToPosition(QPointF(0, 0), series).x());
        // the room a mark takes past its bar's end along the value axis
        auto comprimento = [barra](const QRectF& r) { return r.width() > barra ? r.width() : r.height(); };
        if (!deitado && guarda && guarda->tickInterval() > 0 && area.height() > 0) {
            // The value axis runs on past the bars as far as their marks need: a bar of v leaves (topo - v)
            // of (topo - baixo) of the plot above it. A mark that would need most of the plot is left out
            // instead.
            double topo = guarda->max(), baixo = guarda->min();
            for (int volta = 0; volta < 4; ++volta)
                for (const Marca& m : marcas) {
                    const double k = (comprimento(m.item->boundingRect()) + 4) / area.height();
                    if (k >= 0.6) continue;
                    if (m.valor > 0) topo = std::max(topo, (m.valor - k * baixo) / (1 - k));
                    if (m.valor < 0) baixo = std::min(baixo, (m.valor - k * topo) / (1 - k));
                }
            const double passo = guarda->tickInterval();
            if (topo > guarda->max() + passo * 1e-6 || baixo < guarda->min() - passo * 1e-6) {
                // an axis of amounts keeps the new ends when it takes a step for its room
                if (guarda->property("velk_baixo").isValid()) {
                    guarda->setProperty("velk_alto",
                                        std::max(guarda->property("velk_alto").toDouble(), topo));
                    guarda->setProperty("velk_baixo",
                                        std::min(guarda->property("velk_baixo").toDouble(), baixo));
                }
                // the new range places the marks again
                guarda->setRange(std::floor(baixo / passo + 1e-9) * passo,
                                 std::ceil(topo / passo - 1e-9) * passo);
                return;
            }
        }
        if (deitado) {
            // each mark within its row: smaller, down to 7 pt, where the rows are thin
            const qreal linha = std::abs(chart->mapToPosition(QPointF(0, 1), series).y() -
                                         chart->mapToPosition(QPointF(0, 0), series).y());
            QFont f = chart->font();
            while (QFontMetricsF(f).height() + 2 > linha && f.pointSizeF() - 0.5 >= kMenorPontoRotulo)
                f.setPointSizeF(f.pointSizeF() - 0.5);
            for (const Marca& m : marcas)
                if (m.item->font() != f) m.item->setFont(f);
        }
        // the bars, which no mark may cover
        QList<QRectF> barras;
        const QList<QBarSet*> sets = series->barSets();
        for (int j = 0; j < sets.size(); ++j)
            for (int i = 0; i < sets[j]->count(); ++i) {
                if ((umPorLinha && i != j) || sets[j]->at(i) == 0) continue;
                const qreal meio = umPorLinha ? i : i - series->barWidth() / 2 + (j + 0.5) * largura;
                const qreal meia = (umPorLinha ? series->barWidth() : largura) / 2;
                const double v = sets[j]->at(i);
                barras << QRectF(chart->mapToPosition(
                                     deitado ? QPointF(0, meio - meia) : QPointF(meio - meia, 0), series),
                                 chart->mapToPosition(
                                     deitado ? QPointF(v, meio + meia) : QPointF(meio + meia, v), series))
                              .normalized();
            }
        QList<QRectF> postas;
        for (const Marca& m : marcas) {
            const QRectF r = m.item->boundingRect();
            const QPointF fim =
                chart->mapToPosition(deitado ? QPointF(m.valor, m.linha) : QPointF(m.linha, m.valor), series);
            const QPointF zero =
                chart->mapToPosition(deitado ? QPointF(0, m.linha) : QPointF(m.linha, 0), series);
            bool sobreBarra = false;
            if (deitado) {
                // Past the end away from zero, or before it where the plot ends first.
                const bool direita = fim.x() >= zero.x();
                qreal x = direita ? fim.x() + 6 : fim.x() - 6 - r.width();
                if (x + r.width() > area.right() || x < area.left())
                    x = direita ? qMin(fim.x(), zero.x()) - 6 - r.width() : qMax(fim.x(), zero.x()) + 6;
                m.item->setPos(qBound(area.left(), x, area.right() - r.width()), fim.y() - r.height() / 2);
            } else {
                const bool acima = fim.y() <= zero.y();
                const bool emPe = r.width() > barra;
                m.item->setRotation(emPe ? -90 : 0);
                const qreal alto = comprimento(r);
                const qreal y = acima ? fim.y() - 2 - alto : fim.y() + 2;
                const qreal topo = qBound(area.top(), y, area.bottom() - alto);
                // kept inside the plot it would stand on its own bar
                sobreBarra = std::abs(topo - y) > 1;
                if (emPe)
                    m.item->setPos(fim.x() - r.height() / 2, topo + alto);
                else
                    m.item->setPos(fim.x() - r.width() / 2, topo);
            }
            const QRectF onde = m.item->mapRectToScene(r);
            const bool livre = !sobreBarra && area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(onde) &&
                               std::none_of(postas.cbegin(), postas.cend(),
                                            [&onde](const QRectF& p) {
                                                return p.adjusted(-1, -1, 1, 1).intersects(onde);
                                            }) &&
                               std::none_of(barras.cbegin(), barras.cend(), [&onde](const QRectF& b) {
                                   return b.adjusted(0.5, 0.5, -0.5, -0.5).intersects(onde);
                               });
            m.item->setVisible(livre);
            if (livre) postas << onde;
        }
    });
}
