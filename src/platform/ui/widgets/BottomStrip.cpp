/*
 * Lays out a strip in two nested rows: a stretch in the outer one pushes the inner one to the
 * right edge, and widgets added later go only into the inner row.
 */
#include "BottomStrip.h"

#include "ScreenNumberLabel.h"

#include <QAbstractButton>
#include <QHBoxLayout>

namespace ui {

BottomStrip::BottomStrip(QWidget* parent) : QFrame(parent), number_(new ScreenNumberLabel(this)) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(number_);
    layout->addStretch(1);
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(4);
    layout->addLayout(buttons_);
    // Stays hidden until setScreenNumber() gets a number of at least 1.
    number_->hide();
}

void BottomStrip::setScreenNumber(int number) {
    number_->setNumber(number);
    number_->setVisible(number >= 1);
}

void BottomStrip::addButton(QAbstractButton* button) {
    addWidget(button);
}

void BottomStrip::addWidget(QWidget* widget) {
    buttons_->addWidget(widget);
}

void BottomStrip::setBackgroundColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // Without this a child widget does not paint its palette's Window colour.
    setAutoFillBackground(true);
}

} // namespace ui
