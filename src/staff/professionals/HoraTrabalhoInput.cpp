/*
 * Edits a time of day bound to a field. What is typed passes through horaFromText, which also
 * backs textoInvalido, so saving and checking follow one rule. Clearing takes another path: limpar
 * writes NULL through the link and then empties the box itself.
 */
#include "HoraTrabalhoInput.h"

#include "DbError.h"
#include "Field.h"
#include "Query.h"

#include <QKeyEvent>
#include <QRegularExpression>

HoraTrabalhoInput::HoraTrabalhoInput(QWidget* parent) : DbEdit(parent) {
    setInputMask(QStringLiteral("09:99;_"));
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16);
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 24);
}

std::optional<QVariant> HoraTrabalhoInput::horaFromText(const QString& text) {
    QString digits = text;
    digits.remove(QRegularExpression("[^0-9]"));
    // The bare mask, colon and blanks without a digit, counts as NULL rather than as an incomplete
    // time.
    if (digits.isEmpty()) return QVariant();
    static const QRegularExpression shape(R"(^\s*(\d{1,2})\s*:(\d{2})\s*$)");
    // With the blanks removed, "_8:30" passes as 8:30, while "08:3_" fails for want of a second
    // minute digit.
    const QRegularExpressionMatch m = shape.match(QString(text).remove('_'));
    if (!m.hasMatch()) return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt());
    if (!t.isValid()) return std::nullopt;
    return QVariant(t);
}

QString HoraTrabalhoInput::textForDisplay() const {
    const db::Field* f = link().field();
    if (!f || !link().query() || !link().query()->Active() || f->IsNull()) return {};
    return f->AsTime().toString(QStringLiteral("hh:mm"));
}

QString HoraTrabalhoInput::invalidTextMessage() const {
    return QStringLiteral("Hora inválida!");
}

bool HoraTrabalhoInput::limpar() {
    db::Query* q = link().query();
    if (!q || !q->Active() || link().ownReadOnly()) return false;
    if (q->State() == db::DataSetState::Browse) {
        try {
            q->Edit();
        } catch (const db::EAbort&) {
            return false;
        }
    }
    // The box is emptied only after the write succeeds, so a refusal leaves the old text standing.
    if (!link().write(QVariant())) return false;
    setText(QString());
    setCursorPosition(0);
    return true;
}

void HoraTrabalhoInput::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace || event->text() == QString(QChar(127))) {
        limpar();
        event->accept();
        return;
    }
    DbEdit::keyPressEvent(event);
}
