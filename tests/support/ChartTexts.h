#pragma once
// The texts a chart draws, as a reader sees them: whole, apart from one another and inside the chart.

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QList>
#include <QRectF>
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
