#include "ChartChoosers.h"
#include "ChartTexts.h"
#include "CmCommissionFixture.h"
#include "GrProdFuncU.h"
#include "ReportPages.h"
#include "TempDir.h"
#include "WindowFit.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <numeric>

namespace {

// Over the commission fixture, the lines of orders 2 (closed 10/05) and 3 (closed 20/05) and of an order
// 4 closed on 21/05: ANA PAULA RODRIGUES DA SILVA (category 3, employee) 250,00 at 10 %; CAIO (category 3,
// not flagged) 100,00 at 5 %; DORA (a customer flagged as employee) 80,00 at 10 %; ANA PAULA RODRIGUES DA
// SILVA again on order 4 (1000,00 at 10 %).
class CrGrProdFuncTest : public CmCommissionTest {
protected:
    void SetUp() override {
        CmCommissionTest::SetUp();
        exec(
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TP_FUNCIONARIO, TIPOPESSOA) "
            "VALUES (621, 'CAIO', 'CAIO', 3, 'N', 'F')");
        exec(
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TP_FUNCIONARIO, TIPOPESSOA) "
            "VALUES (622, 'DORA', 'DORA', 1, 'S', 'F')");
        order(4, "N", "'2024-05-21'", "2024-05-21");
        line(15, 4, 61, "1000", "S", "2024-05-21");
        mecanico(12, 601, "250", "10");
        mecanico(13, 621, "100", "5");
        mecanico(14, 622, "80", "10");
        mecanico(15, 601, "1000", "10");
    }
    void mecanico(int linha, int contato, const char* pr, const char* perc) {
        exec(QString(
                 "UPDATE TBL_SERVICO SET CHMECANICO = %1, PR_MEC = %2, PERC_COMISSAO = %3 WHERE CODIGO = %4")
                 .arg(contato)
                 .arg(pr, perc)
                 .arg(linha));
    }
    TFGrProdFunc* janela() {
        TFGrProdFunc* f = open<TFGrProdFunc>([](TFGrProdFunc&) {});
        EXPECT_FALSE(f->Refused());
        return f;
    }
    static void datas(TFGrProdFunc* f, const QString& inicio, const QString& fim) {
        input::retype(f->edDataInicial, inicio);
        input::retype(f->edDataFinal, fim);
    }
    // Each bar as "NAME=value".
    static QStringList barras(QChartView* view) {
        QStringList out;
        const auto series = view->chart()->series();
        if (series.isEmpty()) return out;
        auto* s = qobject_cast<QHorizontalStackedBarSeries*>(series.first());
        if (!s) return {"<not a horizontal bar series>"};
        QStringList nomes;
        for (QAbstractAxis* a : view->chart()->axes())
            if (auto* c = qobject_cast<QBarCategoryAxis*>(a)) nomes = c->categories();
        for (int i = 0; i < s->count(); ++i)
            out << nomes.value(i) + "=" + QString::number(s->barSets().at(i)->sum(), 'f', 2);
        return out;
    }
    static bool blank(const QImage& image) {
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
        return true;
    }

    TempDir dir;
};

} // namespace

