#include "GradeDigitavel.h"

#include "DbError.h"
#include "FieldLink.h"
#include "FormatoFinanceiro.h"
#include "GeralU.h"
#include "Money.h"
#include "Query.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(GradeDigitavel* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return new QLineEdit(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(index.data().toString());
        static_cast<QLineEdit*>(editor)->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (editor->property("written").toBool()) return;
        editor->setProperty("written", true);
        const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
        if (text == index.data().toString().trimmed()) return;
        grid_->writeText(grid_->queryModel()->fieldName(index.column()), text);
    }

private:
    GradeDigitavel* grid_;
};

} // namespace

GradeDigitavel::GradeDigitavel(QWidget* parent) : ui::DbGrid(parent) {
    setItemDelegate(new CellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
}

void GradeDigitavel::setEditableColumns(const QStringList& fields) {
    editable_ = fields;
    queryModel()->setEditableFields(fields);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

bool GradeDigitavel::writeText(const QString& fieldName, const QString& text) {
    db::Query* q = query();
    if (!q || !q->Active()) return false;
    db::Field& f = q->FieldByName(fieldName);
    QVariant value;
    bool ok = true;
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
            if (f.DataType() == db::FieldType::Numeric || f.Scale() < 0) {
                const std::optional<db::Money> m = Valor_Digitado(text);
                ok = m.has_value();
                if (m) value = QVariant::fromValue(*m);
            } else {
                value = text.toLongLong(&ok);
            }
            break;
        case db::FieldType::Float:
        case db::FieldType::Double:
            if (const std::optional<db::Money> m = Valor_Digitado(text))
                value = m->toDouble();
            else
                ok = false;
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
        if (q->State() == db::DataSetState::Browse) {
            if (q->IsEmpty()) return false;
            q->Edit();
        }
        if (value.userType() == qMetaTypeId<db::Money>())
            f.setAsMoney(value.value<db::Money>());
        else
            f.setValue(value);
    } catch (const db::EAbort&) {
        return false;
    }
    return true;
}

void GradeDigitavel::confirmaEdicao() {
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GradeDigitavel::confirmaAntes(QAbstractButton* botao) {
    connect(botao, &QAbstractButton::pressed, this, [this] { confirmaEdicao(); });
}

void GradeDigitavel::focusInEvent(QFocusEvent* e) {
    ui::DbGrid::focusInEvent(e);
    // A message box or a closing cell editor handing the focus back is no entering.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason &&
        e->reason() != Qt::OtherFocusReason)
        emit entered();
}
