#pragma once

#include "QueryTableModel.h"

#include <QHash>
#include <QTableView>

#include <functional>

namespace ui {

// Read-only grid over a Query: whole-row selection, column widths from the fields' display widths, the
// current row following the query and moving it when the user picks another row (a pending edit is
// posted first; a refused post keeps the row and shows the database's message).
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    // A grid over a model of the caller's (a derived model), which it takes over.
    explicit DbGrid(QueryTableModel* model, QWidget* parent = nullptr);

    void setQuery(db::Query* query);
    db::Query* query() const { return model_->query(); }
    // An empty list shows the query's visible fields.
    void setColumns(const QList<GridColumn>& columns);
    QueryTableModel* queryModel() const { return model_; }

    // Sets every column's width from its width in characters.
    void applyColumnWidths();

    // A column drawn by the window: the painter gets the cell's rectangle and its text, and returns false
    // to leave the cell to the grid.
    using CellPainter = std::function<bool(QPainter*, const QRect&, const QString&)>;
    void setCellPainter(const QString& fieldName, CellPainter painter);
    // A column the user edits by picking one of `items` (the empty text writes null); the value is posted
    // at once and cellEdited follows.
    void setPickList(const QString& fieldName, const QStringList& items);
    CellPainter cellPainter(const QString& fieldName) const { return painters_.value(fieldName); }
    QStringList pickList(const QString& fieldName) const { return pickLists_.value(fieldName); }

    // Typed letters do not jump between rows here; windows that want it do it themselves.
    void keyboardSearch(const QString& search) override;

signals:
    void titleClicked(int column, const QString& fieldName);
    void rowDoubleClicked();
    // A click on a data cell, after the query moved to its row.
    void cellClicked(int column, const QString& fieldName);
    void cellEdited(const QString& fieldName);
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void followQuery(int row);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void applyWidthsWhenColumnsChange();

    QueryTableModel* model_;
    bool following_ = false;
    QStringList widthsFor_; // columns whose widths were last applied
    QHash<QString, CellPainter> painters_;
    QHash<QString, QStringList> pickLists_;
};

} // namespace ui
