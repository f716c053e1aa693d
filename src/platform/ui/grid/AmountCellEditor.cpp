/*
 * Edits grid cells in a line edit and passes a changed text to the writer callback instead of the
 * model, at most once per editor.
 */
#include "AmountCellEditor.h"

#include "AmountText.h"
#include "DbGrid.h"
#include "Query.h"

#include <QLineEdit>

namespace ui {

AmountCellEditor::AmountCellEditor(DbGrid* grid, Writer write)
    : QStyledItemDelegate(grid), grid_(grid), write_(std::move(write)) {}

QString AmountCellEditor::fieldName(const QModelIndex& index) const {
    return grid_->queryModel()->fieldName(index.column());
}

// The mark sits on the editor widget, not on the delegate, so each new editor starts unwritten.
bool AmountCellEditor::firstWrite(QWidget* editor) {
    if (editor->property("written").toBool()) return false;
    editor->setProperty("written", true);
    return true;
}

QWidget* AmountCellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    // A column without a field, or one that isAmount turns down, gets a plain line edit.
    if (const db::Field* f = grid_->queryModel()->field(index.column()); f && isAmount(*f))
        guardAmountCell(editor, *f, takesNegative(*f));
    return editor;
}

void AmountCellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* e = static_cast<QLineEdit*>(editor);
    e->setText(index.data().toString());
    e->selectAll();
}

void AmountCellEditor::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    // The mark is taken before the comparison, so leaving with an unchanged text also uses up the
    // editor's one write.
    if (!firstWrite(editor)) return;
    const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    if (text == index.data().toString().trimmed()) return;
    write_(editor, fieldName(index), text);
}

} // namespace ui
