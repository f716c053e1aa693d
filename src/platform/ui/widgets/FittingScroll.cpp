#include "FittingScroll.h"

#include <QEvent>
#include <QStyle>

#include <algorithm>

namespace ui {

FittingScroll::FittingScroll(QWidget* body, QWidget* parent) : QScrollArea(parent) {
    setObjectName(body->objectName() + "_scroll");
    setFrameShape(QFrame::NoFrame);
    // Never a stop of its own: a click on the body's blank space leaves the focus where it is.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(body);
    // The body keeps the window's own background.
    viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    // A body whose layout changes (a picture shown, a page added) makes the window size itself again.
    body->installEventFilter(this);
}

QSize FittingScroll::sizeHint() const {
    const QWidget* body = widget();
    if (!body) return QScrollArea::sizeHint();
    const QSize limit = limit_ ? limit_() : kMaxDialogClient;
    const QSize wanted = body->sizeHint().expandedTo(body->minimumSizeHint()).expandedTo(body->minimumSize());
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int w = wanted.width(), h = wanted.height();
    bool vertical = false, horizontal = false;
    // Each bar takes room from the other direction, which may need its own bar then.
    for (int pass = 0; pass < 2; ++pass) {
        if (!vertical && h > limit.height()) {
            vertical = true;
            w += bar;
        }
        if (!horizontal && w > limit.width()) {
            horizontal = true;
            h += bar;
        }
    }
    return QSize(std::min(w, limit.width()), std::min(h, limit.height()));
}

bool FittingScroll::event(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::event(e);
}

bool FittingScroll::eventFilter(QObject* watched, QEvent* e) {
    if (watched == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, e);
}

} // namespace ui
