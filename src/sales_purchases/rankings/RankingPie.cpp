/*
 * Draws a pie into an image through a graphics scene that lives only for the call. The positive
 * values go into a series, the shares it computes become the slice labels, and the scene is then
 * painted at the requested size.
 */
#include "RankingPie.h"

#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>

#include <algorithm>

QImage rankingPie(const QString& title, std::vector<std::pair<QString, double>> slices, const QSize& size) {
    // The sort is stable, so rows with equal values keep the order they came in.
    std::stable_sort(slices.begin(), slices.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QGraphicsScene scene;
    auto* chart = new QChart;
    // The scene owns the chart from here and the chart owns its series once added, so both go with
    // the local scene.
    scene.addItem(chart);
    chart->setTitle(title);
    QFont fonte("Arial");
    fonte.setPointSizeF(13);
    fonte.setBold(true);
    chart->setTitleFont(fonte);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    QFont legenda("Arial");
    legenda.setPointSizeF(9);
    chart->legend()->setFont(legenda);
    auto* series = new QPieSeries;
    QStringList nomes;
    // Zero values are dropped too, and shares count only what is kept: 30, 10 and -5 give 75,00 %
    // and 25,00 %.
    for (const auto& [nome, valor] : slices)
        if (valor > 0) {
            series->append(nome, valor);
            nomes << nome;
        }
    chart->addSeries(series);
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    const QList<QLegendMarker*> marcas = chart->legend()->markers(series);
    const QList<QPieSlice*> fatias = series->slices();
    for (int i = 0; i < fatias.size(); ++i) {
        QPieSlice* fatia = fatias.at(i);
        fatia->setLabel(pt.toString(fatia->percentage() * 100, 'f', 2) + " %");
        fatia->setLabelVisible(true);
        // Without its own text the marker would repeat the slice's percentage.
        if (i < marcas.size()) marcas.at(i)->setLabel(nomes.at(i));
    }
    chart->resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    return image;
}
