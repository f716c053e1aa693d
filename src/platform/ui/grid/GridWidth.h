#pragma once

#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace ui {

// The width that shows every visible column of `grid` whole: the columns, the row marks, the frame and
// room for a vertical scroll bar.
inline int wholeColumnsWidth(const QTableView* grid) {
    int width =
        2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // the row marks' column is as wide as its minimum before the first row comes
    if (!grid->verticalHeader()->isHidden())
        width += std::max(grid->verticalHeader()->minimumWidth(), grid->verticalHeader()->sizeHint().width());
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) width += grid->columnWidth(c);
    return width;
}

} // namespace ui
