#pragma once

#include "Query.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace ui {

// One grid column over a field of the query.
struct GridColumn {
    QString fieldName;
    QString title;             // empty: the field's DisplayLabel
    int width = 0;             // characters; 0: the field's DisplayWidth, else a width from its type
    Qt::Alignment alignment{}; // empty: the field's Alignment
    QString format;            // empty: the field's DisplayFormat
};

// Read-only table over the rows of a Query: one column per visible field (or per given column), texts
// through the fields' display formats, the record being inserted shown where it will go. Cells are read
// only when the view asks for them. The query's current record is the model's current row both ways:
// currentRowChanged follows the query, moveToRow moves it.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(QObject* parent = nullptr);

    void setQuery(db::Query* query);
    db::Query* query() const { return query_; }

    // An empty list shows the query's visible fields in their order.
    void setColumns(const QList<GridColumn>& columns);
    // The columns shown (for the visible fields, one per field with only its name).
    QList<GridColumn> columns() const;
    // Takes the fields' visibility and labels again (after a window changed them).
    void refreshColumns();

    QString fieldName(int column) const;
    db::Field* field(int column) const;
    // Width of a column in average characters.
    int widthInChars(int column) const;
    QString title(int column) const;
    QString displayText(int row, int column) const;
    // The value of a field (shown or not) in a grid row; invalid outside the rows.
    QVariant value(int row, const QString& fieldName) const;

    // True while rows or columns are being added or removed to follow the query: a view's current row
    // moving meanwhile is no move of the user's.
    bool isChangingRows() const { return changing_ > 0; }

    // Grid row of the query's current record; -1 when there is none.
    int currentRow() const;
    // Makes the record of a grid row the query's current one; a pending edit or insert is posted first,
    // as any move of the query does, and the query's errors come through.
    void moveToRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Fields whose cells open an editor (the grid writes them); none by default.
    void setEditableFields(const QStringList& fields) { editable_ = fields; }

signals:
    void currentRowChanged(int row);

private:
    QStringList editable_;
    struct Column {
        GridColumn def;
        int field = -1;
    };

    QList<Column> buildColumns() const;
    bool sameStructure(const QList<Column>& other) const;
    int actualRows() const;
    int actualInsertRow() const;
    QVariant valueAt(int row, int field) const;
    void onRowsReset();
    void onStateChanged();
    void onCurrentChanged();
    void onFieldChanged(int field);
    void onQueryDestroyed();
    // Brings the rows shown in line with the query; true when rows were added or removed.
    bool syncRows(bool reopened);
    void announceCurrent(bool force);
    void rowChanged(int row);

    QPointer<db::Query> query_;
    QList<QMetaObject::Connection> connections_;
    QList<GridColumn> explicit_;
    QList<Column> columns_;
    int shownRows_ = 0;
    int shownInsertRow_ = -1;
    int announced_ = -2;
    int changing_ = 0;
};

} // namespace ui
