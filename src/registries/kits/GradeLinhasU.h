#pragma once

#include "DbGrid.h"

#include <QStringList>

// A lines grid whose shaded amount columns the user types into. A typed cell is written into the line
// (put in edit) and the grid asks for the line to be written back; so do entering and leaving the grid
// and moving to another column. The grid never adds a line of its own.
class EditableLinesGrid : public ui::DbGrid {
    Q_OBJECT
public:
    explicit EditableLinesGrid(QWidget* parent = nullptr);
    void setEditableColumns(const QStringList& fields);
    const QStringList& editableColumns() const { return editable_; }
    // A cell editor closed: the focus it hands back to the grid is no entering of the grid.
    void cellEditorClosed() { editorClosing_ = true; }

signals:
    void writeBackRequested();
    void focusEntered();
    void focusLeft();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    QStringList editable_;
    bool editorClosing_ = false; // the focus coming back from a cell editor
};
