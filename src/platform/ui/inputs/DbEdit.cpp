#include "DbEdit.h"

#include "AmountText.h"
#include "Field.h"
#include "Query.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include <algorithm>

namespace ui {

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    connect(&link(), &FieldLink::refreshNeeded, this, &DbEdit::showValue);
    connect(&link(), &FieldLink::readOnlyChanged, this, [this](bool ro) {
        setReadOnly(ro);
        link().refresh();
    });
    connect(&link(), &FieldLink::changed, this, &DbEdit::changed);
    connect(this, &QLineEdit::textEdited, this, &DbEdit::onTextEdited);
    connect(this, &QLineEdit::editingFinished, this, &DbEdit::onEditingFinished);
}

void DbEdit::setCharCase(CharCase charCase) {
    charCase_ = charCase;
}

QString DbEdit::textForDisplay() const {
    const db::Field* f = link().field();
    if (!f || !link().query()->Active()) return {};
    return f->DisplayText();
}

QString DbEdit::textForEditing() const {
    const db::Field* f = link().field();
    if (!f || !link().query()->Active()) return {};
    return f->AsString();
}

namespace {

// How a plain input reads a number field with decimals: a NUMERIC of one to four decimals, or a column held
// as a double (every decimal the reader takes); nullopt for other fields.
std::optional<db::AmountFormat> plainAmountFormat(const db::Field* f) {
    if (!f || !f->isNumeric()) return std::nullopt;
    if (db::isMoneyScale(f->Scale()))
        return db::AmountFormat{-f->Scale(), AmountValidator::kMaxWholeDigits, true};
    if (!heldAsDouble(*f)) return std::nullopt;
    const int decimals = f->DataType() == db::FieldType::Numeric
                             ? std::min(-f->Scale(), db::AmountFormat::kMaxDecimals)
                             : db::AmountFormat::kMaxDecimals;
    return db::AmountFormat{decimals, AmountValidator::kMaxWholeDigits, true};
}

} // namespace

std::optional<QVariant> DbEdit::valueFromText(const QString& text) const {
    if (text.isEmpty()) return QVariant();
    // an amount through the one reader of typed amounts, never the digits picked out of it
    if (const auto format = plainAmountFormat(link().field())) {
        const db::TypedAmount lido = db::readTypedAmount(text, *format);
        if (lido.state == db::TypedAmount::State::Empty) return QVariant();
        if (!lido.isAmount()) return std::nullopt;
        return typedAmountValue(lido, link().field());
    }
    return QVariant(text);
}

QString DbEdit::invalidTextMessage() const {
    if (const auto format = plainAmountFormat(link().field()))
        return amountRefusalMessage(db::readTypedAmount(currentText(), *format).state, *format,
                                    link().field()->DisplayLabel);
    return QStringLiteral("Valor inválido!");
}

void DbEdit::applyFieldSettings() {
    const db::Field* f = link().field();
    const bool text = f && (f->DataType() == db::FieldType::Char || f->DataType() == db::FieldType::VarChar);
    // Setting it again would reset the text, dropping the user's selection.
    const int length = text && f->Size() > 0 ? f->Size() : 32767;
    if (maxLength() != length) setMaxLength(length);
}

void DbEdit::setShownText(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    // Filled by the program, a long value shows its start; in the input the user is in, the cursor stays his.
    if (!hasFocus()) setCursorPosition(0);
}

void DbEdit::showValue() {
    // Runs inside FieldLink::refresh (filling) or on the input's own events.
    applyFieldSettings();
    const bool editingText = hasFocus() && !isReadOnly();
    setShownText(editingText ? textForEditing() : textForDisplay());
    pending_ = false;
}

void DbEdit::onTextEdited(const QString& edited) {
    if (link().isFilling() || isReadOnly()) return;
    if (charCase_ == CharCase::Upper) {
        const QString upper = edited.toUpper();
        if (upper != edited) {
            const int pos = cursorPosition();
            setText(upper);
            setCursorPosition(std::min<int>(pos, int(upper.size())));
        }
    }
    const std::optional<QVariant> value = valueFromText(currentText());
    if (!value) {
        pending_ = true;
        pendingError_ = invalidTextMessage();
        return;
    }
    QString error;
    if (link().write(*value, &error)) {
        pending_ = false;
    } else {
        pending_ = true;
        pendingError_ = error.isEmpty() ? invalidTextMessage() : error;
    }
}

QString DbEdit::unwrittenTextMessage() const {
    return pending_ && !isReadOnly() ? pendingError_ : QString();
}

void DbEdit::onEditingFinished() {
    if (!pending_ || isReadOnly()) return;
    pending_ = false;
    FieldLink::warnLater(pendingError_);
    link().refresh();
}

void DbEdit::focusInEvent(QFocusEvent* event) {
    // The edit text first, so that the base can select it on Tab.
    if (!isReadOnly() && !pending_) link().refresh();
    QLineEdit::focusInEvent(event);
}

void DbEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup or another window taking the focus is no leaving of the input.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    onEditingFinished();
    link().refresh();
}

void DbEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (selectAllOnEntry_ && event->button() == Qt::LeftButton && !hasSelectedText()) selectAll();
}

} // namespace ui
