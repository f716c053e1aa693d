#pragma once

#include "QueryTableModel.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// The list's grid model and counter text, shared by the list window's sources.
namespace list_widgets {

inline const QColor kCorOrdem(0xE2, 0xEE, 0xFA);       // $FAEEE2
inline const QColor kCorPesquisavel(0xC0, 0xDC, 0xC0); // $C0DCC0

// The grid's model: the ordered column painted, searchable titles marked.
class ListGridModel : public ui::QueryTableModel {
public:
    using QueryTableModel::QueryTableModel;

    int orderColumn() const { return orderColumn_; }
    void setOrderColumn(int column) {
        orderColumn_ = column;
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
    }

    // Colours of a whole row (background, text) chosen by the list from the row's values; none keeps
    // the grid's own.
    struct RowColours {
        QColor background;
        QColor text;
    };
    std::function<std::optional<RowColours>(int row)> rowColours;
    // Highlighted columns by field name: their background, in bold (a row's own colours win).
    QHash<QString, QColor> columnBackgrounds;
    // Columns written in bold, by field name.
    QSet<QString> boldColumns;

    QVariant data(const QModelIndex& index, int role) const override {
        if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && index.isValid() && rowColours) {
            if (const std::optional<RowColours> c = rowColours(index.row()))
                return role == Qt::BackgroundRole ? c->background : c->text;
        }
        if ((role == Qt::BackgroundRole || role == Qt::FontRole) && index.isValid() &&
            columnBackgrounds.contains(fieldName(index.column()))) {
            if (role == Qt::BackgroundRole) return columnBackgrounds.value(fieldName(index.column()));
            return boldFont();
        }
        if (role == Qt::FontRole && index.isValid() && boldColumns.contains(fieldName(index.column())))
            return boldFont();
        if (role == Qt::BackgroundRole && index.isValid() && index.column() == orderColumn_) return kCorOrdem;
        return QueryTableModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Row titles hold only the current-row mark: their size is fixed, never measured row by row.
        if (orientation == Qt::Vertical && role == Qt::SizeHintRole && rowTitleSize.isValid())
            return rowTitleSize;
        if (orientation == Qt::Horizontal && (role == Qt::BackgroundRole || role == Qt::FontRole)) {
            const db::Field* f = field(section);
            if (f && f->Tag > 0) {
                if (role == Qt::BackgroundRole) return kCorPesquisavel;
                QFont font;
                font.setUnderline(true);
                return font;
            }
        }
        return QueryTableModel::headerData(section, orientation, role);
    }

    QSize rowTitleSize;

private:
    static QFont boldFont() {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    int orderColumn_ = -1;
};

inline QString counterText(int first, int last, int total) {
    return "[  " + QString::number(first) + "  a  " + QString::number(last) + "  de  " +
           QString::number(total) + "  ]";
}

} // namespace list_widgets
