/*
 * Carries the text typed into a grid cell to the field of the query's current row. The cell editor
 * hands its text to writeText, which converts it by the field's type and only then puts the row
 * into edit; confirmaEdicao forces that path for a cell still open. The cell editor and writeText
 * both ask isAmount and takesNegative, so they agree on what a column accepts. Posting the row is
 * not done here.
 */
#include "GradeDigitavel.h"

#include "AmountCellEditor.h"
#include "AmountText.h"
#include "DbError.h"
#include "FieldLink.h"
#include "GeralU.h"
#include "Money.h"
#include "Query.h"

#include <QAbstractButton>
#include <QFocusEvent>

GradeDigitavel::GradeDigitavel(QWidget* parent) : ui::DbGrid(parent) {
    auto* editor =
        new ui::AmountCellEditor(this, [this](QWidget*, const QString& fieldName, const QString& text) {
            writeText(fieldName, text);
        });
    // Both callbacks look at the grid when they are called, so columns named later through
    // setSignedColumns count as well.
    editor->isAmount = [this](const db::Field& f) { return isAmount(f); };
    editor->takesNegative = [this](const db::Field& f) { return takesNegative(f); };
    setItemDelegate(editor);
    setSelectionBehavior(QAbstractItemView::SelectItems);
}

void GradeDigitavel::setEditableColumns(const QStringList& fields) {
    editable_ = fields;
    queryModel()->setEditableFields(fields);
    // AnyKeyPressed lets the user type straight over a cell without opening it first.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

bool GradeDigitavel::writeText(const QString& fieldName, const QString& text) {
    db::Query* q = query();
    if (!q || !q->Active()) return false;
    db::Field& f = q->FieldByName(fieldName);
    QVariant value;
    bool ok = true;
    // An empty text skips the conversion for every field type and goes on as an invalid QVariant.
    if (!text.isEmpty()) {
        switch (f.DataType()) {
        case db::FieldType::Date:
            value = QDate::fromString(text, "dd/MM/yyyy");
            ok = value.toDate().isValid();
            break;
        case db::FieldType::SmallInt:
        case db::FieldType::Integer:
        case db::FieldType::BigInt:
        case db::FieldType::Numeric:
        case db::FieldType::Float:
        case db::FieldType::Double:
            if (isAmount(f)) {
                const std::optional<db::Money> m = ui::readAmountCell(text, f, takesNegative(f));
                // An unreadable amount ends here, without the message given further down for dates
                // and whole numbers.
                if (!m) return false;
                // a floating column takes the amount's double
                const bool flutuante =
                    f.DataType() == db::FieldType::Float || f.DataType() == db::FieldType::Double;
                value = flutuante ? QVariant(m->toDouble()) : QVariant::fromValue(*m);
            } else {
                // Whole numbers only: "12,5" clears ok and is refused below.
                value = text.toLongLong(&ok);
            }
            break;
        default:
            value = text;
        }
    }
    if (!ok) {
        ui::FieldLink::errorLater("'" + text + "' não é um valor válido");
        return false;
    }
    try {
        // The text is already converted at this point, so a bad one never puts the row into edit.
        // A row being edited or inserted is written directly; an empty list has no row to edit.
        if (q->State() == db::DataSetState::Browse) {
            if (q->IsEmpty()) return false;
            q->Edit();
        }
        if (value.userType() == qMetaTypeId<db::Money>())
            f.setAsMoney(value.value<db::Money>());
        else
            f.setValue(value);
    } catch (const db::EAbort&) {
        // An abort counts as the row refusing the edit and becomes false; other exceptions go on
        // to the caller.
        return false;
    }
    return true;
}

void GradeDigitavel::setSignedColumns(const QStringList& fields) {
    signed_ = fields;
}

bool GradeDigitavel::isAmount(const db::Field& f) {
    switch (f.DataType()) {
    case db::FieldType::Numeric:
    case db::FieldType::Float:
    case db::FieldType::Double:
        return true;
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
        // An integer column with a negative scale holds decimals: 1250 at scale -2 is 12,50.
        return f.Scale() < 0;
    default:
        return false;
    }
}

bool GradeDigitavel::takesNegative(const db::Field& f) const {
    return signed_.contains(f.FieldName(), Qt::CaseInsensitive);
}

void GradeDigitavel::confirmaEdicao() {
    if (state() != QAbstractItemView::EditingState) return;
    // While a cell is being edited, its index widget is the editor. The commit has to come before
    // the close, which discards the editor together with its text.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GradeDigitavel::confirmaAntes(QAbstractButton* botao) {
    // A button emits pressed before clicked, so the field holds the typed text by the time the
    // click handler runs.
    connect(botao, &QAbstractButton::pressed, this, [this] { confirmaEdicao(); });
}

void GradeDigitavel::focusInEvent(QFocusEvent* e) {
    ui::DbGrid::focusInEvent(e);
    // A message box or a closing cell editor handing the focus back is no entering.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason &&
        e->reason() != Qt::OtherFocusReason)
        emit entered();
}
