/*
 * Chooses between the plain row and a wrapped flow by comparing the width with the row's size
 * hint. heightForWidth() and setGeometry() make the same choice and share flow(), which measures
 * for one and places for the other, so both break the lines alike.
 */
#include "WrappingRow.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace ui {

bool WrappingRow::fitsOneLine(int width) const {
    return width >= QHBoxLayout::sizeHint().width();
}

void WrappingRow::setGeometry(const QRect& rect) {
    if (fitsOneLine(rect.width())) {
        QHBoxLayout::setGeometry(rect);
        return;
    }
    // QLayout's version only records the rectangle; QHBoxLayout's would squeeze the items into one
    // row.
    QLayout::setGeometry(rect);
    flow(rect, true);
}

int WrappingRow::heightForWidth(int width) const {
    if (fitsOneLine(width)) return QHBoxLayout::sizeHint().height();
    return flow(QRect(0, 0, width, 0), false);
}

QSize WrappingRow::minimumSize() const {
    // As narrow as its widest item; as high as one line (the height for a width is asked apart).
    const QMargins m = contentsMargins();
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item->isEmpty() || item->spacerItem()) continue;
        widest = std::max(widest, item->minimumSize().width());
    }
    return QSize(widest + m.left() + m.right(), QHBoxLayout::minimumSize().height());
}

int WrappingRow::flow(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    // spacing() can be negative when the style gives no single value.
    const int gap = std::max(0, spacing());
    int x = area.x(), y = area.y(), lineHeight = 0;
    // Items wait here until their line is complete, because centring needs its final height: an
    // item 20 high in a line of 30 moves down 5.
    QList<std::pair<QLayoutItem*, QRect>> line;
    auto finishLine = [&] {
        if (place)
            for (auto& [item, r] : line) {
                r.moveTop(y + (lineHeight - r.height()) / 2);
                item->setGeometry(r);
            }
        line.clear();
    };
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item->isEmpty() || item->spacerItem()) continue;
        QSize size = item->sizeHint().boundedTo(item->maximumSize()).expandedTo(item->minimumSize());
        size.setWidth(std::min(size.width(), std::max(1, area.width())));
        // A narrowed item that wraps itself is as high as its lines.
        if (item->hasHeightForWidth())
            size.setHeight(std::max(size.height(), item->heightForWidth(size.width())));
        // The first item of a line never wraps, so no line is empty. With a width of 100, a gap of
        // 5 and items 60 and 50 wide, x is 65 after the first; 65 + 50 > 100 puts the second on a
        // new line.
        if (x > area.x() && x + size.width() > area.x() + area.width()) {
            finishLine();
            x = area.x();
            y += lineHeight + gap;
            lineHeight = 0;
        }
        line.append({item, QRect(QPoint(x, y), size)});
        x += size.width() + gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    // The last line has not been placed by the loop.
    finishLine();
    const QMargins m = contentsMargins();
    return y + lineHeight - area.y() + m.top() + m.bottom();
}

} // namespace ui
