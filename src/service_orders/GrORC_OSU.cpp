/*
 * Compares budgets with service orders over a period in two charts fed by one query. spOkClick
 * checks the dates, chooses the monthly or yearly statement and opens qryGrafico; redraw then
 * copies the rows into lists and rebuilds both charts from them. Saving and printing work on the
 * bar chart as it stands on screen and do not run the query again. The query has a transaction of
 * its own, which FormClose rolls back.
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
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Rows are ordered by DATA, not by the MESANO label. As DATA is also grouped on, a label with two
// different DATA values would give two points.
const QString kMensal = "SELECT MESANO,SUM(CONTA_OS) AS OS,\n"
                        "SUM(CONTA_ORC) AS ORC,DATA\n"
                        "FROM ORC_OS_MES(:dt_inicial, :dt_final)\n"
                        "GROUP BY MESANO,DATA\n"
                        "ORDER BY DATA";
// Returns the same columns that redraw reads, MESANO, OS and ORC; without DATA the label itself
// sets the order.
const QString kAnual = "SELECT MESANO,SUM(CONTA_OS) AS OS,\n"
                       "SUM(CONTA_ORC) AS ORC\n"
                       "FROM ORC_OS_ANO(:dt_inicial, :dt_final)\n"
                       "GROUP BY MESANO\n"
                       "ORDER BY MESANO";

// Both charts use blue for budgets and green for service orders, so a colour changed here changes
// in both.
const QColor kAzul(Qt::blue);
const QColor kVerde(0, 128, 0);

// Holds the current chooser in a function-local static, created on first use with the real file
// dialog. The reference lets setSaveFileChooser replace it in place.
TFGrORC_OS::SaveFileChooser& saveChooser() {
    static TFGrORC_OS::SaveFileChooser chooser = [](QWidget* parent) {
        QFileDialog d(parent, "Salvar", QString(), "Bitmaps (*.bmp)");
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix("bmp");
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first()
                                                                             : QString();
    };
    return chooser;
}

// Same arrangement for printing. The dialog writes the user's choices into the caller's printer,
// so the printer must exist before the chooser is called.
TFGrORC_OS::PrintChooser& printChooser() {
    static TFGrORC_OS::PrintChooser chooser = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog d(&printer, parent);
        return d.exec() == QDialog::Accepted;
    };
    return chooser;
}

// Flat chart on a gradient ending in silver, white plot area, legend below in reverse order.
QChartView* chartView(QWidget* parent, const QString& name) {
    auto* chart = new QChart;
    QLinearGradient fundo(0, 0, 0, 1);
    // In this mode the gradient's 0 to 1 spans the height of the chart at any size. Without it the
    // coordinates would be pixels and the fade would be over after the first one.
    fundo.setCoordinateMode(QGradient::ObjectBoundingMode);
    fundo.setColorAt(0, Qt::white);
    fundo.setColorAt(1, QColor(192, 192, 192));
    chart->setBackgroundBrush(fundo);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setReverseMarkers(true);
    // The view takes ownership of the chart, and the parent widget owns the view.
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(520, 260);
    return view;
}

// The period labels along the bottom and the values up the left.
void setAxes(QChart* chart, const QStringList& rotulos) {
    // The axes of the previous run go first; otherwise each redraw would add another pair. The
    // series must already be in the chart when this is called, since only those found there are
    // attached.
    for (QAbstractAxis* a : chart->axes())
        chart->removeAxis(a);
    // Category number i is centred on x = i, which is why the line chart places its points at
    // whole numbers from 0.
    auto* x = new QBarCategoryAxis;
    x->append(rotulos);
    x->setTitleText("Data");
    auto* y = new QValueAxis;
    y->setTitleText("Valores em R$");
    y->setLabelFormat("%.2f");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double maximo = 0;
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
        // The highest value is sought in line points or bar sets, depending on the kind of series,
        // so one function serves both charts.
        if (auto* l = qobject_cast<QLineSeries*>(s))
            for (const QPointF& p : l->points())
                maximo = qMax(maximo, p.y());
        if (auto* b = qobject_cast<QBarSeries*>(s))
            for (QBarSet* set : b->barSets())
                for (int i = 0; i < set->count(); ++i)
                    maximo = qMax(maximo, set->at(i));
    }
    // Leaves a tenth of headroom: a maximum of 40 gives an axis from 0 to 44. With no rows or only
    // zeros the axis runs from 0 to 1, so that the range is not empty.
    y->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
}

} // namespace

// Gives back the chooser that was in use, so that the caller can restore it afterwards.
TFGrORC_OS::SaveFileChooser TFGrORC_OS::setSaveFileChooser(SaveFileChooser chooser) {
    return std::exchange(saveChooser(), std::move(chooser));
}

TFGrORC_OS::PrintChooser TFGrORC_OS::setPrintChooser(PrintChooser chooser) {
    return std::exchange(printChooser(), std::move(chooser));
}

// The header declares the transaction before the query, so it is built first and destroyed last,
// and outlives the query that points to it.
TFGrORC_OS::TFGrORC_OS() : ibtGrafico(&Modulo->Conect), qryGrafico(&Modulo->Conect, &ibtGrafico) {
    setObjectName("FGrORC_OS");
    setWindowTitle("Gráfico Comparativo Diário/Mensal/Anual entre Orçamentos e OS");
    auto* main = new QHBoxLayout(this);

    auto* painel = new QWidget(this);
    auto* p = new QVBoxLayout(painel);
    p->addWidget(new QLabel("Selecione a data inicial e final. ", painel));
    p->addWidget(new QLabel("Data Inicial", painel));
    edDataInicial = OrderReportDialog::dateInput(painel, "edDataInicial");
    p->addWidget(edDataInicial);
    p->addWidget(new QLabel("Data Final", painel));
    edDataFinal = OrderReportDialog::dateInput(painel, "edDataFinal");
    p->addWidget(edDataFinal);
    rgTipo = new RadioChoice("Selecione o tipo", {"Mensal", "Anual"}, painel);
    rgTipo->setObjectName("rgTipo");
    rgTipo->setIndex(0);
    p->addWidget(rgTipo);
    lbObs = new QLabel(
        "Obs.: Seleção de\nOrçamento a partir\nda data de cadastro\ne das OS a partir\nda data de saída",
        painel);
    lbObs->setObjectName("lbObs");
    lbObs->setStyleSheet("color: blue;");
    p->addWidget(lbObs);
    // Makes a button whose click runs a member function inside runGuarded. The handler is captured
    // by value because the click comes long after the constructor has ended.
    auto button = [this, painel, p](const QString& text, const QString& name, void (TFGrORC_OS::*handler)()) {
        auto* b = new QPushButton(text, painel);
        b->setObjectName(name);
        // In a dialog an auto-default button can be clicked by Enter; with this off, Enter in a
        // date field does not start an action.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this,
                [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
        p->addWidget(b);
        return b;
    };
    spOk = button("OK", "spOk", &TFGrORC_OS::spOkClick);
    spFechar = new QPushButton("Fechar", painel);
    spFechar->setObjectName("spFechar");
    spFechar->setAutoDefault(false);
    p->addWidget(spFechar);
    spFechar->setToolTip("Fechar Cadastro (Ctrl+F)");
    spFechar->setShortcut(QKeySequence("Ctrl+F"));
    connect(spFechar, &QPushButton::clicked, this, [this] { CloseForm(); });
    Btn_Salva = button("&Salvar", "Btn_Salva", &TFGrORC_OS::Btn_SalvaClick);
    Btn_Imprimir = button(" &Imprimir", "Btn_Imprimir", &TFGrORC_OS::Btn_ImprimirClick);
    p->addStretch(1);
    main->addWidget(painel);

    auto* graficos = new QVBoxLayout;
    Grafico = chartView(this, "Grafico");
    GraficoBarra = chartView(this, "GraficoBarra");
    graficos->addWidget(Grafico, 1);
    graficos->addWidget(GraficoBarra, 1);
    main->addLayout(graficos, 1);
}

TFGrORC_OS::~TFGrORC_OS() = default;

void TFGrORC_OS::spOkClick() {
    if (OrderReportDialog::emptyDate(edDataInicial) || OrderReportDialog::emptyDate(edDataFinal)) {
        Mensagem("É Necessário selecionar Data Inicial e Data Final ", MessageKind::Informacao);
        return;
    }
    QDate inicio, fim;
    // Both fields hold something by now; if they cannot be read as a usable pair of dates, the
    // charts stay as they were.
    if (!OrderReportDialog::typedDates(edDataInicial, edDataFinal, inicio, fim)) return;
    // Only index 1 means yearly, so a group with no selection also counts as monthly.
    const bool mensal = rgTipo->index() != 1;
    // The query is closed before its text changes, and the parameters are set after it, as they
    // belong to the new statement.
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
    // The rows are read once into three parallel lists, where position i is one period. An empty
    // result gives empty lists, which clears both charts.
    for (qryGrafico.First(); !qryGrafico.Eof(); qryGrafico.Next()) {
        rotulos << qryGrafico.FieldByName("MESANO").AsString();
        os << qryGrafico.FieldByName("OS").AsMoney().toDouble();
        orc << qryGrafico.FieldByName("ORC").AsMoney().toDouble();
    }

    QChart* linhas = Grafico->chart();
    // This also deletes the old series, so no pointer to one may be kept between redraws.
    linhas->removeAllSeries();
    linhas->setTitle(titulo);
    auto line = [&](const QString& nome, const QColor& cor, const QList<double>& valores) {
        auto* s = new QLineSeries;
        s->setName(nome);
        QPen pen(cor);
        pen.setWidth(2);
        s->setPen(pen);
        // The position in the list is the x value: three periods give points at 0, 1 and 2,
        // matching the categories of the axis.
        for (int i = 0; i < valores.size(); ++i)
            s->append(i, valores[i]);
        linhas->addSeries(s);
    };
    // Budgets are added first; with the legend markers reversed, service orders come first in the
    // legend.
    line("Orçamentos", kAzul, orc);
    line("Ordens de Serviço", kVerde, os);
    setAxes(linhas, rotulos);

    QChart* barras = GraficoBarra->chart();
    barras->removeAllSeries();
    barras->setTitle(titulo);
    // One series holds both sets, which puts the two bars of a period side by side.
    auto* series = new QBarSeries;
    auto bar = [series](const QString& nome, const QColor& cor, const QList<double>& valores) {
        auto* set = new QBarSet(nome);
        set->setColor(cor);
        set->append(valores);
        series->append(set);
    };
    bar("Orçamento", kAzul, orc);
    bar("Ordens de Serviços", kVerde, os);
    series->setLabelsVisible(true);
    series->setLabelsFormat("@value");
    // The precision counts significant digits. With few of them a large value such as 1234567
    // would be shown rounded or in exponent form.
    series->setLabelsPrecision(15);
    barras->addSeries(series);
    // Called after addSeries, because the axes are attached to, and scaled by, the series already
    // in the chart.
    setAxes(barras, rotulos);
}

void TFGrORC_OS::Btn_SalvaClick() {
    QString nome = saveChooser()(this);
    if (nome.isEmpty()) return;
    // A name without extension gets one: "grafico" becomes "grafico.bmp". Any other extension is
    // kept, but the content is still written as BMP.
    if (QFileInfo(nome).suffix().isEmpty()) nome += ".bmp";
    // The image is taken from the widget, so its size in pixels is that of the bar chart on
    // screen.
    if (!GraficoBarra->grab().toImage().save(nome, "BMP"))
        Mensagem("Não foi possível salvar o gráfico em " + nome, MessageKind::Erro);
}

void TFGrORC_OS::Btn_ImprimirClick() {
    if (Confirma("Confirma a impressão do gráfico atual?") != Answer::Sim) return;
    QPrinter printer;
    // Set before the print dialog opens, so landscape is the starting choice and the user can
    // still change it.
    printer.setPageOrientation(QPageLayout::Landscape);
    // A cancelled print dialog prints nothing.
    if (!printChooser()(this, printer)) return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        Mensagem("Não foi possível imprimir o gráfico.", MessageKind::Erro);
        return;
    }
    const QRect pagina = painter.viewport();
    QSize tamanho = GraficoBarra->size();
    // Enlarges the chart to the page without distorting it: a view of 800 x 400 on a page of 4000
    // x 3000 grows five times to 4000 x 2000, limited by the width, and is drawn from the top left
    // corner.
    tamanho.scale(pagina.size(), Qt::KeepAspectRatio);
    GraficoBarra->render(&painter, QRectF(QPointF(0, 0), tamanho));
    painter.end();
}

void TFGrORC_OS::FormClose() {
    qryGrafico.Close();
    // The window only reads, so there is nothing to commit. A failure here is shown as a message
    // and does not keep the window from closing.
    try {
        Modulo->Controla_Transacao(ibtGrafico, TransactionAction::RollbackClose);
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()), MessageKind::Erro);
    }
}
