/*
 * Shows a query's rows in a table view and keeps the view's current row and the query's row the
 * same. A move of the query reaches followQuery, which selects the row; a row picked in the view
 * reaches onCurrentChanged, which asks the model to move the query and calls followQuery if the
 * query ended elsewhere. The following_ flag keeps the first path from setting off the second.
 */
#include "DbGrid.h"

#include "DbError.h"
#include "FieldLink.h"
#include "Query.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

DbGrid::DbGrid(QWidget* parent) : DbGrid(new QueryTableModel, parent) {}

DbGrid::DbGrid(QueryTableModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    model_->setParent(this);
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // The selected row stays marked while the grid has no focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSortIndicatorShown(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("\u25BA")) + 10);
    verticalHeader()->setHighlightSections(false);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit titleClicked(column, model_->fieldName(column)); });
    connect(model_, &QueryTableModel::currentRowChanged, this, &DbGrid::followQuery);
    // setModel gives the view a new selection model, so this connection has to be made after it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DbGrid::onCurrentChanged);
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::applyWidthsWhenColumnsChange);
}

void DbGrid::setQuery(db::Query* query) {
    model_->setQuery(query);
    applyWidthsWhenColumnsChange();
}

void DbGrid::setColumns(const QList<GridColumn>& columns) {
    model_->setColumns(columns);
    applyColumnWidths();
}

void DbGrid::applyColumnWidths() {
    // The names gathered here are what applyWidthsWhenColumnsChange later compares with.
    widthsFor_.clear();
    const QFontMetrics fm = fontMetrics();
    const QFontMetrics titleFm(horizontalHeader()->font());
    for (int c = 0; c < model_->columnCount(); ++c) {
        widthsFor_ << model_->fieldName(c);
        // The wider of data and title wins. With 7-pixel average characters, a width of 10
        // characters needs 70 pixels; under a title of 90 pixels the column becomes 100.
        const int text = model_->widthInChars(c) * fm.averageCharWidth();
        const int title = titleFm.horizontalAdvance(model_->title(c));
        setColumnWidth(c, std::max(text, title) + 10);
    }
}

// Runs after each model reset. While the same fields stand in the same order, widths the user has
// dragged are kept.
void DbGrid::applyWidthsWhenColumnsChange() {
    QStringList names;
    for (int c = 0; c < model_->columnCount(); ++c)
        names << model_->fieldName(c);
    if (names != widthsFor_) applyColumnWidths();
}

void DbGrid::followQuery(int row) {
    following_ = true;
    // A negative row means there is no current row, so nothing stays marked.
    if (row < 0) {
        selectionModel()->clear();
    } else {
        // Staying in the current column avoids a sideways scroll. A hidden column is passed over
        // to the right: with columns 0 and 1 hidden and no current index, the target is column 2.
        int column = currentIndex().isValid() ? currentIndex().column() : 0;
        while (column < model_->columnCount() - 1 && isColumnHidden(column))
            ++column;
        const QModelIndex target = model_->index(row, column);
        if (target.isValid()) {
            // The row can be current without being selected, so both are checked before the
            // selection is left alone.
            if (currentIndex().row() != row || !selectionModel()->isRowSelected(row, {}))
                selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
            scrollTo(target);
        }
    }
    following_ = false;
}

void DbGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Moving to another cell of the same row is no move for the query. Changes made by
    // followQuery, or while the model is changing its rows, do not come from the user and must not
    // move it either.
    if (following_ || model_->isChangingRows() || !current.isValid() || current.row() == previous.row())
        return;
    // The move can throw, and an exception must not travel through Qt's signal delivery, so it
    // ends here.
    try {
        model_->moveToRow(current.row());
    } catch (const db::EAbort&) {
        // the query's handler has said why
    } catch (const db::DbError& e) {
        FieldLink::errorLater(e.message());
    }
    // The grid shows the row the query ended on, whether it moved or not.
    if (model_->currentRow() != current.row()) followQuery(model_->currentRow());
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        // The key stops at the grid; otherwise a surrounding dialog could take Enter for its
        // default button.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::keyboardSearch(const QString&) {}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // The signal carries no row: a press on another row has already gone through onCurrentChanged,
    // so the listener can ask the query.
    if (event->button() == Qt::LeftButton) emit rowDoubleClicked();
}

} // namespace ui
