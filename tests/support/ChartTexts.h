#pragma once
// The texts a chart draws, as a reader sees them: whole, apart from one another and inside the chart.

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QList>
#include <QRectF>
#include <QStackedBarSeries>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>

// Whether `text` puts any ink on the page (not only blanks and zero-width spaces).
inline bool hasInk(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return !c.isSpace() && c != QChar(0x200B); });
}

struct ChartText {
    QString text;
    QRectF rect; // its lines in the scene, without the text box's margins
};

// Every text the chart of `view` shows now (titles, axis labels, legend, marks), after the chart has
// laid itself out; texts without ink (blank or transparent) are left out.
inline QList<ChartText> chartTexts(QChartView* view) {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<ChartText> out;
    for (QGraphicsItem* item : view->scene()->items()) {
        if (!item->isVisible()) continue;
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) {
            if (!hasInk(t->toPlainText()) || t->defaultTextColor().alpha() == 0) continue;
            const qreal m = t->document()->documentMargin();
            out << ChartText{t->toPlainText(),
                             t->sceneTransform().mapRect(t->boundingRect().adjusted(m, m, -m, -m))};
        } else if (auto* s = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
            if (!hasInk(s->text()) || s->brush().color().alpha() == 0) continue;
            out << ChartText{s->text(), s->sceneBoundingRect()};
        }
    }
    return out;
}

// What a reader of the chart finds wrong, one line each: a text cut short ("..."), one outside the chart,
// two texts that meet.
inline QStringList chartTextFaults(QChartView* view) {
    const QList<ChartText> texts = chartTexts(view);
    const QRectF chart = view->chart()->sceneBoundingRect().adjusted(-1, -1, 1, 1);
    QStringList faults;
    auto where = [](const ChartText& t) {
        return QStringLiteral("\"%1\" at %2,%3 %4x%5")
            .arg(QString(t.text).replace('\n', ' '))
            .arg(t.rect.left(), 0, 'f', 0)
            .arg(t.rect.top(), 0, 'f', 0)
            .arg(t.rect.width(), 0, 'f', 0)
            .arg(t.rect.height(), 0, 'f', 0);
    };
    for (int i = 0; i < texts.size(); ++i) {
        const ChartText& a = texts[i];
        if (a.text.contains(QStringLiteral("...")) || a.text.contains(QChar(0x2026)))
            faults << where(a) + " is cut short";
        if (!chart.contains(a.rect)) faults << where(a) + " runs out of the chart";
        // a line's box is taller than its letters: half a pixel of it may touch the next
        for (int j = i + 1; j < texts.size(); ++j)
            if (a.rect.adjusted(0.5, 0.5, -0.5, -0.5).intersects(texts[j].rect))
                faults << where(a) + " and " + where(texts[j]) + " meet";
    }
    return faults;
}

// A text's lines read as one (an axis's label as given, or as drawn): line breaks as blanks, zero-width
// spaces left out.
inline QString oneLine(QString text) {
    text.replace(QChar::LineSeparator, u' ').replace(QChar::ParagraphSeparator, u' ').replace(u'\n', u' ');
    text.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    text.remove(QChar(0x200B));
    return text.simplified();
}

// Whether `name` is drawn whole, as one text, beside the `i`-th of the `count` categories of the chart's
// category axis: under its bars when the axis runs along the bottom, left of its row when up the side.
inline bool drawnBeside(QChartView* view, const QList<ChartText>& texts, Qt::Orientation axis, int i,
                        int count, const QString& name) {
    const QRectF area = view->chart()->plotArea();
    for (const ChartText& t : texts) {
        if (oneLine(t.text) != oneLine(name)) continue;
        if (axis == Qt::Horizontal) {
            const qreal left = area.left() + i * area.width() / count;
            if (t.rect.center().x() > left && t.rect.center().x() < left + area.width() / count &&
                t.rect.top() >= area.bottom() - 1 && t.rect.top() < area.bottom() + 12)
                return true;
        } else {
            const qreal bottom = area.bottom() - i * area.height() / count;
            if (t.rect.center().y() < bottom && t.rect.center().y() > bottom - area.height() / count &&
                t.rect.right() <= area.left() + 1)
                return true;
        }
    }
    return false;
}

// The texts on the plot that cover a bar of one of the chart's bar series, one line each.
inline QStringList marksOverBars(QChartView* view) {
    const QList<ChartText> texts = chartTexts(view);
    QChart* chart = view->chart();
    const QRectF area = chart->plotArea();
    QList<QRectF> bars;
    for (QAbstractSeries* s : chart->series()) {
        auto* b = qobject_cast<QAbstractBarSeries*>(s);
        if (!b) continue;
        const bool across =
            qobject_cast<QHorizontalBarSeries*>(b) || qobject_cast<QHorizontalStackedBarSeries*>(b);
        const bool perRow =
            qobject_cast<QStackedBarSeries*>(b) || qobject_cast<QHorizontalStackedBarSeries*>(b);
        const QList<QBarSet*> sets = b->barSets();
        const qreal width = perRow ? b->barWidth() : b->barWidth() / std::max<qsizetype>(1, sets.size());
        for (int j = 0; j < sets.size(); ++j)
            for (int i = 0; i < sets[j]->count(); ++i) {
                const double v = sets[j]->at(i);
                if (v == 0 || (perRow && i != j)) continue;
                const qreal middle = perRow ? i : i - b->barWidth() / 2 + (j + 0.5) * width;
                const QPointF a = across ? QPointF(0, middle - width / 2) : QPointF(middle - width / 2, 0);
                const QPointF c = across ? QPointF(v, middle + width / 2) : QPointF(middle + width / 2, v);
                bars << QRectF(chart->mapToPosition(a, b), chart->mapToPosition(c, b)).normalized();
            }
    }
    QStringList faults;
    for (const ChartText& t : texts) {
        if (!area.contains(t.rect.center())) continue;
        for (const QRectF& bar : bars)
            if (bar.adjusted(1, 1, -1, -1).intersects(t.rect)) {
                faults << QStringLiteral("\"%1\" covers a bar").arg(t.text);
                break;
            }
    }
    return faults;
}
