/*
 * Lets a document's child rows be edited inside the grid's cells. The delegate chooses the editor,
 * a combo box for the lookup column and the amount editor for the rest, and hands the result to
 * writeChoice or writeAmount instead of setting it through the model. Both put the current row
 * into edit through prepareRow before they touch a field, and neither posts it.
 */
#include "InlineRowsGrid.h"

#include "AmountCellEditor.h"
#include "AmountText.h"
#include "DbError.h"
#include "Money.h"
#include "Query.h"

#include <QComboBox>

namespace {

// Amounts typed in their cells; the lookup column picks one of the grid's choices.
class InlineDelegate : public ui::AmountCellEditor {
public:
    explicit InlineDelegate(InlineRowsGrid* grid)
        : ui::AmountCellEditor(grid, [grid](QWidget*, const QString& fieldName,
                                            const QString& text) { grid->writeAmount(fieldName, text); }),
          grid_(grid) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Grey only shows that a column is read only; what really opens for editing is decided by
        // the list given to the query model in updateEditable.
        if (!grid_->isEditableField(fieldName(index))) option->backgroundBrush = QColor(0xE0, 0xE0, 0xE0);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (fieldName(index) != grid_->lookupField())
            return AmountCellEditor::createEditor(parent, option, index);
        auto* cb = new QComboBox(parent);
        for (const InlineRowsGrid::Choice& c : grid_->choices())
            cb->addItem(c.name);
        // createEditor is const, while emitting the delegate's signals needs a non-const object.
        auto* self = const_cast<InlineDelegate*>(this);
        // A pick is stored at once, without waiting for the combo box to lose focus; the commit
        // must come before the close, while the editor still exists to be read.
        connect(cb, &QComboBox::activated, self, [self, cb] {
            emit self->commitData(cb);
            emit self->closeEditor(cb);
        });
        return cb;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // A name that is not among the choices gives index -1, so nothing is selected, and
        // setModelData then writes nothing.
        if (auto* cb = qobject_cast<QComboBox*>(editor))
            cb->setCurrentIndex(cb->findText(index.data().toString()));
        else
            AmountCellEditor::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* cb = qobject_cast<QComboBox*>(editor);
        if (!cb) return AmountCellEditor::setModelData(editor, model, index);
        // Picking the name already shown leaves the row alone, so a stored row is not put into
        // edit for no change.
        if (firstWrite(editor) && cb->currentIndex() >= 0 && cb->currentText() != index.data().toString())
            grid_->writeChoice(cb->currentIndex());
    }

private:
    InlineRowsGrid* grid_;
};

} // namespace

InlineRowsGrid::InlineRowsGrid(QWidget* parent) : ui::DbGrid(parent) {
    setItemDelegate(new InlineDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

void InlineRowsGrid::setLookup(const QString& nameField, const QString& keyField,
                               const QList<Choice>& choices) {
    nameField_ = nameField;
    keyField_ = keyField;
    choices_ = choices;
    updateEditable();
}

void InlineRowsGrid::setAmountColumns(const QStringList& fields) {
    amounts_ = fields;
    updateEditable();
}

// Rebuilds the whole list from both settings, so setLookup and setAmountColumns may be called in
// either order and repeated.
void InlineRowsGrid::updateEditable() {
    QStringList fields = amounts_;
    if (!nameField_.isEmpty()) fields << nameField_;
    queryModel()->setEditableFields(fields);
}

bool InlineRowsGrid::isEditableField(const QString& field) const {
    return field == nameField_ || amounts_.contains(field);
}

// A row already being inserted or edited is accepted before the empty test, and only a stored row
// needs Edit. An abort raised by Edit becomes false, while other errors go on to the caller.
bool InlineRowsGrid::prepareRow() {
    db::Query* q = query();
    if (!q || !q->Active()) return false;
    if (q->State() == db::DataSetState::Insert || q->State() == db::DataSetState::Edit) return true;
    if (q->IsEmpty()) return false;
    try {
        q->Edit();
    } catch (const db::EAbort&) {
        return false;
    }
    return true;
}

bool InlineRowsGrid::writeChoice(int choice) {
    // The position is checked first, so a bad one never puts the row into edit.
    if (choice < 0 || choice >= choices_.size() || !prepareRow()) return false;
    db::Query* q = query();
    q->FieldByName(keyField_).setValue(choices_[choice].key);
    q->FieldByName(nameField_).setValue(choices_[choice].name);
    // Emitted after both fields are set, so a listener reads the new key together with its name.
    emit keyChosen();
    return true;
}

bool InlineRowsGrid::writeAmount(const QString& field, const QString& text) {
    db::Field* campo = query() ? query()->FindField(field) : nullptr;
    if (!campo) return false;
    // The text is read before prepareRow, so an amount that cannot be read leaves a stored row out
    // of edit.
    const std::optional<db::Money> value = ui::readAmountCell(text, *campo);
    if (!value) return false;
    if (!prepareRow()) return false;
    db::Field& f = query()->FieldByName(field);
    // Empty text that gets this far is stored as null, not as zero.
    if (text.isEmpty())
        f.setValue(QVariant());
    else
        f.setAsMoney(*value);
    return true;
}