TEST_F(CrGrProdFuncTest, OkDrawsTheSumAndCountChartsOfThePeriod) {
    auto* f = janela();
    EXPECT_EQ(f->windowTitle(), "Gráfico Comparativo - Produtividade Funcionários");
    EXPECT_EQ(f->lbObs->text(), "Obs.: Seleção a\npartir das datas\nde baixa da O.S");
    EXPECT_EQ(f->PageControl1->tabText(0), "Somatório das Comissões");
    EXPECT_EQ(f->PageControl1->tabText(1), "Qtd. de Serviços Realizados");
    EXPECT_TRUE(barras(f->GraficoSoma).isEmpty()) << "empty at show";
    EXPECT_TRUE(barras(f->GraficoQtd).isEmpty());
    EXPECT_EQ(f->GraficoSoma->chart()->title(), "Comparativo entre Funcionários (Soma das comissões)");
    EXPECT_EQ(f->GraficoQtd->chart()->title(), "Comparativo entre Funcionários (Qtd de serviços realizados)");

    datas(f, "10052024", "20052024");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    // 250,00 at 10 % adds 25,00; CAIO is of category 3 without the flag; order 4 closed the day after.
    EXPECT_EQ(barras(f->GraficoSoma), (QStringList{"ANA PAULA RODRIGUES DA SILVA=25.00", "CAIO=5.00"}));
    EXPECT_EQ(barras(f->GraficoQtd), (QStringList{"ANA PAULA RODRIGUES DA SILVA=1.00", "DORA=1.00"}));
    EXPECT_EQ(f->GraficoSoma->chart()->title(),
              "Comparativo entre Funcionários (Soma das comissões)<br>de 10/05/2024 até 20/05/2024");
    EXPECT_EQ(
        f->GraficoQtd->chart()->title(),
        "Comparativo entre Funcionários&nbsp; (Qtd de serviços realizados)<br>de 10/05/2024 até 20/05/2024");
    auto* soma = qobject_cast<QHorizontalStackedBarSeries*>(f->GraficoSoma->chart()->series().first());
    EXPECT_TRUE(soma->barSets().first()->label().startsWith("25,00 - ANA PAULA RODRIGUES DA SILVA"))
        << soma->barSets().first()->label().toStdString();

    // An empty date is refused and the charts stay.
    input::retype(f->edDataFinal, "");
    prompter.expect("Data inválida!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(barras(f->GraficoSoma), (QStringList{"ANA PAULA RODRIGUES DA SILVA=25.00", "CAIO=5.00"}));

    datas(f, "10052024", "21052024");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(barras(f->GraficoSoma), (QStringList{"ANA PAULA RODRIGUES DA SILVA=125.00", "CAIO=5.00"}));
    delete f;
}

// The texts a chart draws: titles, names and the value axis's marks.
static QStringList textos(QChartView* view) {
    // The items of the axes the last drawing replaced go first.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList out;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible()) out << t->toPlainText();
    return out;
}

// The value axis's marks in order, as numbers read the Brazilian way.
static QStringList marcas(QChartView* view) {
    static const QRegularExpression numero("^[0-9][0-9.]*$");
    QStringList out;
    for (const QString& t : textos(view))
        if (numero.match(t.trimmed()).hasMatch()) out << t.trimmed();
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return QString(a).remove('.').toLongLong() < QString(b).remove('.').toLongLong();
    });
    return out;
}

// Lets the charts lay out again until they settle: a type made smaller moves the plot once more.
static void assenta() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

TEST_F(CrGrProdFuncTest, ValueAxesReadWholeNumbersInBrazilianFormatAndTheirTitlesShowWhole) {
    // ANA PAULA RODRIGUES DA SILVA's commission grows to 10.025,00 over the period: 25,00 plus 10 % of
    // 100.000,00.
    mecanico(15, 601, "100000", "10");
    auto* f = janela();
    // Opened empty, its marks are one digit: the title still whole.
    QCoreApplication::processEvents();
    EXPECT_TRUE(textos(f->GraficoSoma).contains("Comissões em R$"))
        << textos(f->GraficoSoma).join('|').toStdString();
    // and the names' title, turned, left of the plot and beside it
    int titulos = 0;
    for (QGraphicsItem* item : f->GraficoSoma->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->toPlainText() == "Funcionários") {
            ++titulos;
            const QRectF r = t->sceneBoundingRect();
            const QRectF area = f->GraficoSoma->chart()->plotArea();
            EXPECT_LT(r.right(), area.left());
            EXPECT_GT(r.center().y(), area.top());
            EXPECT_LT(r.center().y(), area.bottom());
            EXPECT_GT(r.height(), r.width());
        }
    EXPECT_EQ(titulos, 1);
    datas(f, "10052024", "21052024");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    assenta();
    // the axis runs on past 10.025 as far as the bar's box needs beside it
    EXPECT_EQ(marcas(f->GraficoSoma), (QStringList{"0", "2.000", "4.000", "6.000", "8.000", "10.000",
                                                   "12.000", "14.000", "16.000", "18.000", "20.000"}));
    EXPECT_TRUE(textos(f->GraficoSoma).contains("Comissões em R$"))
        << textos(f->GraficoSoma).join('|').toStdString();
    EXPECT_TRUE(textos(f->GraficoSoma).contains("Funcionários"));

    QTest::mouseClick(f->PageControl1->tabBar(), Qt::LeftButton, {},
                      f->PageControl1->tabBar()->tabRect(1).center());
    assenta();
    // Two lines of ANA PAULA RODRIGUES DA SILVA, one of DORA: whole ticks one apart, each number once, on
    // past 2 as far as the box beside the bar needs.
    EXPECT_EQ(marcas(f->GraficoQtd), (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_TRUE(textos(f->GraficoQtd).contains("Qtd de Serviços Realizados"))
        << textos(f->GraficoQtd).join('|').toStdString();
    delete f;
}

// The boxed marks beside the bars: text and where each sits.
static QList<QGraphicsSimpleTextItem*> marcasDasBarras(QChartView* view) {
    assenta();
    QList<QGraphicsSimpleTextItem*> out;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item); t && t->isVisible()) out << t;
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->text() < b->text(); });
    return out;
}

