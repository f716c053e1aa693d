/*
 * Accepts whole numbers, with the validator limiting what can be typed and valueFromText making
 * the value that DbEdit writes.
 */
#include "DbIntegerEdit.h"

#include "AmountText.h"
#include "Field.h"

#include <limits>

namespace ui {

DbIntegerEdit::DbIntegerEdit(QWidget* parent)
    : DbEdit(parent), validator_(new WholeNumberValidator(std::numeric_limits<qint32>::max(), this)) {
    setValidator(validator_);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::optional<QVariant> DbIntegerEdit::valueFromText(const QString& text) const {
    if (text.isEmpty()) return QVariant();
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return QVariant(v);
}

// DbEdit::showValue runs this before it sets the text, so the limit follows the bound field's
// type: 32767 for SmallInt, 2147483647 unless the type is SmallInt or BigInt.
void DbIntegerEdit::applyFieldSettings() {
    const db::Field* f = field();
    qint64 maximum = std::numeric_limits<qint32>::max();
    if (f && f->DataType() == db::FieldType::SmallInt) maximum = std::numeric_limits<qint16>::max();
    if (f && f->DataType() == db::FieldType::BigInt) maximum = std::numeric_limits<qint64>::max();
    validator_->setMaximum(maximum);
}

} // namespace ui
