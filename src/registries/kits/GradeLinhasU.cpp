/*
 * Lets the user type amounts directly into the shaded cells of a data grid and tells the owner
 * when the line needs writing back. The delegate reads the typed text, puts the line in edit and
 * sets the field, then closes the editor and emits writeBackRequested. The grid emits the same
 * signal on focus changes made by the user and on column changes. Nothing here posts or commits;
 * that is left to whoever handles the signal. A closing cell editor sets editorClosing_, which the
 * next focusInEvent consumes.
 */
#include "GradeLinhasU.h"

#include "AmountCellEditor.h"
#include "AmountText.h"
#include "DbError.h"
#include "FieldLink.h"
#include "Money.h"
#include "Query.h"

#include <QApplication>
#include <QFocusEvent>

#include <utility>

namespace {
// Editable cells are shaded and edited as amounts.
class AmountDelegate : public ui::AmountCellEditor {
public:
    explicit AmountDelegate(EditableLinesGrid* grid)
        : ui::AmountCellEditor(grid, [this](QWidget* editor, const QString& fieldName,
                                            const QString& text) { escreve(editor, fieldName, text); }),
          grid_(grid) {
        connect(this, &QAbstractItemDelegate::closeEditor, grid, [grid] { grid->cellEditorClosed(); });
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (grid_->editableColumns().contains(fieldName(index)))
            option->backgroundBrush = QColor(0xFF, 0xFF, 0xE0);
    }

private:
    // Without an active query holding at least one row the text is dropped, so typing can't start
    // a line. Unreadable text leaves the field as it was.
    void escreve(QWidget* editor, const QString& fieldName, const QString& text) {
        db::Query* q = grid_->query();
        if (!q || !q->Active() || q->IsEmpty()) return;
        db::Field& f = q->FieldByName(fieldName);
        const std::optional<db::Money> value = ui::readAmountCell(text, f);
        if (!value) return;
        try {
            // A line already in edit or insert keeps its state, so earlier pending changes stay
            // with this one.
            if (q->State() == db::DataSetState::Browse) q->Edit();
            f.setAsMoney(*value);
        } catch (const db::EAbort&) {
            // An abort ends quietly, while a database error is shown later; neither reaches the
            // write-back request below.
            return;
        } catch (const db::DbError& e) {
            ui::FieldLink::errorLater(e.message());
            return;
        }
        // The editor is closed before the line is written back, so a refusal leaves none behind.
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        emit grid_->writeBackRequested();
    }
    EditableLinesGrid* grid_;
};
} // namespace

EditableLinesGrid::EditableLinesGrid(QWidget* parent) : ui::DbGrid(parent) {
    setItemDelegate(new AmountDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
}

void EditableLinesGrid::setEditableColumns(const QStringList& fields) {
    editable_ = fields;
    queryModel()->setEditableFields(fields);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

namespace {
bool userFocus(const QFocusEvent* e) {
    // A message box or a popup taking the focus is no move of the user's.
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}
} // namespace

void EditableLinesGrid::focusInEvent(QFocusEvent* e) {
    ui::DbGrid::focusInEvent(e);
    emit focusEntered();
    // The flag is cleared on every focus entry, so it suppresses one request at most.
    const bool fromEditor = std::exchange(editorClosing_, false);
    if (userFocus(e) && !fromEditor) emit writeBackRequested();
}

void EditableLinesGrid::focusOutEvent(QFocusEvent* e) {
    ui::DbGrid::focusOutEvent(e);
    // The cell editor taking the focus keeps the user in the grid.
    if (QWidget* now = QApplication::focusWidget(); now && isAncestorOf(now)) return;
    emit focusLeft();
    if (userFocus(e)) emit writeBackRequested();
}

void EditableLinesGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    ui::DbGrid::currentChanged(current, previous);
    // Moving down within one column emits nothing here; going from column 2 to column 3 does.
    if (previous.isValid() && current.isValid() && current.column() != previous.column())
        emit writeBackRequested();
}