TEST_F(CrGrProdFuncTest, EachBarCarriesItsNameAndShareInABoxPastItsEnd) {
    auto* f = janela();
    datas(f, "10052024", "20052024");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    struct Caso {
        QChartView* view;
        QStringList marcas;
    };
    // ANA PAULA RODRIGUES DA SILVA 25,00 and CAIO 5,00 of 30,00; ANA PAULA RODRIGUES DA SILVA and DORA one
    // line each.
    for (const Caso& c : {Caso{f->GraficoSoma, {"ANA PAULA RODRIGUES DA SILVA 83,3%", "CAIO 16,7%"}},
                          Caso{f->GraficoQtd, {"ANA PAULA RODRIGUES DA SILVA 50,0%", "DORA 50,0%"}}}) {
        f->PageControl1->setCurrentWidget(c.view);
        QCoreApplication::processEvents();
        SCOPED_TRACE(c.view->objectName().toStdString());
        QChart* chart = c.view->chart();
        auto* series = qobject_cast<QHorizontalStackedBarSeries*>(chart->series().first());
        const QList<QGraphicsSimpleTextItem*> marcas = marcasDasBarras(c.view);
        QStringList lidas;
        for (auto* m : marcas)
            lidas << m->text();
        EXPECT_EQ(lidas, c.marcas);
        // Each mark on the row of the bar its name labels, past the bar's end and inside the plot.
        auto* nomes = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Vertical).value(0));
        ASSERT_NE(nomes, nullptr);
        for (auto* m : marcas) {
            SCOPED_TRACE(m->text().toStdString());
            const QString nome = m->text().section(' ', 0, -2);
            const int linha = int(nomes->categories().indexOf(nome));
            ASSERT_GE(linha, 0) << "no row named " << nome.toStdString();
            QBarSet* barra = nullptr;
            for (QBarSet* set : series->barSets())
                if (set->label().endsWith(" - " + m->text())) barra = set;
            ASSERT_NE(barra, nullptr) << "no bar labelled with the mark";
            EXPECT_GT(barra->at(linha), 0) << "the bar lies on its name's row";
            const QRectF r = m->sceneBoundingRect();
            const QPointF fim = chart->mapToPosition(QPointF(barra->sum(), linha), series);
            EXPECT_NEAR(r.center().y(), fim.y(), 2);
            // its box past the bar's end, or against the plot's right edge when the bar leaves no room
            const QRectF caixa = m->parentItem() ? m->parentItem()->sceneBoundingRect() : r;
            EXPECT_GE(caixa.left() + 1, qMin(fim.x(), chart->plotArea().right() - caixa.width()));
            EXPECT_TRUE(chart->plotArea().contains(r));
        }
        // The names' axis title whole at the size the window opens with.
        const QStringList escritos = textos(c.view);
        EXPECT_TRUE(escritos.contains("Funcionários")) << escritos.join('|').toStdString();
        QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
        EXPECT_TRUE(f->grab().save(VELK_BINARY_DIR "/test-artifacts/staff_grafico_produtividade_" +
                                   c.view->objectName() + ".png"));
    }
    delete f;
}

