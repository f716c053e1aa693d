/*
 * Turns typed text into amounts for edit boxes and grid cells, and explains refused text.
 * db::readTypedAmount does the reading both while the user types, through a validator, and when a
 * cell is read, so both follow one db::AmountFormat. The validator remembers why it last refused a
 * text; an event filter on the box notes whether the input came from a paste or a drop, and only
 * then shows that reason. A separate validator covers whole numbers.
 */
#include "AmountText.h"

#include "Field.h"
#include "FieldLink.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace ui {

using Lido = db::TypedAmount::State;

AmountValidator::AmountValidator(int decimals, QObject* parent) : QValidator(parent) {
    format_.decimals = decimals;
    format_.wholeDigits = kMaxWholeDigits;
}

QValidator::State AmountValidator::validate(QString& input, int&) const {
    const Lido s = db::readTypedAmount(input, format_).state;
    switch (s) {
    // An empty box is acceptable, so the user can clear an amount and leave the field.
    case Lido::Empty:
    case Lido::Amount:
        return Acceptable;
    case Lido::Partial:
        return Intermediate;
    case Lido::Invalid:
    case Lido::TooLong:
        break;
    }
    // Kept before refusing, because the paste message is built later from lastRefusal() and must
    // tell too many digits from text that is no amount.
    lastRefusal_ = s;
    return Invalid;
}

// With an empty label and a wholeDigitsTaken() of 13, TooLong gives "O valor aceita no máximo 13
// dígitos antes da vírgula!"; any other state gives the general invalid-value message.
QString amountRefusalMessage(Lido state, const db::AmountFormat& format, const QString& label) {
    if (state == Lido::TooLong) {
        const QString limite = QString::number(format.wholeDigitsTaken()) + " dígitos antes da vírgula!";
        return label.isEmpty() ? "O valor aceita no máximo " + limite
                               : "O campo \"" + label + "\" aceita no máximo " + limite;
    }
    return label.isEmpty() ? QStringLiteral("Valor inválido!") : "Valor inválido no campo \"" + label + "\"!";
}

namespace {

// Tells the user why a paste or a drop left the box as it was. A typed key the box's validator drops
// passes without a word, as the amount key filter drops it, and a text the program puts in is no user's
// paste.
class PasteGuard : public QObject {
public:
    // Child of the box, so it lives exactly as long as the box it watches.
    PasteGuard(QLineEdit* edit, std::function<QString()> message)
        : QObject(edit), message_(std::move(message)) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::inputRejected, this, [this] {
            if (!pasting_) return;
            // Cleared before the message, so one paste warns once and a key refused later stays
            // silent.
            pasting_ = false;
            FieldLink::warnLater(message_());
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
            // The filter sees the key before the box does, so the flag is already set when the
            // paste is refused; any other key clears it.
            pasting_ = static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // the middle button pastes the selection
            pasting_ = static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton;
            break;
        case QEvent::ContextMenu: // "Colar" runs inside the menu
        case QEvent::Drop:
            pasting_ = true;
            break;
        case QEvent::KeyRelease:
            pasting_ = false;
            break;
        default:
            break;
        }
        // The event is only observed; returning true would keep it from the box.
        return false;
    }

private:
    std::function<QString()> message_;
    bool pasting_ = false;
};

} // namespace

AmountValidator* guardAmountInput(QLineEdit* edit, const db::AmountFormat& format,
                                  std::function<QString()> label) {
    auto* v = new AmountValidator(format.decimals, edit);
    // Replaces the whole format set by the constructor, so the limit on whole digits comes from
    // the caller's format and not from kMaxWholeDigits.
    v->setFormat(format);
    edit->setValidator(v);
    // The label is asked for at each refusal, so a box bound to another field later names the
    // right one. The validator pointer stays good because box, validator and guard share one
    // owner.
    tellRefusedPaste(edit, [v, label = std::move(label)] {
        return amountRefusalMessage(v->lastRefusal(), v->format(), label());
    });
    return v;
}

void tellRefusedPaste(QLineEdit* edit, std::function<QString()> message) {
    new PasteGuard(edit, std::move(message));
}

bool heldAsDouble(const db::Field& f) {
    // Scale is negative for decimals: a NUMERIC with scale -6 is below -4 and counts as a double,
    // while -4 and -2 stay Money.
    return f.DataType() == db::FieldType::Float || f.DataType() == db::FieldType::Double ||
           (f.DataType() == db::FieldType::Numeric && f.Scale() < -db::Money::kDecimals);
}

QVariant typedAmountValue(const db::TypedAmount& lido, const db::Field* f) {
    // Without a field the value is written as Money.
    if (f && heldAsDouble(*f)) return QVariant(lido.toDouble());
    return QVariant::fromValue(lido.value);
}

db::AmountFormat amountFormatOf(const db::Field&, bool negative) {
    db::AmountFormat format;
    // a cell takes four decimals whatever the column: the column rounds what it stores
    format.decimals = db::Money::kDecimals;
    format.negative = negative;
    return format;
}

namespace {

QString columnLabel(const db::Field& f) {
    return f.DisplayLabel.isEmpty() ? f.FieldName() : f.DisplayLabel;
}

} // namespace

AmountValidator* guardAmountCell(QLineEdit* editor, const db::Field& f, bool negative) {
    return guardAmountInput(editor, amountFormatOf(f, negative), columnLabel(f));
}

std::optional<db::Money> readAmountCell(const QString& text, const db::Field& f, bool negative) {
    const db::AmountFormat format = amountFormatOf(f, negative);
    const QString label = columnLabel(f);
    const db::TypedAmount lido = db::readTypedAmount(text, format);
    // orZero() turns an empty cell into zero, so only text that is no amount goes on to the error
    // and the empty result.
    if (const std::optional<db::Money> v = lido.orZero()) return v;
    if (lido.state == Lido::TooLong)
        FieldLink::errorLater(amountRefusalMessage(lido.state, format, label));
    else
        FieldLink::errorLater("'" + text + "' não é um valor válido" + " para o campo \"" + label + "\"");
    return std::nullopt;
}

WholeNumberValidator::WholeNumberValidator(qint64 maximum, QObject* parent)
    : QValidator(parent), maximum_(maximum) {}

QValidator::State WholeNumberValidator::validate(QString& input, int&) const {
    // isDigit() also accepts digits of other scripts, so the limit of 128 keeps the input to 0-9.
    for (const QChar c : input)
        if (!c.isDigit() || c.unicode() >= 128) return Invalid;
    if (input.isEmpty()) return Acceptable;
    bool ok = false;
    const qulonglong v = input.toULongLong(&ok);
    // A number too long for 64 bits fails the conversion and is refused like one above the
    // maximum. With a maximum of 100, "100" passes and "101" does not. No intermediate state is
    // needed, since adding digits never makes a number smaller.
    if (!ok || v > qulonglong(maximum_)) return Invalid;
    return Acceptable;
}

} // namespace ui
