#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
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

// The names (or classes) of the inputs, buttons and grids shown under `root` that are not whole
// (`shownWhole`) at the window's present size; the inner parts of a grid or a combo are not counted.
inline QStringList cutInputs(const QWidget* root) {
    QStringList out;
    for (const QWidget* w : root->findChildren<const QWidget*>()) {
        const bool input = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                           qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
                           qobject_cast<const QPlainTextEdit*>(w) ||
                           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTableView*>(w);
        if (!input || !w->isVisible()) continue;
        bool inner = false;
        for (const QWidget* p = w->parentWidget(); p && p != root && !inner; p = p->parentWidget())
            inner = qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
                    qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p);
        if (inner || qobject_cast<const QTabBar*>(w->parentWidget())) continue;
        if (!shownWhole(w))
            out << (w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName());
    }
    return out;
}

// The window's own scroll areas (not grids, memos or lists) that show a scroll bar at its present size.
inline QStringList scrolledAreas(const QWidget* window) {
    QStringList out;
    for (const QScrollArea* area : window->findChildren<const QScrollArea*>())
        if (area->isVisible() &&
            (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible()))
            out << area->objectName();
    return out;
}

} // namespace window_fit
