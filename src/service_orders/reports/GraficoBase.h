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
class QPieSeries;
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
    // fits its category, else over two lines, else turned upright, else upright over two lines, else only
    // every few labels. Up the side (names beside their rows): the largest type down to 7 pt with which the
    // longest fits the room the chart gives the axis and a line fits its row; with `quebra`, a name still too
    // long goes over two lines where its row holds them. Rows too thin for the axis's own labels take the
    // names drawn beside them, the axis keeping their room; rows holding no line of 7 pt show no names, and
    // the names take no room.
    static void rotulosPeloEspaco(QChart* chart, QBarCategoryAxis* eixo, bool quebra = false);
    // Runs `ajusta` once the chart has laid itself out (after the events now queued) and again after every
    // move of its plot, once per round of events, while `dono` lives. What it changes may move the plot: it
    // never runs inside the chart's own layout.
    static void aposLeiaute(QChart* chart, QObject* dono, std::function<void()> ajusta);
    // Each slice's label beside the pie, joined to its slice by a line, the labels of neighbouring slices
    // apart (the chart puts two small slices' labels on one spot); placed again whenever the plot moves.
    // Called again after the slices change, it replaces the labels it drew before.
    static void rotulosDaPizza(QChart* chart, QPieSeries* series);
    // The chart's legend below the plot in as many rows as its entries need (beside it on the right, in
    // columns, when the chart's legend is aligned right), each name whole (the chart's own legend keeps to
    // one row and cuts names short), in the order the chart's legend has them; the chart's margin grows to
    // hold them. Many entries print smaller, down to 7 pt, so they leave the plot most of the chart. Called
    // again after each drawing; placed again whenever the plot moves. Without `entradas` the chart shows no
    // legend.
    static void legendaEmLinhas(QChart* chart, bool entradas = true);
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
    // The value of every bar of `series` (in money, or as `texto` writes it), black, past the bar's end
    // (before it where the plot ends first), never over a bar. A stacked series of one bar per row marks each
    // set on its own row only. Lying bars take marks smaller where their rows are thin. Standing bars turn a
    // mark wider than its bar upright, and their value axis runs on past them as far as the marks need. Side
    // by side bars mark no empty bar. A mark that would meet another (the smaller value gives way), cover a
    // bar or leave the plot is left out.
    static void marcaValores(QChart* chart, QAbstractBarSeries* series,
                             const std::function<QString(double)>& texto = {});

protected:
    QVBoxLayout* opcoes;   // the window's choices, between the dates and the note
    QVBoxLayout* graficos; // the charts, top to bottom
    // The chart "&Salvar" writes and " &Imprimir" prints.
    virtual QChartView* graficoSalvo() const = 0;
    // Both dates typed and valid; otherwise "É Necessário selecionar Data Inicial e Data Final ".
    bool periodo(QDate& inicio, QDate& fim);
    // "Data Inicial"/"Data Final" as typed, for the titles: "de 01/01/2024 até 31/01/2024".
    QString periodoTexto() const;

    // The size the window opens with, at the least: real-length names and amounts whole beside their bars or
    // in the legend. The base keeps it on the smallest screen.
    virtual QSize tamanhoAbertura() const { return {1000, 700}; }

    void FormCreate() override;
    void FormShow() override;
};
