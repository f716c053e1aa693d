/*
 * Shows a query's rows in a table view and keeps the selected row and the query's current row in
 * step. The model announces the query's row and followQuery selects it; a row picked by the user
 * goes through onCurrentChanged, which may post a pending edit first and then moves the query. The
 * following_ flag keeps the first path from setting off the second. A delegate draws cells through
 * painters registered by field name and edits pick-list columns with a combo box, writing straight
 * to the query.
 */
#include "DbGrid.h"

#include "DbError.h"
#include "FieldLink.h"
#include "GridRowPost.h"
#include "Query.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace ui {

namespace {

// Row-post handlers by grid, kept outside the class; setRowPost fills the map and onCurrentChanged
// looks a grid up in it.
QHash<const DbGrid*, std::function<bool()>>& rowPosts() {
    static QHash<const DbGrid*, std::function<bool()>> posts;
    return posts;
}

// The grid's drawn and pick-list columns; every other cell as usual.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DbGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const DbGrid::CellPainter draw = grid_->cellPainter(grid_->queryModel()->fieldName(index.column()));
        if (draw) {
            // The style first draws the cell without text, so the selection and background are
            // there under whatever the painter adds.
            QStyleOptionViewItem blank = option;
            initStyleOption(&blank, index);
            blank.text.clear();
            const QWidget* w = option.widget;
            (w ? w->style() : QApplication::style())
                ->drawControl(QStyle::CE_ItemViewItem, &blank, painter, w);
            // The painter's state is restored even when the callback declines, so the usual
            // drawing below starts from the pen, font and clipping it expects.
            painter->save();
            const bool drawn = draw(painter, option.rect, index.data().toString());
            painter->restore();
            if (drawn) return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* cb = new QComboBox(parent);
        cb->addItems(grid_->pickList(grid_->queryModel()->fieldName(index.column())));
        // A value picked is written at once.
        auto* self = const_cast<GridDelegate*>(this);
        // Commit has to come before close: the view answers commitData by calling setModelData
        // with this combo box, and closeEditor then lets the box go.
        connect(cb, &QComboBox::activated, self, [self, cb] {
            emit self->commitData(cb);
            emit self->closeEditor(cb);
        });
        return cb;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* cb = static_cast<QComboBox*>(editor);
        const int i = cb->findText(index.data().toString());
        cb->setCurrentIndex(i >= 0 ? i : 0);
    }
    // Writes through the query rather than the model: Edit, set the field, Post, so the value is
    // stored as soon as it is picked. An unchanged text leaves the query untouched.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        const QString text = static_cast<QComboBox*>(editor)->currentText();
        db::Field* f = grid_->queryModel()->field(index.column());
        db::Query* q = grid_->query();
        if (!f || !q || !q->Active()) return;
        if (index.data().toString() == text) return;
        try {
            q->Edit();
            // An invalid QVariant is the null value; an empty pick therefore clears the field
            // rather than storing "".
            f->setValue(text.isEmpty() ? QVariant() : QVariant(text));
            q->Post();
        } catch (const db::EAbort&) {
            return;
        } catch (const db::DbError& e) {
            // A failed Post can leave the query in its edit state; cancelling drops the refused
            // value. If Edit itself failed, the query is still browsing and there is nothing to
            // cancel.
            if (q->State() != db::DataSetState::Browse) q->Cancel();
            FieldLink::errorLater(e.message());
            return;
        }
        // Reached only after a successful post, so listeners see the stored value.
        emit grid_->cellEdited(f->FieldName());
    }

private:
    DbGrid* grid_;
};
} // namespace

DbGrid::DbGrid(QWidget* parent) : DbGrid(new QueryTableModel, parent) {}

DbGrid::DbGrid(QueryTableModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    // The grid becomes the model's parent, so a model passed in by the caller is deleted with the
    // grid.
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
    setItemDelegate(new GridDelegate(this));
    connect(model_, &QueryTableModel::currentRowChanged, this, &DbGrid::followQuery);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit cellClicked(index.column(), model_->fieldName(index.column()));
    });
    // The view gets its selection model from setModel, so this connection has to come after that
    // call.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DbGrid::onCurrentChanged);
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::applyWidthsWhenColumnsChange);
}

