/*
 * Right-aligned amount box bound to a field. The validator's format governs what can be typed, how
 * the text is read into a value and which message a refusal gives, while a separate display format
 * shapes the field's value on screen. setDecimals changes both together.
 */
#include "DbCurrencyEdit.h"

#include "AmountText.h"
#include "Field.h"
#include "Query.h"

namespace ui {

DbCurrencyEdit::DbCurrencyEdit(QWidget* parent) : DbEdit(parent) {
    validator_ = guardAmountInput(this, db::AmountFormat{}, [this] { return label(); });
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectAllOnEntry(true);
}

void DbCurrencyEdit::setDecimals(int decimals) {
    validator_->setDecimals(decimals);
    // 2 decimals give "#,##0.00"; 0 or fewer leave out the decimal point.
    format_ = decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'))
                           : QStringLiteral("#,##0");
}

int DbCurrencyEdit::decimals() const {
    return validator_->decimals();
}

QString DbCurrencyEdit::label() const {
    const db::Field* f = link().field();
    return f ? f->DisplayLabel : QString();
}

QString DbCurrencyEdit::textForDisplay() const {
    const db::Field* f = link().field();
    if (!f || !link().query()->Active()) return {};
    return db::formatValue(f->Value(), format_, f->DataType(), f->Scale());
}

std::optional<QVariant> DbCurrencyEdit::valueFromText(const QString& text) const {
    const db::TypedAmount lido = db::readTypedAmount(text, validator_->format());
    // An empty box is a valid entry that gives a null value; nullopt is kept for text that makes
    // no amount.
    if (lido.state == db::TypedAmount::State::Empty) return QVariant();
    if (!lido.isAmount()) return std::nullopt;
    // a column held as a double (an IOF rate of six decimals) takes every decimal typed
    return typedAmountValue(lido, link().field());
}

QString DbCurrencyEdit::invalidTextMessage() const {
    return amountRefusalMessage(db::readTypedAmount(text(), validator_->format()).state, validator_->format(),
                                label());
}

} // namespace ui