// With several employees of real-length names the legend still names each bar whole, inside the chart, at
// the size the window opens with; the counts read upright on their axis.
TEST_F(CrGrProdFuncTest, TheLegendNamesEveryBarWholeAndTheCountsReadUpright) {
    const char* nomes[] = {"FRANCISCO DE ASSIS NASCIMENTO JUNIOR", "JOSE CARLOS DE OLIVEIRA SANTOS FILHO",
                           "MARIA APARECIDA DOS SANTOS FERREIRA"};
    for (int i = 0; i < 3; ++i) {
        exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TP_FUNCIONARIO, "
                     "TIPOPESSOA) VALUES (%1, '%2', '%2', 3, 'S', 'F')")
                 .arg(630 + i)
                 .arg(nomes[i]));
        line(20 + i, 3, 61, "1000", "S", "2024-05-20");
        mecanico(20 + i, 630 + i, "1000", "10");
    }
    auto* f = janela();
    datas(f, "10052024", "20052024");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    for (QChartView* view : {f->GraficoSoma, f->GraficoQtd}) {
        SCOPED_TRACE(view->objectName().toStdString());
        f->PageControl1->setCurrentWidget(view);
        QCoreApplication::processEvents();
        // the axes the drawing on show left go first
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QRectF grafico = view->chart()->sceneBoundingRect();
        auto* series = qobject_cast<QHorizontalStackedBarSeries*>(view->chart()->series().first());
        ASSERT_NE(series, nullptr);
        ASSERT_EQ(series->count(), 5);
        for (QBarSet* set : series->barSets()) {
            int vistos = 0;
            for (QGraphicsItem* item : view->scene()->items())
                if (auto* t = dynamic_cast<QGraphicsTextItem*>(item);
                    t && t->isVisible() && t->toPlainText() == set->label() &&
                    grafico.contains(t->sceneBoundingRect()))
                    ++vistos;
            EXPECT_EQ(vistos, 1) << set->label().toStdString();
        }
        QValueAxis* eixo = nullptr;
        for (QAbstractAxis* a : view->chart()->axes())
            if (auto* v = qobject_cast<QValueAxis*>(a)) eixo = v;
        ASSERT_NE(eixo, nullptr);
        EXPECT_EQ(eixo->labelsAngle(), view == f->GraficoQtd ? 0 : 90);
        QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
        EXPECT_TRUE(f->grab().save(VELK_BINARY_DIR "/test-artifacts/staff_grafico_produtividade_legenda_" +
                                   view->objectName() + ".png"));
    }
    delete f;
}

// The boxed marks of a chart's bars, each checked whole in the plot, on its name's row, clear of its bar and
// of the other boxes; how many there are.
static int caixasApartadas(QChartView* view) {
    QChart* chart = view->chart();
    auto* series = qobject_cast<QHorizontalStackedBarSeries*>(chart->series().first());
    auto* nomesEixo = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Vertical).value(0));
    if (!series || !nomesEixo) {
        ADD_FAILURE() << "no bars or no names";
        return 0;
    }
    const QRectF area = chart->plotArea();
    const qreal linha = area.height() / nomesEixo->count();
    QList<QRectF> caixas;
    for (QGraphicsSimpleTextItem* m : marcasDasBarras(view)) {
        SCOPED_TRACE(m->text().toStdString());
        const int i = int(nomesEixo->categories().indexOf(m->text().section(' ', 0, -2)));
        EXPECT_GE(i, 0) << "no row of its name";
        if (i < 0) continue;
        const QRectF caixa = m->parentItem()->sceneBoundingRect();
        EXPECT_TRUE(caixa.contains(m->sceneBoundingRect()));
        const QPointF zero = chart->mapToPosition(QPointF(0, i), series);
        const QPointF fim = chart->mapToPosition(QPointF(series->barSets()[i]->sum(), i), series);
        const qreal grossura = series->barWidth() * linha;
        const QRectF barra(zero.x(), fim.y() - grossura / 2, fim.x() - zero.x(), grossura);
        EXPECT_FALSE(caixa.adjusted(1, 1, -1, -1).intersects(barra)) << "the box covers its bar";
        EXPECT_TRUE(area.contains(caixa.adjusted(1, 1, -1, -1)));
        for (const QRectF& outra : caixas)
            EXPECT_FALSE(caixa.adjusted(0, 0.5, 0, -0.5).intersects(outra)) << "two boxes meet";
        caixas << caixa;
    }
    return int(caixas.size());
}

