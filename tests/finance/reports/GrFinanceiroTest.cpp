#include "BottomStrip.h"
#include "ChartChoosers.h"
#include "ChartTexts.h"
#include "GrFinanceiroU.h"
#include "MovimentosFixture.h"
#include "ReportPages.h"
#include "ScreenNumberLabel.h"
#include "TempDir.h"
#include "WindowFit.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHorizontalStackedBarSeries>
#include <QImageReader>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

using Valores = QMap<QString, QList<double>>;

// January 2024 on BANCO A - CONTA CORRENTE EMPRESA: a receivable of 100,00 settled on the 10th, a payable of
// 30,00 settled on the 15th, a receivable of 999,00 settled and deleted. On BANCO B: a receivable of 50,00 in
// custody since the 20th (due the 20th, not settled) and an investment of 20,00 settled on 5 February. A
// payable of 40,00 open, due on 25 January.
class GrFinanceiroTest : public MovimentosTest {
protected:
    void SetUp() override {
        MovimentosTest::SetUp();
        parcela({.cod = 1, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-01-10"}, 41, "100,00");
        parcela({.cod = 2, .tipo = "D", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-01-15"}, 43, "30,00");
        parcela(
            {.cod = 3, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-01-12", .exclusao = "S"},
            41, "999,00");
        parcela({.cod = 4,
                 .tipo = "C",
                 .contaFin = 3,
                 .vencimento = "2024-01-20",
                 .custodia = "S",
                 .dtCustodia = "2024-01-20"},
                42, "50,00");
        parcela({.cod = 5,
                 .tipo = "I",
                 .baixa = "S",
                 .contaFin = 3,
                 .vencimento = "2024-02-05",
                 .dtBaixa = "2024-02-05"},
                45, "20,00");
        parcela({.cod = 6, .tipo = "D", .vencimento = "2024-01-25"}, 44, "40,00");
    }
    template <class T> T* chart() {
        T* f = open<T>();
        f->resize(1000, 700);
        return f;
    }
    static void period(TFGraficoBase* f, const QString& inicio, const QString& fim) {
        type(f->edDataInicial, inicio);
        type(f->edDataFinal, fim);
        QTest::mouseClick(f->spOk, Qt::LeftButton);
    }
    // Each bar set by name with its values (bars and horizontal bars alike).
    static Valores bars(QChart* chart) {
        Valores out;
        for (QAbstractSeries* s : chart->series())
            if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
                // A stacked series of one bar per row: each set counts on its own row only.
                const bool porLinha =
                    qobject_cast<QHorizontalStackedBarSeries*>(s) || qobject_cast<QStackedBarSeries*>(s);
                for (int k = 0; k < b->count(); ++k)
                    for (int i = 0; i < b->barSets()[k]->count(); ++i)
                        if (!porLinha || i == k) out[b->barSets()[k]->label()] << b->barSets()[k]->at(i);
            }
        return out;
    }
    static QStringList rowNames(QChart* chart) {
        for (QAbstractAxis* a : chart->axes(Qt::Vertical))
            if (auto* c = qobject_cast<QBarCategoryAxis*>(a)) return c->categories();
        return {};
    }
    static Valores lines(QChart* chart) {
        Valores out;
        for (QAbstractSeries* s : chart->series())
            if (auto* l = qobject_cast<QLineSeries*>(s))
                for (const QPointF& p : l->points())
                    out[l->name()] << p.y();
        return out;
    }
    static QStringList labels(QChart* chart) {
        for (QAbstractAxis* a : chart->axes(Qt::Horizontal))
            if (auto* c = qobject_cast<QBarCategoryAxis*>(a)) return c->categories();
        return {};
    }
    // The pie's slices as "label|value".
    static QStringList slices(QChart* chart) {
        QStringList out;
        for (QAbstractSeries* s : chart->series())
            if (auto* p = qobject_cast<QPieSeries*>(s))
                for (QPieSlice* slice : p->slices())
                    out << slice->label() + "|" + QString::number(slice->value());
        return out;
    }

    // The names the legend draws out of the given ones, left to right as shown: the legend lies below the
    // plot and its axis, so of a name drawn twice (under its bar and in the legend) the lower one.
    static QStringList leftToRight(QChartView* view, const QStringList& names) {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QMap<QString, QRectF> lowest;
        for (QGraphicsItem* item : view->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(item);
                t && t->isVisible() && names.contains(t->toPlainText()) &&
                t->sceneBoundingRect().top() > view->chart()->plotArea().bottom() &&
                t->sceneBoundingRect().top() > lowest.value(t->toPlainText()).top())
                lowest[t->toPlainText()] = t->sceneBoundingRect();
        QList<std::tuple<qreal, qreal, QString>> shown;
        for (auto it = lowest.cbegin(); it != lowest.cend(); ++it)
            shown << std::make_tuple(std::round(it.value().top()), it.value().left(), it.key());
        std::sort(shown.begin(), shown.end());
        QStringList out;
        for (const auto& s : shown)
            out << std::get<2>(s);
        return out;
    }

    // Every text drawn on the chart: its own labels and the marks put on it.
    static QList<QPair<QString, QRectF>> texts(QChartView* view) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QPair<QString, QRectF>> out;
        for (QGraphicsItem* item : view->scene()->items()) {
            if (!item->isVisible()) continue;
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(item))
                out << qMakePair(t->toPlainText(), item->sceneBoundingRect());
            else if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                out << qMakePair(t->text(), item->sceneBoundingRect());
        }
        return out;
    }
    static QStringList textsOf(QChartView* view) {
        QStringList out;
        for (const auto& t : texts(view))
            out << t.first;
        return out;
    }

    TempDir dir;
    ChartChoosers charts{dir.file("grafico.pdf")};
};

} // namespace

TEST_F(GrFinanceiroTest, AccountsCountCustodyByItsDateAndNeverTheDeleted) {
    auto* f = chart<TFGrContasFin>();
    EXPECT_EQ(f->windowTitle(), "Gráfico Comparativo entre Contas Financeiras");
    EXPECT_EQ(f->lbObs->text(), "Obs.: Seleção a \npartir das datas \nde baixa.");
    EXPECT_TRUE(f->Grafico->chart()->series().isEmpty()) << "nothing before OK";

    // Without dates, or with an impossible one, nothing is drawn.
    type(f->edDataInicial, "01012024");
    for (const QString& fim : {QString(), QString("31022024")}) {
        type(f->edDataFinal, fim);
        prompter.expect("É Necessário selecionar Data Inicial e Data Final ");
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_TRUE(f->Grafico->chart()->series().isEmpty());
    }

    period(f, "01012024", "31012024");
    EXPECT_EQ(bars(f->Grafico->chart()),
              (Valores{{"BANCO A - CONTA CORRENTE EMPRESA", {70}}, {"BANCO B", {50}}}));
    // Each account named under its own bar.
    {
        QChart* c = f->Grafico->chart();
        auto* s = qobject_cast<QAbstractBarSeries*>(c->series().first());
        EXPECT_EQ(labels(c), (QStringList{"BANCO A - CONTA CORRENTE EMPRESA", "BANCO B"}));
        QTest::qWait(50); // the chart lays out its axes
        const auto escritos = texts(f->Grafico);
        for (int i = 0; i < 2; ++i) {
            const QString nome = s->barSets()[i]->label();
            const QPointF base = c->mapToPosition(QPointF(i, 0), s);
            QStringList vistos;
            int sob = 0;
            for (const auto& t : escritos)
                if (t.first == nome) {
                    vistos << QString("%1,%2").arg(t.second.center().x()).arg(t.second.top());
                    if (t.second.center().y() > c->plotArea().bottom() &&
                        qAbs(t.second.center().x() - base.x()) < 5)
                        ++sob;
                }
            EXPECT_EQ(sob, 1) << nome.toStdString() << " under " << base.x() << " below "
                              << c->plotArea().bottom() << ": " << vistos.join(' ').toStdString();
        }
    }
    EXPECT_EQ(f->Grafico->chart()->title(),
              "Comparativo entre Contas Financeiras<br>de 01/01/2024 até 31/01/2024");
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    QTest::qWait(50);
    EXPECT_TRUE(f->grab().save(VELK_BINARY_DIR "/test-artifacts/finance_grafico_contas.png"));

    // February: the investment goes down; a period without movements draws nothing.
    period(f, "01022024", "29022024");
    EXPECT_EQ(bars(f->Grafico->chart()), (Valores{{"BANCO B", {-20}}}));
    period(f, "01012023", "31122023");
    EXPECT_TRUE(bars(f->Grafico->chart()).isEmpty());
    delete f;
}

TEST_F(GrFinanceiroTest, ValueAxesAndMarksReadTheBrazilianWay) {
    // BANCO A - CONTA CORRENTE EMPRESA: 100,00 - 30,00 + 1.430,50 in January.
    parcela({.cod = 7, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-01-11"}, 41, "1430,50");
    static const QRegularExpression numero("^-?[0-9][0-9.,]*$");
    static const QRegularExpression dinheiro("^-?[0-9]{1,3}(\\.[0-9]{3})*,[0-9]{2}$");
    auto* f = chart<TFGrContasFin>();
    period(f, "01012024", "31012024");
    const QStringList numeros = textsOf(f->Grafico).filter(numero);
    // The value axis in cents with a decimal comma; no point before cents anywhere.
    EXPECT_TRUE(numeros.contains("0,00")) << numeros.join('|').toStdString();
    EXPECT_TRUE(numeros.filter(QRegularExpression("\\.[0-9]{2}$")).isEmpty())
        << numeros.join('|').toStdString();
    // Each bar's mark in money.
    EXPECT_EQ(numeros.count("1.500,50"), 1) << numeros.join('|').toStdString();
    EXPECT_EQ(numeros.count("50,00"), 1) << numeros.join('|').toStdString();
    delete f;

    // The balances and the revenue bars alike: every number a mark shows is money.
    auto* saldos = chart<TFGrSaldoContasFin>();
    QStringList marcas = textsOf(saldos->Grafico).filter(numero);
    EXPECT_TRUE(marcas.contains("1.500,50")) << marcas.join('|').toStdString();
    EXPECT_TRUE(marcas.contains("-20,00")) << marcas.join('|').toStdString();
    delete saldos;
    auto* rd = chart<TFGrRD>();
    period(rd, "01012024", "31012024");
    marcas.clear();
    for (const auto& t : texts(rd->GraficoBarra))
        if (t.first.contains(numero) && rd->GraficoBarra->chart()->plotArea().contains(t.second))
            marcas << t.first;
    // January's expenses and revenue; its investments are an empty bar, which carries no mark
    EXPECT_EQ(marcas, (QStringList{"1.530,50", "30,00"})) << marcas.join('|').toStdString();
    for (const QString& m : marcas)
        EXPECT_TRUE(m.contains(dinheiro)) << m.toStdString();
    delete rd;
}

// Every money axis ticks a round step apart through zero, so a bar reads against zero: the accounts'
// sums, the balances (one of them below zero) and both revenue charts.
TEST_F(GrFinanceiroTest, MoneyAxesTickRoundStepsThroughZero) {
    parcela({.cod = 7, .tipo = "D", .baixa = "S", .contaFin = 3, .dtBaixa = "2024-01-11"}, 43, "248,60");
    auto* contas = chart<TFGrContasFin>();
    period(contas, "01012024", "31012024");
    auto* saldos = chart<TFGrSaldoContasFin>();
    auto* rd = chart<TFGrRD>();
    period(rd, "01012024", "31012024");
    const struct {
        const char* grafico;
        QChartView* view;
    } casos[] = {{"accounts", contas->Grafico},
                 {"balances", saldos->Grafico},
                 {"revenue bars", rd->GraficoBarra},
                 {"revenue lines", rd->Grafico}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.grafico);
        QValueAxis* eixo = nullptr;
        for (QAbstractAxis* a : c.view->chart()->axes())
            if (auto* v = qobject_cast<QValueAxis*>(a)) eixo = v;
        ASSERT_NE(eixo, nullptr);
        EXPECT_EQ(eixo->tickType(), QValueAxis::TicksDynamic);
        EXPECT_EQ(eixo->tickAnchor(), 0);
        const double passo = eixo->tickInterval();
        const double potencia = std::pow(10.0, std::floor(std::log10(passo) + 1e-9));
        const double fator = passo / potencia;
        EXPECT_TRUE(std::abs(fator - 1) < 1e-9 || std::abs(fator - 2) < 1e-9 || std::abs(fator - 5) < 1e-9)
            << passo;
        EXPECT_LE(eixo->min(), 0);
        EXPECT_GE(eixo->max(), 0);
        for (const double ponta : {eixo->min(), eixo->max()})
            EXPECT_NEAR(ponta / passo, std::round(ponta / passo), 1e-9) << ponta;
        EXPECT_TRUE(textsOf(c.view).contains("0,00")) << textsOf(c.view).join('|').toStdString();
    }
    delete contas;
    delete saldos;
    delete rd;
}

TEST_F(GrFinanceiroTest, SettledPieBySettlementDateOpenPieByDueDate) {
    auto* f = chart<TFGrRDPIZ>();
    EXPECT_EQ(f->windowTitle(), "Gráfico Comparativo entre Receitas, Despesas e Investimentos Baixados.");
    period(f, "01012024", "31012024");
    // The custody has no settlement date: it is left out; the smallest sum first.
    EXPECT_EQ(slices(f->Grafico->chart()), (QStringList{"Despesas 23%|30", "Crédito 77%|100"}));
    EXPECT_EQ(
        f->Grafico->chart()->title(),
        "Comparativo entre Receitas, Despesas e Investimentos Baixados<br>de 01/01/2024 até 31/01/2024");
    period(f, "01012023", "31122023");
    EXPECT_TRUE(slices(f->Grafico->chart()).isEmpty());
    delete f;

    auto* a = chart<TFGrRDPIZABERTO>();
    EXPECT_EQ(a->lbObs->text(), "Obs.: Seleção a \npartir das datas \nde vencimento.");
    period(a, "01012024", "31012024");
    EXPECT_EQ(slices(a->Grafico->chart()), (QStringList{"Despesas 44%|40", "Crédito 56%|50"}));
    EXPECT_EQ(
        a->Grafico->chart()->title(),
        "Comparativo entre Receitas, Despesas e Investimentos em Aberto<br>de 01/01/2024 até 31/01/2024");
    delete a;
}

// A transfer between accounts moves money, it is neither revenue nor expense: both pies leave its halves
// out, settled or (reopened) open.
TEST_F(GrFinanceiroTest, ThePiesLeaveTransfersOut) {
    parcela({.cod = 7, .tipo = "D", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-01-18"}, 15, "500,00");
    parcela({.cod = 8, .tipo = "C", .baixa = "S", .contaFin = 3, .dtBaixa = "2024-01-18"}, 16, "500,00");
    parcela({.cod = 9, .tipo = "C", .vencimento = "2024-01-22"}, 16, "70,00");
    exec("UPDATE TBL_MOVIMENTO SET TRANSFERENCIA = 'S' WHERE COD_MOVIMENTO IN (7, 8, 9)");
    auto* f = chart<TFGrRDPIZ>();
    period(f, "01012024", "31012024");
    EXPECT_EQ(slices(f->Grafico->chart()), (QStringList{"Despesas 23%|30", "Crédito 77%|100"}));
    delete f;
    auto* a = chart<TFGrRDPIZABERTO>();
    period(a, "01012024", "31012024");
    EXPECT_EQ(slices(a->Grafico->chart()), (QStringList{"Despesas 44%|40", "Crédito 56%|50"}));
    delete a;
}

TEST_F(GrFinanceiroTest, BalancesDrawnOnShowAndAgainOnOk) {
    auto* f = chart<TFGrSaldoContasFin>();
    EXPECT_EQ(f->windowTitle(), "Gráfico Comparativo dos Saldos da Conta Financeira");
    EXPECT_EQ(f->edDataInicial, nullptr);
    EXPECT_EQ(f->Grafico->chart()->title(), "Informativo dos Saldos Bancários");
    // The balances as the database keeps them: settled movements only.
    Valores saldos = bars(f->Grafico->chart());
    EXPECT_EQ(saldos.value("BANCO A - CONTA CORRENTE EMPRESA"), QList<double>{70});
    EXPECT_EQ(saldos.value("BANCO B"), QList<double>{-20});
    // A settlement committed elsewhere shows after "OK".
    parcela({.cod = 7, .tipo = "C", .baixa = "S", .contaFin = 3, .dtBaixa = "2024-03-01"}, 41, "1234,50");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    saldos = bars(f->Grafico->chart());
    EXPECT_EQ(saldos.value("BANCO A - CONTA CORRENTE EMPRESA"), QList<double>{70});
    EXPECT_EQ(saldos.value("BANCO B"), QList<double>{1214.5});
    delete f;
}

TEST_F(GrFinanceiroTest, LegendsReadInTheOrderOfTheBars) {
    auto* contas = chart<TFGrContasFin>();
    period(contas, "01012024", "31012024");
    // The bars left to right in the order of their sets.
    QStringList sets;
    for (QBarSet* set :
         qobject_cast<QAbstractBarSeries*>(contas->Grafico->chart()->series().first())->barSets())
        sets << set->label();
    EXPECT_EQ(sets, (QStringList{"BANCO A - CONTA CORRENTE EMPRESA", "BANCO B"}));
    EXPECT_EQ(leftToRight(contas->Grafico, sets), sets);
    delete contas;

    auto* rd = chart<TFGrRD>();
    period(rd, "01012024", "31012024");
    const QStringList series{"Despesas", "Receitas", "Investimentos"};
    EXPECT_EQ(leftToRight(rd->GraficoBarra, series), series);
    EXPECT_EQ(leftToRight(rd->Grafico, series), series);
    delete rd;
}

TEST_F(GrFinanceiroTest, BalancesNameEachAccountBesideItsOwnBar) {
    // A second account named as the first (both without movements: balance zero).
    exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (4, 'CAIXA', 0)");
    auto* f = chart<TFGrSaldoContasFin>();
    QChart* c = f->Grafico->chart();
    const QStringList nomes = rowNames(c);
    QStringList lidos = nomes;
    lidos.replaceInStrings(QString(QChar(0x200B)), QString());
    lidos.sort();
    EXPECT_EQ(lidos, (QStringList{"BANCO A - CONTA CORRENTE EMPRESA", "BANCO B", "CAIXA", "CAIXA"}));
    ASSERT_EQ(c->series().size(), 1);
    auto* s = qobject_cast<QHorizontalStackedBarSeries*>(c->series().first());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->count(), nomes.size());
    QSet<QRgb> cores;
    for (int i = 0; i < s->count(); ++i) {
        QBarSet* set = s->barSets()[i];
        SCOPED_TRACE(set->label().toStdString());
        // Each account's bar on the row of its own name, nothing on the others.
        EXPECT_EQ(set->label(), nomes[i]);
        for (int k = 0; k < set->count(); ++k)
            if (k != i) EXPECT_EQ(set->at(k), 0);
        cores << set->color().rgb();
        // Outlined.
        EXPECT_NE(set->pen().style(), Qt::NoPen);
        EXPECT_EQ(set->borderColor(), QColor(Qt::black));
    }
    EXPECT_EQ(cores.size(), s->count()) << "a colour of its own per bar";
    EXPECT_EQ(bars(c).value("CAIXA"), QList<double>{0});
    EXPECT_EQ(bars(c).value(QString("CAIXA") + QChar(0x200B)), QList<double>{0});
    // Each balance's mark in money, past its bar's end on its own row, dark on the white plot; none on
    // the rows of the other accounts.
    const qreal altura =
        qAbs(c->mapToPosition(QPointF(0, 1), s).y() - c->mapToPosition(QPointF(0, 0), s).y());
    for (const auto& [conta, marca] :
         {std::pair<QString, QString>{"BANCO A - CONTA CORRENTE EMPRESA", "70,00"}, {"BANCO B", "-20,00"}}) {
        SCOPED_TRACE(marca.toStdString());
        const int i = int(nomes.indexOf(conta));
        // the chart laid out first (texts() lets it), then where the bar ends
        const auto escritos = texts(f->Grafico);
        const QPointF fim = c->mapToPosition(QPointF(bars(c).value(conta).value(0), i), s);
        const QPointF zero = c->mapToPosition(QPointF(0, i), s);
        // on the plot: the value axis below it may tick at the same amount
        QList<QRectF> onde;
        for (const auto& t : escritos)
            if (t.first == marca && c->plotArea().contains(t.second.center())) onde << t.second;
        ASSERT_EQ(onde.size(), 1);
        EXPECT_NEAR(onde[0].center().y(), fim.y(), altura / 2);
        EXPECT_TRUE(fim.x() > zero.x() ? onde[0].left() >= fim.x() : onde[0].right() <= fim.x());
        EXPECT_TRUE(c->plotArea().contains(onde[0]));
    }
    QTest::qWait(50);
    // A zero balance still has its bar: a sliver at zero in its own colour, outlined, and its mark "0"
    // beside it on its own row, inside the plot.
    const auto zerados = [&] {
        const QImage tela = f->Grafico->grab().toImage();
        int zeros = 0;
        for (int i = 0; i < s->count(); ++i) {
            QBarSet* set = s->barSets()[i];
            if (set->at(i) != 0) continue;
            ++zeros;
            SCOPED_TRACE(set->label().toStdString());
            const QPointF zero = c->mapToPosition(QPointF(0, i), s);
            const QPoint ponto = f->Grafico->mapFromScene(zero);
            int daCor = 0, pretos = 0;
            for (int dx = -8; dx <= 8; ++dx) {
                const QColor px = tela.pixelColor(ponto + QPoint(dx, 0));
                if (qAbs(px.red() - set->color().red()) + qAbs(px.green() - set->color().green()) +
                        qAbs(px.blue() - set->color().blue()) <
                    40)
                    ++daCor;
                if (qGray(px.rgb()) < 60) ++pretos;
            }
            EXPECT_GE(daCor, 1) << "no bar of its colour at zero";
            EXPECT_GE(pretos, 2) << "no outline";
            const qreal linha =
                qAbs(c->mapToPosition(QPointF(0, 1), s).y() - c->mapToPosition(QPointF(0, 0), s).y());
            QStringList naLinha;
            for (QGraphicsItem* item : f->Grafico->scene()->items()) {
                QString texto;
                if (auto* t = dynamic_cast<QGraphicsTextItem*>(item))
                    texto = t->toPlainText();
                else if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item))
                    texto = t->text();
                const QRectF r = item->sceneBoundingRect();
                if (!texto.isEmpty() && item->isVisible() && qAbs(r.center().y() - zero.y()) < linha / 2 &&
                    c->plotArea().contains(r))
                    naLinha << texto;
            }
            EXPECT_EQ(naLinha, QStringList{"0,00"});
        }
        return zeros;
    };
    EXPECT_EQ(zerados(), 2);
    // No balance above zero: zero is the plot's right edge.
    parcela({.cod = 7, .tipo = "D", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-03-01"}, 41, "70,00");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    s = qobject_cast<QHorizontalStackedBarSeries*>(c->series().first());
    QTest::qWait(50);
    EXPECT_EQ(zerados(), 3);
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(f->grab().save(VELK_BINARY_DIR "/test-artifacts/finance_grafico_saldos.png"));
    delete f;
}

TEST_F(GrFinanceiroTest, RevenueAndExpenseRunTheProcedureOfEachChoice) {
    auto* f = chart<TFGrRD>();
    EXPECT_EQ(f->rgTipo->index(), 1);
    EXPECT_EQ(f->rgRD->index(), 0);
    EXPECT_EQ(f->lbObs->text(), "Obs.: Seleção a partir\ndos Movimentos\nBaixados,\n(Data de Baixa).");
    prompter.expect("É Necessário selecionar Data Inicial e Data Final ");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_FALSE(f->qryGrafico.Active());

    struct Caso {
        int rd, tipo;
        const char* procedimento;
        const char* titulo;
    };
    const Caso casos[] = {
        {0, 0, "RECEITA_DESPESA_DIA", "Comparativo diário entre Receitas, Despesas e Investimentos Baixados"},
        {0, 1, "RECEITA_DESPESA", "Comparativo mensal entre Receitas, Despesas e Investimentos Baixados"},
        {0, 2, "RECEITA_DESPESA_ANO", "Comparativo anual entre Receitas, Despesas e Investimentos Baixados"},
        {1, 0, "RECEITA_DESPESA_DIA_ABERTO",
         "Comparativo diário entre Receitas, Despesas e Investimentos em Aberto"},
        {1, 1, "RECEITA_DESPESA_MES_ABERTO",
         "Comparativo mensal entre Receitas, Despesas e Investimentos em Aberto"},
        {1, 2, "RECEITA_DESPESA_ANO_ABERTO",
         "Comparativo anual entre Receitas, Despesas e Investimentos em Aberto"},
        {2, 0, "RECEITA_DESPESA_PREV_DIA",
         "Comparativo diário entre Receitas, Despesas e Investimentos Baixados e em Aberto"},
        {2, 1, "RECEITA_DESPESA_PREV_MES",
         "Comparativo mensal entre Receitas, Despesas e Investimentos Baixados e em Aberto"},
        {2, 2, "RECEITA_DESPESA_PREV_ANO",
         "Comparativo anual entre Receitas, Despesas e Investimentos Baixados e em Aberto"},
    };
    const QStringList notas = {
        "Obs.: Seleção a partir\ndos Movimentos\nBaixados,\n(Data de Baixa).",
        "Obs.: Seleção a partir\ndos Movimentos\nem aberto,\n(Data de Vencimento).",
        "Obs.: Seleção a partir\ndos Movimentos\nBaixados e em Aberto,\n(Data de Vencimento)."};
    type(f->edDataInicial, "01012024");
    type(f->edDataFinal, "29022024");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.procedimento);
        choose(f->rgRD, c.rd);
        choose(f->rgTipo, c.tipo);
        EXPECT_EQ(f->lbObs->text(), notas[c.rd]);
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_TRUE(
            f->qryGrafico.SQL().contains(QString("FROM %1('01/01/2024','02/29/2024')").arg(c.procedimento)))
            << f->qryGrafico.SQL().toStdString();
        const QString titulo = QString(c.titulo) + "<br>de 01/01/2024 até 29/02/2024";
        EXPECT_EQ(f->GraficoBarra->chart()->title(), titulo);
        EXPECT_EQ(f->Grafico->chart()->title(), titulo);
    }

    // Settled, monthly: January and February in date order, on both charts.
    choose(f->rgRD, 0);
    choose(f->rgTipo, 1);
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(labels(f->GraficoBarra->chart()), (QStringList{"01/2024", "02/2024"}));
    const Valores esperado = {{"Despesas", {30, 0}}, {"Receitas", {100, 0}}, {"Investimentos", {0, 20}}};
    EXPECT_EQ(bars(f->GraficoBarra->chart()), esperado);
    EXPECT_EQ(lines(f->Grafico->chart()), esperado);
    // Open, monthly: the custody is settled nowhere yet, so it is open in January with the payable.
    choose(f->rgRD, 1);
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(bars(f->GraficoBarra->chart()),
              (Valores{{"Despesas", {40}}, {"Receitas", {50}}, {"Investimentos", {0}}}));
    delete f;
}

TEST_F(GrFinanceiroTest, SavesTheUpperChartOnWhiteAndPrintsOnlyWhenConfirmed) {
    auto* f = chart<TFGrRD>();
    period(f, "01012024", "29022024");
    QTest::mouseClick(f->Btn_Salva, Qt::LeftButton);
    EXPECT_EQ(charts.saveAsked, 1);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "given up: nothing written";

    charts.saveAs = dir.file("grafico");
    QTest::mouseClick(f->Btn_Salva, Qt::LeftButton);
    QImageReader bmp(dir.file("grafico.bmp"));
    EXPECT_EQ(bmp.format(), "bmp");
    const QImage imagem = bmp.read();
    EXPECT_EQ(imagem.size(), f->GraficoBarra->size()) << "the bars, not the lines";
    EXPECT_EQ(imagem.pixelColor(imagem.width() / 2, imagem.height() - 2), QColor(Qt::white));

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
    EXPECT_EQ(pdfPageCount(dir.file("grafico.pdf")), 1);
    delete f;
}

TEST_F(GrFinanceiroTest, ScreenNumberAndNoWindowWithoutTheViewRight) {
    auto* f = chart<TFGrRDPIZABERTO>();
    EXPECT_EQ(f->Tag, 67);
    EXPECT_EQ(f->panel_tag_fundo->screenNumberLabel()->text(), " N. TELA: 67");
    delete f;

    setRights(65, "", "X", "X", "X");
    prompter.expect("Usuário sem acesso de \"Visualização\" desta tela, para gerar a permissão é necessário "
                    "logar no sistema como administrador e acessar o menu \"Sistema - Permissões Grupo de "
                    "Usuários\" selecione o grupo de usuário desejado e libere o acesso a esta tela!");
    auto* g = createForm<TFGrRD>(nullptr);
    EXPECT_TRUE(g->Refused());
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(Abre_Form(g, 2), nullptr);
}

// At the sizes the windows open at, every amount along a value axis is drawn whole ("…" nowhere) and apart
// from its neighbours: the step is chosen for the room the axis has.
TEST_F(GrFinanceiroTest, AxisLabelsWholeAndApartAtTheOpeningSize) {
    parcela({.cod = 7, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = "2024-01-11"}, 41, "15239557,06");
    static const QRegularExpression numero("^-?[0-9][0-9.,]*$");
    auto* contas = open<TFGrContasFin>();
    period(contas, "01012024", "31012024");
    auto* saldos = open<TFGrSaldoContasFin>();
    const struct {
        const char* grafico;
        QChartView* view;
    } casos[] = {{"accounts", contas->Grafico}, {"balances", saldos->Grafico}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.grafico);
        QList<QPair<QString, QRectF>> rotulos;
        for (const auto& t : texts(c.view)) {
            EXPECT_FALSE(t.first.contains(QChar(0x2026))) << t.first.toStdString();
            if (t.first.contains(numero) && !c.view->chart()->plotArea().contains(t.second)) rotulos << t;
        }
        EXPECT_GE(rotulos.size(), 2);
        for (int i = 0; i < rotulos.size(); ++i)
            for (int j = i + 1; j < rotulos.size(); ++j)
                EXPECT_FALSE(rotulos[i].second.intersects(rotulos[j].second))
                    << rotulos[i].first.toStdString() << " and " << rotulos[j].first.toStdString();
    }
    delete contas;
    delete saldos;
}

