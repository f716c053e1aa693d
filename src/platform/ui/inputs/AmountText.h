#pragma once

#include "TypedAmount.h"

#include <QValidator>
#include <QVariant>

#include <functional>
#include <optional>

class QLineEdit;

namespace db {
class Field;
}

namespace ui {

// Typing rule of amount inputs: what db::readTypedAmount reads as an amount is acceptable, what more
// typing can still make one ("1.", ",") intermediate, anything else refused.
class AmountValidator : public QValidator {
    Q_OBJECT
public:
    explicit AmountValidator(int decimals = 2, QObject* parent = nullptr);
    void setDecimals(int decimals) { format_.decimals = decimals; }
    int decimals() const { return format_.decimals; }
    void setFormat(const db::AmountFormat& format) { format_ = format; }
    const db::AmountFormat& format() const { return format_; }
    State validate(QString& input, int& pos) const override;

    // Whole digits accepted before the comma (NUMERIC(15,2) holds 13).
    static constexpr int kMaxWholeDigits = 13;

    // The reading of the last text refused.
    db::TypedAmount::State lastRefusal() const { return lastRefusal_; }

private:
    db::AmountFormat format_;
    mutable db::TypedAmount::State lastRefusal_ = db::TypedAmount::State::Invalid;
};

// The message for a text that is no amount of that format; `label` names the field ("Valor Pago"),
// empty for none.
QString amountRefusalMessage(db::TypedAmount::State state, const db::AmountFormat& format,
                             const QString& label = {});

// Puts the typing rule on an amount box. A key that would make no amount is dropped, as the amount
// key filter drops it; a pasted or dropped text that is no amount (or has digits too many for the
// column) is refused with a message naming `label`.
AmountValidator* guardAmountInput(QLineEdit* edit, const db::AmountFormat& format,
                                  std::function<QString()> label);
inline AmountValidator* guardAmountInput(QLineEdit* edit, const db::AmountFormat& format,
                                         const QString& label = {}) {
    return guardAmountInput(edit, format, [label] { return label; });
}

// Whether a numeric column holds a double (a floating column, or a NUMERIC of more than four decimals).
bool heldAsDouble(const db::Field& f);
// The value an input writes into `f` for an amount read from typed text: every decimal typed for a column
// held as a double, Money otherwise.
QVariant typedAmountValue(const db::TypedAmount& lido, const db::Field* f);

// Any box with a validator: a pasted or dropped text the validator refuses is told with `message`, a
// typed key it drops passes without a word.
void tellRefusedPaste(QLineEdit* edit, std::function<QString()> message);

// How an amount column's cell reads typed text: four decimals (the column rounds what it stores), a
// leading "-" only when `negative`.
db::AmountFormat amountFormatOf(const db::Field& f, bool negative = false);

// The typing rule of amountFormatOf(f, negative) on a grid cell's editor, refusals naming the column.
AmountValidator* guardAmountCell(QLineEdit* editor, const db::Field& f, bool negative = false);
// A grid cell's text read as an amount of that column: empty is zero; a text that is no amount is told,
// naming the column, and gives nothing.
std::optional<db::Money> readAmountCell(const QString& text, const db::Field& f, bool negative = false);

// Typing rule of whole-number inputs: digits only, up to maximum.
class WholeNumberValidator : public QValidator {
    Q_OBJECT
public:
    explicit WholeNumberValidator(qint64 maximum, QObject* parent = nullptr);
    void setMaximum(qint64 maximum) { maximum_ = maximum; }
    State validate(QString& input, int& pos) const override;

private:
    qint64 maximum_;
};

} // namespace ui
