#pragma once

#include "DbGrid.h"

#include <QStringList>

class QAbstractButton;

// A grid of a window's child rows whose named columns the user types into: whole numbers, amounts,
// dates ("dd/MM/yyyy") and texts, each written into its field (a stored row put into edit first). The
// window posts the row with its own buttons, or the grid when the user moves to another row.
class GradeDigitavel : public ui::DbGrid {
    Q_OBJECT
public:
    explicit GradeDigitavel(QWidget* parent = nullptr);
    void setEditableColumns(const QStringList& fields);
    const QStringList& editableColumns() const { return editable_; }
    // Amount columns that take a leading "-"; the others take none.
    void setSignedColumns(const QStringList& fields);
    // A column typed as an amount (NUMERIC, scaled or floating), and one that takes a leading "-".
    static bool isAmount(const db::Field& f);
    bool takesNegative(const db::Field& f) const;
    // Writes a typed text into a field of the current row; false (after telling the user) when the text
    // is no value of the field's kind or the row refused the edit.
    bool writeText(const QString& field, const QString& text);
    // A text still in a cell editor is written into its field and the editor closed, as leaving the cell
    // does.
    void confirmaEdicao();
    // Pressing `botao` (a button that takes no focus, so the cell editor stays open) first writes the text
    // still in a cell editor, so that the button acts on what the user typed.
    void confirmaAntes(QAbstractButton* botao);

signals:
    // The user entered the grid (not a cell editor handing the focus back).
    void entered();

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    QStringList editable_;
    QStringList signed_;
};
