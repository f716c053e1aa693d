/*
 * Paints a caption over a gradient. Each strip copies its colours from one shared scheme when it
 * is built, so setDefaultColors() reaches only strips made later, while the other setters change
 * one strip and repaint it.
 */
#include "GradientHeader.h"

#include <QLinearGradient>
#include <QPainter>

namespace ui {

namespace {

struct Scheme {
    QColor start{0, 0, 128};
    QColor end{Qt::white};
    QColor text{Qt::white};
};

// Created on first use, so it is ready whatever the order in which other statics are set up.
Scheme& defaults() {
    static Scheme scheme;
    return scheme;
}

} // namespace

GradientHeader::GradientHeader(QWidget* parent) : GradientHeader(QString(), parent) {}

GradientHeader::GradientHeader(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption), start_(defaults().start), end_(defaults().end),
      text_(defaults().text) {
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GradientHeader::setDefaultColors(const QColor& start, const QColor& end, const QColor& text) {
    defaults() = Scheme{start, end, text};
}

void GradientHeader::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void GradientHeader::setColors(const QColor& start, const QColor& end) {
    start_ = start;
    end_ = end;
    update();
}

void GradientHeader::setTextColor(const QColor& color) {
    text_ = color;
    update();
}

QSize GradientHeader::sizeHint() const {
    const QFontMetrics fm(font());
    // The 40 covers the 6-pixel inset paintEvent() leaves on each side, with 28 to spare: a
    // caption 100 wide asks for 140.
    return {fm.horizontalAdvance(caption_) + 40, fm.height() + 8};
}

QSize GradientHeader::minimumSizeHint() const {
    // The width ignores the caption, so a layout may shrink the strip until the text is cut off.
    return {20, fontMetrics().height() + 8};
}

void GradientHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, start_);
    gradient.setColorAt(1, end_);
    p.fillRect(rect(), gradient);
    p.setPen(text_);
    p.setFont(font());
    p.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

} // namespace ui