// At the size the window opens with, 1366x700, with 14 employees of real-length names and with 6: the legend
// leaves the bars most of the chart and no text of it meets another or the plot; each bar's mark box stands
// clear of its bar and of the other boxes, inside the plot.
TEST_F(CrGrProdFuncTest, FourteenAndSixEmployeesReadAtTheOpeningSize) {
    const char* nomes[] = {"FRANCISCO DE ASSIS NASCIMENTO JUNIOR",
                           "JOSE CARLOS DE OLIVEIRA SANTOS FILHO",
                           "MARIA APARECIDA DOS SANTOS FERREIRA",
                           "ANTONIO MARCOS PEREIRA DA CONCEICAO",
                           "LUIZ HENRIQUE CAVALCANTI DE ALBUQUERQUE",
                           "PAULO ROBERTO GONCALVES MOREIRA",
                           "RAIMUNDO NONATO BARBOSA DE SOUZA",
                           "SEBASTIAO FERNANDES DE CARVALHO",
                           "VALDIR APARECIDO RODRIGUES LIMA",
                           "WAGNER LUIS TEIXEIRA DOS REIS",
                           "EDSON JOSE MARTINS DE ARAUJO",
                           "GILBERTO ALVES DA COSTA NETO"};
    for (const int quantos : {14, 6}) {
        SCOPED_TRACE(quantos);
        // ANA PAULA RODRIGUES DA SILVA and CAIO (sums) or DORA (counts) are two of them
        exec("DELETE FROM TBL_SERVICO WHERE CODIGO >= 100");
        for (int i = 0; i < quantos - 2; ++i) {
            exec(QString("UPDATE OR INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, "
                         "TP_FUNCIONARIO, TIPOPESSOA) VALUES (%1, '%2', '%2', 3, 'S', 'F') MATCHING (CODIGO)")
                     .arg(640 + i)
                     .arg(nomes[i]));
            line(100 + i, 3, 61, "1000", "S", "2024-05-20");
            mecanico(100 + i, 640 + i, QString::number(900 + 850 * i).toLatin1().constData(), "10");
        }
        auto* f = janela();
        EXPECT_EQ(f->size(), QSize(1366, 700));
        datas(f, "10052024", "20052024");
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        for (QChartView* view : {f->GraficoSoma, f->GraficoQtd}) {
            SCOPED_TRACE(view->objectName().toStdString());
            f->PageControl1->setCurrentWidget(view);
            assenta();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QChart* chart = view->chart();
            auto* series = qobject_cast<QHorizontalStackedBarSeries*>(chart->series().first());
            ASSERT_NE(series, nullptr);
            ASSERT_EQ(series->count(), quantos);
            const QRectF area = chart->plotArea();
            const QRectF grafico = chart->sceneBoundingRect();
            EXPECT_GE(area.height(), grafico.height() * 0.4) << "the plot keeps most of the chart";
            QStringList legendas;
            for (QBarSet* set : series->barSets())
                legendas << set->label();
            QList<QPair<QString, QRectF>> legenda, eixos;
            for (QGraphicsItem* item : view->scene()->items())
                if (auto* t = dynamic_cast<QGraphicsTextItem*>(item);
                    t && t->isVisible() && !t->toPlainText().trimmed().isEmpty())
                    (legendas.contains(t->toPlainText()) ? legenda : eixos)
                        << qMakePair(t->toPlainText(), t->sceneBoundingRect());
            EXPECT_EQ(legenda.size(), quantos);
            for (int i = 0; i < legenda.size(); ++i) {
                const QRectF r = legenda[i].second;
                EXPECT_TRUE(grafico.contains(r)) << legenda[i].first.toStdString();
                EXPECT_FALSE(r.intersects(area)) << legenda[i].first.toStdString();
                for (int j = i + 1; j < legenda.size(); ++j)
                    EXPECT_FALSE(r.intersects(legenda[j].second))
                        << legenda[i].first.toStdString() << " and " << legenda[j].first.toStdString();
                for (const auto& e : eixos)
                    EXPECT_FALSE(r.intersects(e.second))
                        << legenda[i].first.toStdString() << " and " << e.first.toStdString();
            }
            // each mark box against the bar of its row
            EXPECT_EQ(caixasApartadas(view), quantos);
            QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
            f->grab().save(VELK_BINARY_DIR "/test-artifacts/staff_grafico_produtividade_" +
                           QString::number(quantos) + "_" + view->objectName() + ".png");
        }
        delete f;
    }
}

