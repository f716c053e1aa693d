#pragma once

#include "TFormU.h"

#include <QDate>
#include <functional>

class QAbstractBarSeries;
class QAbstractSeries;
class QBarCategoryAxis;
class QChart;
class QChartView;
class QGraphicsItem;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QToolButton;
class QValueAxis;
class QVBoxLayout;
namespace ui {
class BottomStrip;
}

// A plain chart window: its own rights check on the screen number (Tag), " N. TELA: " below, the help
// button, optionally the two period dates with their hint and note, and "OK", "Fechar", "&Salvar" (the
// chart as a bitmap on white) and " &Imprimir". The derived window adds its choices to `opcoes`, its
// charts to `graficos` and draws on "OK".
class TFGraficoBase : public TForm {
    Q_OBJECT
public:
    // `periodo`: the window asks for "Data Inicial" and "Data Final".
    explicit TFGraficoBase(bool periodo);
    ~TFGraficoBase() override;

    QLineEdit* edDataInicial = nullptr; // null without a period
    QLineEdit* edDataFinal = nullptr;
    QLabel* lbObs;
    QPushButton* spOk;
    QPushButton* spFechar;
    QPushButton* Btn_Salva;
    QPushButton* Btn_Imprimir;
    QToolButton* sp_help;
    ui::BottomStrip* panel_tag_fundo;

    virtual void spOkClick() {}
    void Btn_SalvaClick();
    void Btn_ImprimirClick();

    // The file and print dialogs; tests replace them. The save chooser gives an empty name when the user
    // gives up; the print chooser false when the print dialog was cancelled.
    using SaveFileChooser = std::function<QString(QWidget* parent)>;
    using PrintChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;
    static SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);
    static PrintChooser setPrintChooser(PrintChooser chooser);

    // A chart view on a gradient ending in silver, white plot area, legend below in reverse order.
    static QChartView* chartView(QWidget* parent, const QString& name);
    // Category labels along the bottom and amounts up the left ("Valores em R$"), a tenth past the
    // smallest and the largest value of the chart's series, on money ticks (eixoDinheiro).
    static void setAxes(QChart* chart, const QStringList& rotulos, const QString& tituloRotulos);

    // A whole step of 1, 2 or 5 times a power of ten that cuts 0..maximo into at most ten ticks; 1 for a
    // maximum that is no finite number above ten.
    static double passoInteiro(double maximo);
    // A step of 1, 2 or 5 times a power of ten, no smaller than `menor`, that cuts a span of `amplitude`
    // into at most `intervalos` ticks; `menor` for a span that is no finite number above it.
    static double passoRedondo(double amplitude, double menor, int intervalos = 10);
    // Money ticks a round step apart through zero, the axis running from a tick at or below both zero and
    // `minimo` to one at or above both zero and `maximo`.
    static void eixoDinheiro(QValueAxis* eixo, double minimo, double maximo);
    // Once `eixo` is on `chart` and its range set (eixoDinheiro): its money step chosen for as many labels as
    // its length holds whole and apart, once the chart has laid itself out and again whenever the plot moves.
    static void passoPeloEspaco(QChart* chart, QValueAxis* eixo);
    // Once `eixo` is on `chart`, its labels whole and apart, chosen once the chart has laid itself out and
    // again whenever the plot moves. Along the bottom: the largest type down to 7 pt with which each label
    // fits its category, else over two lines, else turned upright, else only every few labels. Up the side
    // (names beside their rows): the largest type down to 7 pt with which the longest fits the room the chart
    // gives the axis and a line fits its row; with `quebra`, a name still too long goes over two lines where
    // its row holds them; rows holding no line of 7 pt show no names, and the names take no room.
    static void rotulosPeloEspaco(QChart* chart, QBarCategoryAxis* eixo, bool quebra = false);
    // Runs `ajusta` once the chart has laid itself out (after the events now queued) and again after every
    // move of its plot, once per round of events, while `dono` lives. What it changes may move the plot: it
    // never runs inside the chart's own layout.
    static void aposLeiaute(QChart* chart, QObject* dono, std::function<void()> ajusta);
    // Whole-number ticks on a value axis from 0 past `maximo`.
    static void eixoInteiro(QChart* chart, double maximo);
    // An amount as money in the chart's own locale: "1.500,00".
    static QString dinheiro(const QChart* chart, double valor);

    // Marks drawn on the plot that follow it: `posiciona` places them now and again whenever the plot
    // area moves or a value axis the series is attached to takes a new range, while `series` lives.
    // limpaMarcas() removes every mark and box made by marca().
    static QGraphicsSimpleTextItem* marca(QChart* chart, const QString& texto, QGraphicsItem* pai = nullptr);
    static void seguePlot(QChart* chart, QAbstractSeries* series, std::function<void()> posiciona);
    static void limpaMarcas(QChart* chart);
    // Tags an item as a mark, removed with the others.
    static void comoMarca(QGraphicsItem* item);
    // The value of every bar of `series` in money, black, past the bar's end (before it where the plot
    // ends first). A stacked series of one bar per row marks each set on its own row only. Side by side bars
    // mark no empty bar, turn a mark wider than its bar upright and leave out a mark that would meet another
    // (the smaller amount gives way) or leave the plot.
    static void marcaValores(QChart* chart, QAbstractBarSeries* series);

protected:
    QVBoxLayout* opcoes;   // the window's choices, between the dates and the note
    QVBoxLayout* graficos; // the charts, top to bottom
    // The chart "&Salvar" writes and " &Imprimir" prints.
    virtual QChartView* graficoSalvo() const = 0;
    // Both dates typed and valid; otherwise "É Necessário selecionar Data Inicial e Data Final ".
    bool periodo(QDate& inicio, QDate& fim);
    // "Data Inicial"/"Data Final" as typed, for the titles: "de 01/01/2024 até 31/01/2024".
    QString periodoTexto() const;

    void FormCreate() override;
    void FormShow() override;
};
