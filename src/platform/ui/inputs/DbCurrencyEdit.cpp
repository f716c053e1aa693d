#include "DbCurrencyEdit.h"

#include "AmountText.h"
#include "Field.h"
#include "Query.h"

namespace ui {

DbCurrencyEdit::DbCurrencyEdit(QWidget* parent) : DbEdit(parent), validator_(new AmountValidator(2, this)) {
    setValidator(validator_);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectAllOnEntry(true);
}

void DbCurrencyEdit::setDecimals(int decimals) {
    validator_->setDecimals(decimals);
    format_ = decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'))
                           : QStringLiteral("#,##0");
}

int DbCurrencyEdit::decimals() const {
    return validator_->decimals();
}

QString DbCurrencyEdit::textForDisplay() const {
    const db::Field* f = link().field();
    if (!f || !link().query()->Active()) return {};
    return db::formatValue(f->Value(), format_, f->DataType(), f->Scale());
}

std::optional<QVariant> DbCurrencyEdit::valueFromText(const QString& text) const {
    return amountFromText(text);
}

} // namespace ui