TEST_F(CrGrProdFuncTest, SaveKeepsBothChartsAndACancelledPrintPrintsNothing) {
    auto* f = janela();
    datas(f, "10052024", "20052024");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    ChartChoosers choosers(dir.file("grafico.pdf"));
    choosers.saveAs = dir.file("produtividade");
    QTest::mouseClick(f->Btn_Salva, Qt::LeftButton);
    EXPECT_EQ(choosers.saveAsked, 1);
    QImage salvo(dir.file("produtividade.bmp"), "BMP");
    ASSERT_FALSE(salvo.isNull());
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    salvo.save(VELK_BINARY_DIR "/test-artifacts/staff_grafico_produtividade_salvo.png");
    const QImage alto = salvo.copy(0, 0, salvo.width(), salvo.height() / 2);
    const QImage baixo = salvo.copy(0, salvo.height() / 2, salvo.width(), salvo.height() / 2);
    EXPECT_FALSE(blank(alto));
    EXPECT_FALSE(blank(baixo));
    EXPECT_NE(alto, baixo) << "the sum chart above the count chart";

    choosers.acceptPrint = false;
    prompter.expect("Confirma a impressão do gráfico atual?", "Sim");
    QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
    EXPECT_EQ(choosers.printAsked, 1);
    EXPECT_FALSE(QFile::exists(dir.file("grafico.pdf"))) << "a cancelled print dialog prints nothing";
    prompter.expect("Confirma a impressão do gráfico atual?", "Não");
    QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
    EXPECT_EQ(choosers.printAsked, 1);
    choosers.acceptPrint = true;
    prompter.expect("Confirma a impressão do gráfico atual?", "Sim");
    QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
    EXPECT_EQ(pdfPageCount(dir.file("grafico.pdf")), 1);
    delete f;
}

