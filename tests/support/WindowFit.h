#pragma once

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QWidget>

// What a user sees of a window at the size it opened with: a window fits a 1366x768 screen (a dialog's
// client area at most 1366x700), and an input or a grid column counts as shown only when it is whole
// inside its window and inside every scroll area above it, without scrolling.
namespace window_fit {

inline constexpr QSize kScreenClient(1366, 700);

inline bool fitsScreen(const QWidget* window) {
    return window->width() <= kScreenClient.width() && window->height() <= kScreenClient.height();
}

// `w` is visible and whole within its window and within the viewport of every scroll area it sits in.
inline bool shownWhole(const QWidget* w) {
    if (!w->isVisible()) return false;
    const QWidget* window = w->window();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p)) {
            const QRect seen(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            if (!area->viewport()->rect().contains(seen)) return false;
        }
        if (p == window) break;
    }
    const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
    return window->rect().contains(inWindow);
}

// The titles of the grid's visible columns that lie past its viewport's right edge, or whose title or a
// value of one of its rows is wider than the column, at the grid's present size.
inline QStringList cutColumns(const QTableView* grid) {
    QStringList out;
    const QHeaderView* header = grid->horizontalHeader();
    const int right = grid->viewport()->width();
    // The room a cell leaves around its text, each side.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const QAbstractItemModel* model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        const int left = header->sectionViewportPosition(c);
        const int width = header->sectionSize(c);
        bool cut = left < 0 || left + width > right ||
                   header->fontMetrics().horizontalAdvance(title) + 2 * margin > width;
        for (int r = 0; r < model->rowCount() && !cut; ++r)
            cut = grid->fontMetrics().horizontalAdvance(model->index(r, c).data().toString()) + 2 * margin >
                  width;
        if (cut) out << title;
    }
    return out;
}

} // namespace window_fit