// Each chart as its window opens, never resized: every text it draws (titles, axis labels, value marks,
// legend) whole, inside the chart and apart from the others. A month of a dozen days with money, among them
// an expense of 88,55 on a day without revenue; a year whose months hold 1.200,00 of revenue against 960,00
// of expenses; a balance in the millions.
TEST_F(GrFinanceiroTest, EveryChartReadsApartAtItsOpeningSize) {
    const char* const receitas[] = {"1500", "320.40", "0",     "12890.15", "75", "4300",
                                    "0",    "999.99", "18000", "250",      "0",  "6125.5"};
    int cod = 10;
    for (int dia = 0; dia < 12; ++dia) {
        const QString data = QString("2024-03-%1").arg(2 + 2 * dia, 2, 10, QChar('0'));
        if (QByteArray(receitas[dia]) != "0")
            parcela({.cod = cod++, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = data}, 41,
                    receitas[dia]);
        parcela({.cod = cod++, .tipo = "D", .baixa = "S", .contaFin = 2, .dtBaixa = data}, 43,
                dia % 3 ? "88.55" : "1210.3");
    }
    for (int mes = 4; mes <= 12; ++mes) {
        const QString data = QString("2024-%1-15").arg(mes, 2, 10, QChar('0'));
        parcela({.cod = cod++, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = data}, 41, "1200");
        parcela({.cod = cod++, .tipo = "D", .baixa = "S", .contaFin = 3, .dtBaixa = data}, 43, "960");
    }
    parcela({.cod = cod++, .tipo = "C", .baixa = "S", .contaFin = 2, .dtBaixa = "2023-06-01"}, 41,
            "15239557.06");

    auto* contas = open<TFGrContasFin>();
    period(contas, "01012024", "31122024");
    auto* saldos = open<TFGrSaldoContasFin>();
    auto* pizza = open<TFGrRDPIZ>();
    period(pizza, "01012024", "31122024");
    auto* rd = open<TFGrRD>();
    struct Caso {
        const char* nome;
        TFGraficoBase* janela;
        QList<QChartView*> graficos;
        std::function<void()> prepara;
    };
    const Caso casos[] = {
        {"contas", contas, {contas->Grafico}, [] {}},
        {"saldos", saldos, {saldos->Grafico}, [] {}},
        {"pizza", pizza, {pizza->Grafico}, [] {}},
        {"diario",
         rd,
         {rd->GraficoBarra, rd->Grafico},
         [&] {
             choose(rd->rgTipo, 0);
             period(rd, "01032024", "31032024");
         }},
        {"mensal",
         rd,
         {rd->GraficoBarra, rd->Grafico},
         [&] {
             choose(rd->rgTipo, 1);
             period(rd, "01012024", "31122024");
         }},
        {"anual",
         rd,
         {rd->GraficoBarra, rd->Grafico},
         [&] {
             choose(rd->rgTipo, 2);
             period(rd, "01012023", "31122024");
         }},
    };
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts/graficos");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        for (QChartView* view : c.graficos) {
            SCOPED_TRACE(view->objectName().toStdString());
            EXPECT_FALSE(view->chart()->series().isEmpty());
            const QStringList faults = chartTextFaults(view);
            EXPECT_TRUE(faults.isEmpty()) << c.nome << "/" << view->objectName().toStdString() << ":\n"
                                          << faults.join("\n").toStdString();
        }
        c.janela->grab().save(VELK_BINARY_DIR "/test-artifacts/graficos/" + QString(c.nome) + ".png");
    }
    // The daily chart marks each day's money and no empty bar.
    choose(rd->rgTipo, 0);
    period(rd, "01032024", "31032024");
    QStringList marcas;
    for (const ChartText& t : chartTexts(rd->GraficoBarra))
        if (rd->GraficoBarra->chart()->plotArea().contains(t.rect)) marcas << t.text;
    EXPECT_FALSE(marcas.contains("0,00")) << marcas.join('|').toStdString();
    EXPECT_TRUE(marcas.contains("18.000,00")) << marcas.join('|').toStdString();
    delete contas;
    delete saldos;
    delete pizza;
    delete rd;
}

