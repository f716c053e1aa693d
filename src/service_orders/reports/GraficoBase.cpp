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
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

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
    checkScreenRights(Perm_Visualiza, Perm_Inclui, Perm_Modifica, Perm_Exclui, Perm_Existe);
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
    auto* y = new QValueAxis;
    y->setTitleText("Valores em R$");
    y->setLabelFormat("%.2f");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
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
    y->setRange(minimo * 1.1, maximo > 0 ? maximo * 1.1 : (minimo < 0 ? 0 : 1));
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
