#pragma once

#include "GlobaisU.h"
#include "QueryTableModel.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

// The rows of a multi-select picker: the "Sel." column (field SEL) shows "X" exactly when the row's CODIGO
// is in Lista_Selecionados, and marked rows are painted on the light 3-D colour with black text.
class MarkedRowsModel : public ui::QueryTableModel {
public:
    using ui::QueryTableModel::QueryTableModel;

    bool marked(int row) const {
        const QVariant key = value(row, "CODIGO");
        return key.isValid() && Lista_Selecionados.contains(key.toString());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole && fieldName(index.column()) == "SEL")
            return marked(index.row()) ? QString("X") : QString();
        if (role == Qt::BackgroundRole && marked(index.row()))
            return QApplication::palette().color(QPalette::Light);
        if (role == Qt::ForegroundRole && marked(index.row())) return QColor(Qt::black);
        return ui::QueryTableModel::data(index, role);
    }
    void rowMarkChanged(int row) {
        if (row < 0 || columnCount() == 0) return;
        emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    }
    void allMarksChanged() {
        if (rowCount() == 0 || columnCount() == 0) return;
        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
    }
};
