#pragma once

#include "DbEdit.h"

#include <QString>

class QFormLayout;
class QHBoxLayout;
class QWidget;
namespace db {
class Query;
}

// The usual label/input grid of a window body, written as a list of its fields:
//
//     FieldGrid grid(Panel2, &qryTabela);
//     edNome = grid.field("Nome", "NOME");
//     edUF = grid.beside("UF", "UF");
//     cbAtivo = grid.field<ui::DbCheckBox>("Ativo", "ATIVO");
//
// Each field() starts a row, beside() continues it. A bound input's label also becomes its field's
// DisplayLabel, the name the required-field message uses.
class FieldGrid {
public:
    explicit FieldGrid(QWidget* body, db::Query* query = nullptr);

    // A bound input (DbEdit unless told) on a new row, or beside the last one.
    template <class W = ui::DbEdit> W* field(const QString& label, const QString& fieldName) {
        return add(label, bound(new W(body_), fieldName, label), false);
    }
    template <class W = ui::DbEdit> W* beside(const QString& label, const QString& fieldName) {
        return add(label, bound(new W(body_), fieldName, label), true);
    }
    // Any widget with its label (an empty label leaves the label column blank).
    template <class W> W* add(const QString& label, W* input, bool sameRow = false) {
        place(label, input, sameRow);
        return input;
    }
    // A gradient strip heading a section, across the grid.
    void section(const QString& caption);

    QWidget* body() const { return body_; }
    db::Query* query() const { return query_; }

private:
    template <class W> W* bound(W* input, const QString& fieldName, const QString& label) {
        input->setObjectName(fieldName);
        input->bind(query_, fieldName);
        labelField(fieldName, label);
        return input;
    }
    void labelField(const QString& fieldName, const QString& label);
    void place(const QString& label, QWidget* input, bool sameRow);

    QWidget* body_;
    db::Query* query_;
    QFormLayout* form_;
    QHBoxLayout* row_ = nullptr;
};
