/*
 * Tests the window that compares the number of budgets with the number of orders over a period, as
 * a line chart and a bar chart. Budgets count by their date and orders by DATAOUT, grouped by
 * month or by year. The tests type the two dates, press spOk and read labels, values and drawn
 * texts back from the charts; saving and printing go through ChartChoosers, which answers in place
 * of the file and printer dialogs. Two further tests check the axis steps directly, without a
 * window or a database.
 */
#include "ChartChoosers.h"
#include "ChartTexts.h"
#include "ChoiceInput.h"
#include "GrORC_OSU.h"
#include "OSFixture.h"
#include "RadioChoice.h"
#include "ReportPages.h"
#include "TempDir.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImageReader>
#include <QLabel>
#include <QLineSeries>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QValueAxis>

#include <cmath>
#include <limits>

namespace {

// Budgets on 20/11/2023, 10/01/2024, 20/01/2024 and 05/03/2024; orders closed on 15/01/2024 and
// 01/02/2024, one still open and one closed in 2025.
class GrORC_OSTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        int codigo = 1;
        // Two of the budgets fall in January 2024, so a correct monthly count differs from a mere
        // "present or not".
        for (const char* data : {"2023-11-20", "2024-01-10", "2024-01-20", "2024-03-05"})
            exec(QString("INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG) "
                         "VALUES (%1, '%2', 1, 1, 1)")
                     .arg(codigo++)
                     .arg(data));
        order(1, "DATAOUT = '2024-01-15'");
        order(2, "DATAOUT = '2024-02-01'");
        // Without a DATAOUT this order belongs to no period and must not appear in any count.
        order(3);
        order(4, "DATAOUT = '2025-01-02'");
    }

    // Opens at a fixed size. The two tests about the opening size create the window themselves,
    // since a resize here would hide what they check.
    TFGrORC_OS* open() {
        auto* f = createForm<TFGrORC_OS>(nullptr);
        f->resize(1000, 700);
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    // Selecting the old text first lets a test type a second date over the first. Only digits are
    // typed; "01112023" reads as 01/11/2023 in the titles.
    static void type(QLineEdit* e, const QString& digits) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, digits);
    }
    static void choose(RadioChoice* rg, int index) { input::choose(rg, index); }
    // The bar chart: the labels along the bottom and the values of each bar set by name.
    static QStringList labels(QChart* chart) {
        for (QAbstractAxis* a : chart->axes(Qt::Horizontal))
            if (auto* c = qobject_cast<QBarCategoryAxis*>(a)) return c->categories();
        // A chart without a category axis counts as having no labels, which is what a period
        // without data is compared with.
        return {};
    }
    // Values keep the order of the categories, but the map sorts the names, so the order of the
    // bar sets is not checked. A set without any bar does not appear at all.
    static QMap<QString, QList<double>> bars(QChart* chart) {
        QMap<QString, QList<double>> out;
        for (QAbstractSeries* s : chart->series())
            if (auto* b = qobject_cast<QBarSeries*>(s))
                for (QBarSet* set : b->barSets())
                    for (int i = 0; i < set->count(); ++i)
                        out[set->label()] << set->at(i);
        return out;
    }
    static QMap<QString, QList<double>> lines(QChart* chart) {
        QMap<QString, QList<double>> out;
        for (QAbstractSeries* s : chart->series())
            if (auto* l = qobject_cast<QLineSeries*>(s)) {
                // Creates the entry even when the line has no points, so an empty series still
                // shows up by name.
                out[l->name()];
                for (const QPointF& p : l->points())
                    out[l->name()] << p.y();
            }
        return out;
    }

    // Must stay declared before charts, whose initializer asks it for the path of the PDF.
    TempDir dir;
    ChartChoosers charts{dir.file("grafico.pdf")};
};

} // namespace

TEST_F(GrORC_OSTest, BothDatesAreNeeded) {
    TFGrORC_OS* f = open();
    EXPECT_EQ(f->rgTipo->index(), 0);
    EXPECT_EQ(
        f->lbObs->text(),
        "Obs.: Seleção de\nOrçamento a partir\nda data de cadastro\ne das OS a partir\nda data de saída");
    EXPECT_TRUE(f->GraficoBarra->chart()->title().isEmpty());
    type(f->edDataInicial, "01012024");
    prompter.expect("É Necessário selecionar Data Inicial e Data Final ");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.shown.last(), "É Necessário selecionar Data Inicial e Data Final ");
    // The refusal comes before the query is opened, so the charts keep the empty state they had
    // when the window opened.
    EXPECT_FALSE(f->qryGrafico.Active());
    EXPECT_TRUE(f->GraficoBarra->chart()->series().isEmpty());
    EXPECT_TRUE(f->GraficoBarra->chart()->title().isEmpty());
    delete f;
}