// Every count of employees from 1 to 20, and 40, with real-length names and figures far apart (commissions up
// to 9.999.999,99), at the size the window
// opens with: both charts are drawn and settle (one more pass moves nothing); each name reads whole beside
// the axis wherever its row holds a line of the smallest type, and whole in its box otherwise; no name stands
// under the axis title; every box shown stands whole in the plot, clear of its bar and of the other boxes (up
// to 20, each bar has its box); the legend names every bar inside the chart.
TEST_F(CrGrProdFuncTest, EveryCountOfEmployeesFromOneToTwentyAndFortyReadsAtTheOpeningSize) {
    const char* const nomes[40] = {"MARIA APARECIDA DOS SANTOS FERREIRA",
                                   "FRANCISCO DE ASSIS NASCIMENTO JUNIOR",
                                   "JOSE CARLOS DE OLIVEIRA SANTOS FILHO",
                                   "ANTONIO MARCOS PEREIRA DA CONCEICAO",
                                   "LUIZ HENRIQUE CAVALCANTI DE ALBUQUERQUE",
                                   "PAULO ROBERTO GONCALVES MOREIRA",
                                   "RAIMUNDO NONATO BARBOSA DE SOUZA",
                                   "SEBASTIAO FERNANDES DE CARVALHO",
                                   "VALDIR APARECIDO RODRIGUES LIMA",
                                   "WAGNER LUIS TEIXEIRA DOS REIS",
                                   "EDSON JOSE MARTINS DE ARAUJO",
                                   "GILBERTO ALVES DA COSTA NETO",
                                   "CLAUDIO ROBERTO DE ALMEIDA PRADO",
                                   "JOAO BATISTA DO NASCIMENTO SOBRINHO",
                                   "MARCOS VINICIUS FERREIRA DA ROCHA",
                                   "ROBERTO CARLOS DE SOUZA MENDONCA",
                                   "ADEMIR JOSE RIBEIRO DOS SANTOS",
                                   "EVANDRO LUIS PACHECO DE MEDEIROS",
                                   "OSVALDO BENEDITO CORREIA LEITE",
                                   "ZE",
                                   "ANDERSON LUIZ DE MORAES BITTENCOURT",
                                   "BENEDITO APARECIDO DE CAMARGO",
                                   "CARLOS EDUARDO DOS SANTOS VIEIRA",
                                   "DIEGO HENRIQUE NOGUEIRA DE LIMA",
                                   "ELIAS FERREIRA DA SILVA NETO",
                                   "FABIO AUGUSTO RAMOS DE OLIVEIRA",
                                   "GERALDO MAGELA DE ASSIS PINTO",
                                   "HELIO JOSE CARDOSO DE MIRANDA",
                                   "IVAN RODRIGUES DE FREITAS JUNIOR",
                                   "JORGE LUIZ BARRETO DE MACEDO",
                                   "LEANDRO APARECIDO GOMES DA CRUZ",
                                   "MARCELO ANTONIO DIAS DE AZEVEDO",
                                   "NELSON ROBERTO QUEIROZ DE ANDRADE",
                                   "OTAVIO AUGUSTO MENDES FALCAO",
                                   "PEDRO HENRIQUE SIQUEIRA CAMPOS",
                                   "RENATO CESAR VASCONCELOS DE MELO",
                                   "SERGIO LUIS TAVARES DE CARVALHO",
                                   "THIAGO ALEXANDRE MONTEIRO REIS",
                                   "VANDERLEI JOSE BORGES DE ABREU",
                                   "WILSON ROBERTO DE PAULA ARRUDA"};
    // commissions from 0,05 to 9.999.999,99 and one to four lines each
    const char* const precos[40] = {
        "15",     "98765.43", "1234.5",  "7",        "45678.9",    "333.33",   "1",        "87654",
        "2500",   "12.34",    "65432.1", "5",        "777.77",     "23456.78", "9",        "4321",
        "55555",  "100",      "36.9",    "80808.08", "9999.99",    "0.75",     "31415.92", "8",
        "47000",  "123.45",   "2",       "76543.21", "600",        "19.9",     "54321",    "3",
        "888.88", "12345.67", "4",       "5000",     "9999999.99", "250",      "42.5",     "99999.99"};
    exec("UPDATE TBL_SERVICO SET CHMECANICO = NULL");
    QList<int> contagens(20);
    std::iota(contagens.begin(), contagens.end(), 1);
    contagens << 40;
    int feitos = 0;
    for (const int quantos : contagens) {
        SCOPED_TRACE(quantos);
        for (; feitos < quantos; ++feitos) {
            const int i = feitos;
            exec(
                QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TP_FUNCIONARIO, "
                        "TIPOPESSOA) VALUES (%1, '%2', '%2', 3, 'S', 'F')")
                    .arg(700 + i)
                    .arg(nomes[i]));
            for (int k = 0; k <= i % 4; ++k) {
                line(200 + 4 * i + k, 3, 61, "100", "S", "2024-05-20");
                mecanico(200 + 4 * i + k, 700 + i, precos[i], i % 2 ? "5" : "100");
            }
        }
        auto* f = janela();
        EXPECT_EQ(f->size(), QSize(1366, 700));
        int movimentos = 0;
        for (QChartView* view : {f->GraficoSoma, f->GraficoQtd})
            QObject::connect(view->chart(), &QChart::plotAreaChanged, f, [&movimentos] { ++movimentos; });
        datas(f, "10052024", "20052024");
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        for (QChartView* view : {f->GraficoSoma, f->GraficoQtd}) {
            SCOPED_TRACE(view->objectName().toStdString());
            f->PageControl1->setCurrentWidget(view);
            assenta();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            movimentos = 0;
            assenta();
            EXPECT_EQ(movimentos, 0) << "the plot keeps moving";
            QChart* chart = view->chart();
            auto* series = qobject_cast<QHorizontalStackedBarSeries*>(chart->series().first());
            ASSERT_NE(series, nullptr);
            ASSERT_EQ(series->count(), quantos);
            auto* nomesEixo = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Vertical).value(0));
            ASSERT_NE(nomesEixo, nullptr);
            const QRectF area = chart->plotArea();
            const QRectF grafico = chart->sceneBoundingRect();
            const qreal linha = area.height() / quantos;
            QRectF titulo;
            QList<QPair<QString, QRectF>> aEsquerda;
            QStringList legendas;
            for (QBarSet* set : series->barSets())
                legendas << set->label();
            QList<QRectF> legenda;
            for (QGraphicsItem* item : view->scene()->items()) {
                auto* t = dynamic_cast<QGraphicsTextItem*>(item);
                if (!t || !t->isVisible() || t->defaultTextColor().alpha() == 0 ||
                    t->toPlainText().trimmed().isEmpty())
                    continue;
                const QRectF r = t->sceneBoundingRect();
                if (t->toPlainText() == "Funcionários")
                    titulo = r;
                else if (legendas.contains(t->toPlainText()))
                    legenda << r;
                else if (r.right() <= area.left() + 1 && r.center().y() > area.top() &&
                         r.center().y() < area.bottom())
                    aEsquerda << qMakePair(t->toPlainText(), r);
            }
            ASSERT_FALSE(titulo.isEmpty());
            EXPECT_TRUE(grafico.contains(titulo));
            // the names beside the axis: none under its title, each whole on a row that holds a line
            QFont menor = nomesEixo->labelsFont();
            menor.setPointSizeF(7);
            const bool cabe = linha >= QFontMetricsF(menor).height() + 1;
            const QList<QGraphicsSimpleTextItem*> marcas = marcasDasBarras(view);
            for (const auto& [texto, r] : aEsquerda) {
                // the text item's box is wider than its glyphs by a margin each side
                EXPECT_GE(r.left() + 3, titulo.right()) << texto.toStdString() << " under the axis title";
                EXPECT_TRUE(grafico.contains(r)) << texto.toStdString();
            }
            for (int k = 0; k < quantos; ++k) {
                const QString nome = nomesEixo->categories().value(k);
                SCOPED_TRACE(nome.toStdString());
                const qreal y = chart->mapToPosition(QPointF(0, k), series).y();
                int inteiros = 0;
                for (const auto& [texto, r] : aEsquerda)
                    if (texto == nome && qAbs(r.center().y() - y) < linha / 2) ++inteiros;
                if (cabe) EXPECT_EQ(inteiros, 1) << "not whole beside the axis, rows of " << linha << " px";
                if (inteiros == 0) {
                    int nasCaixas = 0;
                    for (QGraphicsSimpleTextItem* m : marcas)
                        if (m->text().section(' ', 0, -2) == nome) ++nasCaixas;
                    EXPECT_EQ(nasCaixas, 1) << "read nowhere whole";
                }
            }
            EXPECT_TRUE(window_fit::fitsScreen(f)) << f->width() << "x" << f->height();
            // no text cut short, out of the chart or over another (the title among them)
            const QStringList faults = chartTextFaults(view);
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
            // the boxes: whole in the plot, clear of their bars and of one another; rows thinner than a box
            // leave out the smaller values' boxes
            const int caixas = caixasApartadas(view);
            if (quantos <= 20)
                EXPECT_EQ(caixas, quantos);
            else
                EXPECT_GT(caixas, 0);
            // the legend: every bar named once, inside the chart and off the plot
            EXPECT_EQ(legenda.size(), quantos);
            for (const QRectF& r : legenda) {
                EXPECT_TRUE(grafico.contains(r));
                EXPECT_FALSE(r.intersects(area));
            }
            QDir().mkpath(VELK_BINARY_DIR "/test-artifacts/produtividade");
            f->grab().save(QString(VELK_BINARY_DIR "/test-artifacts/produtividade/%1_%2.png")
                               .arg(quantos, 2, 10, QChar('0'))
                               .arg(view->objectName()));
        }
        delete f;
    }
}
