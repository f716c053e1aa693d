#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace db {
class Field;
}

namespace ui {

class DbGrid;

// The editor of a grid's typed cells: a line edit under the amount typing rule of its column (refusals
// naming the column), filled with the cell's text selected. On leaving it hands a changed text, trimmed,
// once to `write` with the column's field name; the focus it loses while closing writes nothing more.
class AmountCellEditor : public QStyledItemDelegate {
public:
    using Writer = std::function<void(QWidget* editor, const QString& fieldName, const QString& text)>;
    AmountCellEditor(DbGrid* grid, Writer write);

    // Which columns take the amount rule (every column by default) and which of them take a "-".
    std::function<bool(const db::Field&)> isAmount = [](const db::Field&) { return true; };
    std::function<bool(const db::Field&)> takesNegative = [](const db::Field&) { return false; };

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    DbGrid* grid() const { return grid_; }
    QString fieldName(const QModelIndex& index) const;
    // True the first time an editor writes; later calls for the same editor write nothing.
    static bool firstWrite(QWidget* editor);

private:
    DbGrid* grid_;
    Writer write_;
};

} // namespace ui