TEST_F(GrORC_OSTest, MonthsInDateOrderAndYearsByLabel) {
    TFGrORC_OS* f = open();
    type(f->edDataInicial, "01112023");
    type(f->edDataFinal, "31032024");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    // "11/2023" sorts before "01/2024" by date, not by text.
    for (QChart* chart : {f->Grafico->chart(), f->GraficoBarra->chart()}) {
        // February has only an order and March only a budget, yet both get a label: the months
        // come from the two sources together.
        EXPECT_EQ(labels(chart), (QStringList{"11/2023", "01/2024", "02/2024", "03/2024"}));
        EXPECT_EQ(chart->title(),
                  "Comparativo mensal entre Orçamentos e Ordens de Serviço<br>de 01/11/2023 até 31/03/2024");
    }
    using Values = QMap<QString, QList<double>>;
    // The side without rows in a month gets a 0, which keeps both series as long as the labels.
    // The bar chart and the line chart name their series differently, so each is compared with its
    // own texts.
    EXPECT_EQ(bars(f->GraficoBarra->chart()),
              (Values{{"Orçamento", {1, 2, 0, 1}}, {"Ordens de Serviços", {0, 1, 1, 0}}}));
    EXPECT_EQ(lines(f->Grafico->chart()),
              (Values{{"Orçamentos", {1, 2, 0, 1}}, {"Ordens de Serviço", {0, 1, 1, 0}}}));
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    QTest::qWait(50); // the charts lay out their axes and legends
    EXPECT_TRUE(f->grab().save(VELK_BINARY_DIR "/test-artifacts/service_orders_grafico_mensal.png"));
    // Counts on whole-number ticks: 0, 1, 2, 3, no "0,55".
    for (QChart* chart : {f->Grafico->chart(), f->GraficoBarra->chart()}) {
        QStringList marcas;
        for (QAbstractAxis* a : chart->axes(Qt::Vertical))
            if (auto* v = qobject_cast<QValueAxis*>(a)) {
                // The highest count is 2 and the axis ends at 3, one whole step above it.
                EXPECT_EQ(v->tickInterval(), 1);
                EXPECT_EQ(v->min(), 0);
                EXPECT_EQ(v->max(), 3);
            }
        // Reads the labels as drawn in the scene, because an axis with the right interval could
        // still format its ticks with decimals.
        for (QGraphicsItem* item : chart->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible())
                marcas << t->toPlainText();
        EXPECT_TRUE(marcas.filter(QRegularExpression("^[0-9]+,[0-9]+$")).isEmpty())
            << marcas.join('|').toStdString();
        for (const char* n : {"0", "1", "2", "3"})
            EXPECT_TRUE(marcas.contains(n)) << n << ": " << marcas.join('|').toStdString();
    }

    // Yearly, the start after the end as typed: nothing comes back, the titles keep the typed dates.
    choose(f->rgTipo, 1);
    type(f->edDataInicial, "01012026");
    type(f->edDataFinal, "01012023");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_TRUE(labels(f->GraficoBarra->chart()).isEmpty());
    EXPECT_EQ(f->GraficoBarra->chart()->title(),
              "Comparativo anual entre Orçamentos e Ordens de Serviço<br>de 01/01/2026 até 01/01/2023");
    type(f->edDataInicial, "01012023");
    type(f->edDataFinal, "31122025");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    // 2023 has a budget and no order, 2025 an order and no budget; the three budgets and two
    // orders of 2024 lie between them.
    EXPECT_EQ(labels(f->GraficoBarra->chart()), (QStringList{"2023", "2024", "2025"}));
    EXPECT_EQ(bars(f->GraficoBarra->chart()),
              (Values{{"Orçamento", {1, 3, 0}}, {"Ordens de Serviços", {0, 2, 1}}}));
    delete f;
}