void DbGrid::setQuery(db::Query* query) {
    model_->setQuery(query);
    applyWidthsWhenColumnsChange();
}

// Widths are applied unconditionally, since a new column list may name the same fields with other
// widths.
void DbGrid::setColumns(const QList<GridColumn>& columns) {
    model_->setColumns(columns);
    applyColumnWidths();
}

void DbGrid::setCellPainter(const QString& fieldName, CellPainter painter) {
    painters_.insert(fieldName, std::move(painter));
    viewport()->update();
}

// The edit triggers are opened for the whole view, but the model marks only pick-list fields as
// editable, so the other columns stay read-only.
void DbGrid::setPickList(const QString& fieldName, const QStringList& items) {
    pickLists_.insert(fieldName, items);
    model_->setEditableFields(pickLists_.keys());
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
}

// Each column takes the wider of its text and its title, plus 10 pixels: 10 characters of 7 pixels
// give 70, a title of 90 wins, and the column becomes 100 wide.
void DbGrid::applyColumnWidths() {
    widthsFor_.clear();
    const QFontMetrics fm = fontMetrics();
    const QFontMetrics titleFm(horizontalHeader()->font());
    // Figures (dates, phones, plates, values) are wider than the font's average character.
    const int charWidth = std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
    for (int c = 0; c < model_->columnCount(); ++c) {
        widthsFor_ << model_->fieldName(c);
        const int text = model_->widthInChars(c) * charWidth;
        const int title = titleFm.horizontalAdvance(model_->title(c));
        setColumnWidth(c, std::max(text, title) + 10);
    }
}

// Comparing the field names with those last sized keeps widths the user dragged when a model reset
// brings the same columns back.
void DbGrid::applyWidthsWhenColumnsChange() {
    QStringList names;
    for (int c = 0; c < model_->columnCount(); ++c)
        names << model_->fieldName(c);
    if (names != widthsFor_) applyColumnWidths();
}

// Selects the query's row without moving the query: following_ makes onCurrentChanged ignore the
// selection change made here. A negative row, meaning no current record, clears the selection.
void DbGrid::followQuery(int row) {
    following_ = true;
    if (row < 0) {
        selectionModel()->clear();
    } else {
        int column = currentIndex().isValid() ? currentIndex().column() : 0;
        // The current column is kept to avoid a sideways jump; a hidden one gives way to the next
        // visible to its right, so with 0 and 1 hidden, column 2 is used.
        while (column < model_->columnCount() - 1 && isColumnHidden(column))
            ++column;
        const QModelIndex target = model_->index(row, column);
        if (target.isValid()) {
            // A row that is already current and selected is left alone and only scrolled into
            // view.
            if (currentIndex().row() != row || !selectionModel()->isRowSelected(row, {}))
                selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
            scrollTo(target);
        }
    }
    following_ = false;
}

// Only a row picked in the view may move the query. Changes made by followQuery, by the model
// adding or removing rows, or within the same row are ignored.
void DbGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (following_ || model_->isChangingRows() || !current.isValid() || current.row() == previous.row())
        return;
    try {
        db::Query* q = query();
        const bool editing = q && q->Active() && q->State() != db::DataSetState::Browse;
        const auto post = rowPosts().constFind(this);
        // The handler runs only for a pending edit. When it returns false the query has not been
        // moved, so the selection goes back to the query's row.
        if (editing && post != rowPosts().constEnd() && !(*post)()) {
            followQuery(model_->currentRow());
            return;
        }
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
    // Enter is consumed here, so the table view neither moves nor edits on it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::keyboardSearch(const QString&) {}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit rowDoubleClicked();
}

// The cleanup is connected only the first time a grid is registered; later calls just replace the
// handler. Removing the entry when the grid dies keeps a later grid at the same address from
// inheriting it.
void setRowPost(DbGrid* grid, std::function<bool()> post) {
    if (!rowPosts().contains(grid))
        QObject::connect(grid, &QObject::destroyed, [grid] { rowPosts().remove(grid); });
    rowPosts().insert(grid, std::move(post));
}

} // namespace ui