// Every chart as its window opens, never resized, with 1, 2, 5, 8, 20 and 40 accounts of real-length names
// and amounts up to 9.999.999,99 (some below zero), and the revenue chart over as many days: the window fits
// the smallest screen; no text is cut short, leaves the chart or meets another (the titles among them); each
// account's name reads whole beside its own bar, each day's under its own bars; no mark stands on a bar, and
// the largest amount keeps its mark. The pies with two slices of 0 %: every label whole and apart.
TEST_F(GrFinanceiroTest, EveryChartNamesWhatItDrawsWithUpToFortyRows) {
    exec("DELETE FROM TBL_ITENS_MOV");
    exec("DELETE FROM TBL_MOVIMENTO");
    exec("DELETE FROM TBL_CONTAS_FIN");
    const char* const bancos[] = {
        "BANCO DO BRASIL",  "CAIXA ECONOMICA FEDERAL", "ITAU UNIBANCO",    "BRADESCO", "SANTANDER",
        "SICOOB CREDIMOTA", "BANCO DO NORDESTE",       "SICREDI PIONEIRA", "BANRISUL", "BANCO INTER"};
    const char* const contas[] = {"CONTA CORRENTE EMPRESA", "POUPANCA RESERVA",
                                  "CONTA GARANTIDA CAPITAL GIRO", "APLICACAO CDB LIQUIDEZ DIARIA"};
    const char* const valores[] = {"9999999.99", "1250.5",   "48300.12", "0.75",    "845210", "3.9",  "7",
                                   "123456.78",  "77777.77", "5",        "2500000", "999.99", "64000"};
    QStringList nomes;
    QList<double> maiores; // each day's largest amount
    auto cria = [&](int k) {
        nomes << QString("%1 - %2").arg(bancos[k % 10], contas[k / 10]).left(50).trimmed();
        const QString saldo = QString(k % 4 == 1 ? "-" : "") + valores[(k * 3) % 13];
        exec(QString("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (%1, '%2', %3)")
                 .arg(100 + k)
                 .arg(nomes.last(), saldo));
        // a settled movement a day, on the account's own day of January and February, and every third day an
        // investment beside it
        const QString dia = QDate(2024, 1, 1).addDays(k).toString(Qt::ISODate);
        const QByteArray valor = valores[(k * 7) % 13];
        maiores << valor.toDouble();
        parcela(
            {.cod = 100 + k, .tipo = k % 3 ? "C" : "D", .baixa = "S", .contaFin = 100 + k, .dtBaixa = dia},
            41, valor.constData());
        if (k % 3 == 1) {
            const QByteArray investido = valores[(k * 5) % 13];
            maiores.last() = std::max(maiores.last(), investido.toDouble());
            parcela({.cod = 200 + k, .tipo = "I", .baixa = "S", .contaFin = 100 + k, .dtBaixa = dia}, 45,
                    investido.constData());
        }
    };
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts/graficos");
    auto* rd = open<TFGrRD>();
    choose(rd->rgTipo, 0);
    for (const int quantas : {1, 2, 5, 8, 20, 40}) {
        SCOPED_TRACE(quantas);
        while (nomes.size() < quantas)
            cria(int(nomes.size()));
        auto* contasJanela = open<TFGrContasFin>();
        period(contasJanela, "01012024", "29022024");
        auto* saldos = open<TFGrSaldoContasFin>();
        period(rd, "01012024", QDate(2024, 1, 1).addDays(quantas - 1).toString("ddMMyyyy"));
        const struct {
            const char* nome;
            TFGraficoBase* janela;
            QChartView* view;
        } casos[] = {{"contas", contasJanela, contasJanela->Grafico},
                     {"saldos", saldos, saldos->Grafico},
                     {"diario", rd, rd->GraficoBarra},
                     {"diario_linhas", rd, rd->Grafico}};
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            EXPECT_TRUE(window_fit::fitsScreen(c.janela)) << c.janela->width() << "x" << c.janela->height();
            const QStringList faults = chartTextFaults(c.view) + marksOverBars(c.view);
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
            const QList<ChartText> textos = chartTexts(c.view);
            QBarCategoryAxis* eixo = nullptr;
            for (QAbstractAxis* a : c.view->chart()->axes())
                if (auto* categorias = qobject_cast<QBarCategoryAxis*>(a)) eixo = categorias;
            ASSERT_NE(eixo, nullptr);
            // the names as the query gave them, in the axis's order
            QStringList rotulos = QString(c.nome).startsWith("diario")
                                      ? labels(c.view->chart())
                                      : rowNames(c.view->chart()) + labels(c.view->chart());
            QStringList esperados =
                QString(c.nome).startsWith("diario") ? QStringList() : nomes.mid(0, quantas);
            for (int i = 0; i < rotulos.size(); ++i)
                EXPECT_TRUE(
                    drawnBeside(c.view, textos, eixo->orientation(), i, int(rotulos.size()), rotulos[i]))
                    << "not whole beside its bar: " << oneLine(rotulos[i]).toStdString();
            for (const QString& nome : esperados)
                EXPECT_TRUE(std::any_of(rotulos.cbegin(), rotulos.cend(), [&nome](const QString& r) {
                    return oneLine(r) == nome;
                })) << nome.toStdString();
            c.janela->grab().save(QString(VELK_BINARY_DIR "/test-artifacts/graficos/%1_%2.png")
                                      .arg(c.nome)
                                      .arg(quantas, 2, 10, QChar('0')));
        }
        // the largest amount of the days keeps its mark
        QStringList marcas;
        for (const ChartText& t : chartTexts(rd->GraficoBarra))
            if (rd->GraficoBarra->chart()->plotArea().contains(t.rect)) marcas << t.text;
        const double maiorDoPeriodo = *std::max_element(maiores.cbegin(), maiores.cend());
        EXPECT_TRUE(
            marcas.contains(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(maiorDoPeriodo, 'f', 2)))
            << marcas.join('|').toStdString();
        delete contasJanela;
        delete saldos;
    }
    delete rd;

    // An expense and an investment of a few reais beside millions of revenue: two slices of 0 %.
    parcela({.cod = 300, .tipo = "C", .baixa = "S", .contaFin = 100, .dtBaixa = "2024-03-05"}, 41,
            "9999999.99");
    parcela({.cod = 301, .tipo = "D", .baixa = "S", .contaFin = 100, .dtBaixa = "2024-03-06"}, 43, "12.50");
    parcela({.cod = 302, .tipo = "I", .baixa = "S", .contaFin = 100, .dtBaixa = "2024-03-06"}, 45, "3.10");
    auto* pizza = open<TFGrRDPIZ>();
    period(pizza, "01032024", "31032024");
    EXPECT_TRUE(window_fit::fitsScreen(pizza));
    const QStringList faults = chartTextFaults(pizza->Grafico);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    QStringList escritos;
    for (const ChartText& t : chartTexts(pizza->Grafico))
        escritos << t.text;
    for (const QString& fatia : {"Despesas 0%", "Investimentos 0%", "Crédito 100%"})
        EXPECT_EQ(escritos.count(fatia), 2) << "beside its slice and in the legend: " << fatia.toStdString()
                                            << " in " << escritos.join('|').toStdString();
    pizza->grab().save(VELK_BINARY_DIR "/test-artifacts/graficos/pizza_fatias_pequenas.png");
    delete pizza;
}