TEST_F(GrORC_OSTest, SavesTheBarChartAndPrintsOnlyWhenConfirmed) {
    TFGrORC_OS* f = open();
    type(f->edDataInicial, "01012024");
    type(f->edDataFinal, "31122024");
    QTest::mouseClick(f->spOk, Qt::LeftButton);

    // Given up: nothing written.
    QTest::mouseClick(f->Btn_Salva, Qt::LeftButton);
    // The chooser was asked once but had no file name to give, which stands for a cancelled
    // dialog.
    EXPECT_EQ(charts.saveAsked, 1);
    // Given without an extension; the file is then expected under the name grafico.bmp.
    charts.saveAs = dir.file("grafico");
    QTest::mouseClick(f->Btn_Salva, Qt::LeftButton);
    QImageReader bmp(dir.file("grafico.bmp"));
    EXPECT_EQ(bmp.format(), "bmp");
    EXPECT_EQ(bmp.read().size(), f->GraficoBarra->size());

    // Printing passes two gates, the question and then the printer dialog. "Não" must stop at the
    // first, so the dialog is not even asked for.
    prompter.expect("Confirma a impressão do gráfico atual?", "Não");
    QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
    EXPECT_EQ(charts.printAsked, 0);
    charts.acceptPrint = false;
    prompter.expect("Confirma a impressão do gráfico atual?", "Sim");
    QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
    EXPECT_EQ(charts.printAsked, 1);
    EXPECT_FALSE(QFileInfo::exists(dir.file("grafico.pdf"))) << "a cancelled dialog prints nothing";
    charts.acceptPrint = true;
    prompter.expect("Confirma a impressão do gráfico atual?", "Sim");
    QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
    EXPECT_EQ(charts.printAsked, 2);
    EXPECT_EQ(pdfPageCount(dir.file("grafico.pdf")), 1);
    delete f;
}

// Whole ticks of 1, 2 or 5 times a power of ten, at most ten up to the maximum; no number to count up to
// gives a step of one instead of a loop without end.
TEST(GraficoBaseTest, WholeStepsForAnyMaximum) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double maximo;
        double passo;
    } casos[] = {{0, 1},     {2.2, 1}, {10, 1},  {11, 2},   {22, 5},          {95, 10},
                 {1e6, 1e5}, {-5, 1},  {inf, 1}, {-inf, 1}, {std::nan(""), 1}};
    // Traced for 11: steps of 1 would make eleven, so 2 is taken. For 22, steps of 2 would again
    // make eleven, so it becomes 5; for 95, steps of 5 would make nineteen, so it becomes 10.
    // Exactly 10 still fits with a step of 1.
    for (const auto& c : casos)
        EXPECT_EQ(TFGraficoBase::passoInteiro(c.maximo), c.passo) << c.maximo;
}

// Money on round steps of 1, 2 or 5 times a power of ten, down to a cent, through zero: the axis ends on
// the ticks at or past zero and the values.
TEST(GraficoBaseTest, MoneyTicksARoundStepApartThroughZero) {
    const struct {
        double minimo, maximo;
        double inicio, fim, passo;
    } casos[] = {{-248.60, 588.35, -300, 600, 100},
                 {0, 1650.55, 0, 1800, 200},
                 {-22, 0, -25, 0, 5},
                 {-300, 600, -300, 600, 100},
                 {0, 0.55, 0, 0.6, 0.1},
                 {0, 0, 0, 1, 0.1},
                 {12.5, 80, 0, 80, 10},
                 {-15.75, -3, -16, 0, 2}};
    // For -248.60 to 588.35 a step of 50 would need 17 steps, from -250 to 600; 100 needs nine,
    // from -300 to 600. A range on one side of zero is stretched to it: 12.5 to 80 starts at 0,
    // and -15.75 to -3 ends there. With no range at all the axis still runs from 0 to 1.
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("%1..%2").arg(c.minimo).arg(c.maximo).toStdString());
        QValueAxis eixo;
        TFGraficoBase::eixoDinheiro(&eixo, c.minimo, c.maximo);
        EXPECT_EQ(eixo.tickType(), QValueAxis::TicksDynamic);
        // Ticks counted from zero keep zero itself on a tick, whatever the two ends are.
        EXPECT_EQ(eixo.tickAnchor(), 0);
        // Compared with a tolerance because steps such as 0.1 have no exact binary value.
        EXPECT_NEAR(eixo.tickInterval(), c.passo, 1e-9);
        EXPECT_NEAR(eixo.min(), c.inicio, 1e-9);
        EXPECT_NEAR(eixo.max(), c.fim, 1e-9);
    }
}

