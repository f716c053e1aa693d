#pragma once

#include "DbGrid.h"

#include <QStringList>

// A grid of a window's child rows whose named columns the user types into: whole numbers, amounts,
// dates ("dd/MM/yyyy") and texts, each written into its field (a stored row put into edit first). The
// window posts the row with its own buttons, or the grid when the user moves to another row.
class GradeDigitavel : public ui::DbGrid {
    Q_OBJECT
public:
    explicit GradeDigitavel(QWidget* parent = nullptr);
    void setEditableColumns(const QStringList& fields);
    const QStringList& editableColumns() const { return editable_; }
    // Writes a typed text into a field of the current row; false (after telling the user) when the text
    // is no value of the field's kind or the row refused the edit.
    bool writeText(const QString& field, const QString& text);

signals:
    // The user entered the grid (not a cell editor handing the focus back).
    void entered();

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    QStringList editable_;
};
