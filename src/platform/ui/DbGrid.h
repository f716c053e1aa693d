#pragma once

#include "QueryTableModel.h"

#include <QTableView>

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

    // Typed letters do not jump between rows here; windows that want it do it themselves.
    void keyboardSearch(const QString& search) override;

signals:
    void titleClicked(int column, const QString& fieldName);
    void rowDoubleClicked();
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
};

} // namespace ui