// At the size the window opens with, never resized, a year with budgets and orders every month: every text
// of both charts (titles, month labels, counts on the bars, legend) whole, inside its chart and apart.
TEST_F(GrORC_OSTest, AYearReadsApartAtTheOpeningSize) {
    for (int mes = 1; mes <= 12; ++mes)
        for (int k = 0; k < mes % 5 + 1; ++k) {
            // k never passes 4, so codes of neighbouring months cannot meet: January starts at 110
            // and December ends at 222. They also stay clear of the fixture's 1 to 4.
            const int codigo = 100 + mes * 10 + k;
            const QString data =
                QString("2024-%1-%2").arg(mes, 2, 10, QChar('0')).arg(k + 3, 2, 10, QChar('0'));
            exec(QString(
                     "INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG) VALUES (%1, "
                     "'%2', 1, 1, 1)")
                     .arg(codigo)
                     .arg(data));
            order(codigo, QString("DATAOUT = '%1'").arg(data));
        }
    auto* f = createForm<TFGrORC_OS>(nullptr);
    f->show();
    f->activateWindow();
    (void)QTest::qWaitForWindowActive(f);
    type(f->edDataInicial, "01012024");
    type(f->edDataFinal, "31122024");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    for (QChartView* view : {f->Grafico, f->GraficoBarra}) {
        SCOPED_TRACE(view->objectName().toStdString());
        const QStringList faults = chartTextFaults(view);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts/graficos");
    f->grab().save(VELK_BINARY_DIR "/test-artifacts/graficos/orcamentos_os.png");
    delete f;
}

// One window, as it opens, over 1, 2, 5, 8, 20 and 40 months of up to 23 budgets a month: no text of either
// chart cut short, out of its chart or over another, each month's label whole under its own points and bars,
// no count over a bar; the window fits the smallest screen.
TEST_F(GrORC_OSTest, UpToFortyMonthsReadApartAtTheOpeningSize) {
    int codigo = 1000;
    for (int mes = 0; mes < 40; ++mes)
        for (int k = 0; k < (mes * 7) % 23 + 1; ++k) {
            // The day stays between 3 and 22, so it exists in every month and addMonths never has
            // to shorten it.
            const QString data = QDate(2021, 1, 3 + k % 20).addMonths(mes).toString(Qt::ISODate);
            exec(QString(
                     "INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG) VALUES (%1, "
                     "'%2', 1, 1, 1)")
                     .arg(codigo)
                     .arg(data));
            // Two of every three rows also get an order: 8 budgets bring 5 orders. A month with a
            // single budget brings none, which puts a zero beside a bar.
            if (k % 3) order(codigo, QString("DATAOUT = '%1'").arg(data));
            ++codigo;
        }
    auto* f = createForm<TFGrORC_OS>(nullptr);
    f->show();
    f->activateWindow();
    (void)QTest::qWaitForWindowActive(f);
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 700);
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts/graficos");
    // The same window draws all six periods in turn, so texts left over from the previous one
    // would show up as faults.
    for (const int meses : {1, 2, 5, 8, 20, 40}) {
        SCOPED_TRACE(meses);
        type(f->edDataInicial, "01012021");
        // The last day of the period: for 2 months, 01/03/2021 less a day gives 28022021.
        type(f->edDataFinal, QDate(2021, 1, 1).addMonths(meses).addDays(-1).toString("ddMMyyyy"));
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        for (QChartView* view : {f->Grafico, f->GraficoBarra}) {
            SCOPED_TRACE(view->objectName().toStdString());
            const QStringList faults = chartTextFaults(view) + marksOverBars(view);
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
            const QList<ChartText> textos = chartTexts(view);
            const QStringList rotulos = labels(view->chart());
            // One label per month of the period, with none skipped or merged to save room even at
            // 40.
            EXPECT_EQ(rotulos.size(), meses);
            // Label i has to be drawn at place i of the axis, which catches labels that are whole
            // and apart but shifted against their points or bars.
            for (int i = 0; i < rotulos.size(); ++i)
                EXPECT_TRUE(drawnBeside(view, textos, Qt::Horizontal, i, int(rotulos.size()), rotulos[i]))
                    << oneLine(rotulos[i]).toStdString();
        }
        f->grab().save(QString(VELK_BINARY_DIR "/test-artifacts/graficos/orcamentos_os_%1.png")
                           .arg(meses, 2, 10, QChar('0')));
    }
    delete f;
}
