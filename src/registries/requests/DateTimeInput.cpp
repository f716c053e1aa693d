/*
 * Turns the masked text of a date and time into a QDateTime and back, keeping apart an empty
 * input, which becomes NULL, and an incomplete or impossible one, which is refused.
 */
#include "DateTimeInput.h"

#include "Field.h"
#include "Query.h"

#include <QRegularExpression>

namespace {
const QString kFormat = QStringLiteral("dd/MM/yyyy hh:mm");
}

DateTimeInput::DateTimeInput(QWidget* parent) : DbEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999 99:99;_"));
}

std::optional<QVariant> DateTimeInput::momentFromText(const QString& text) {
    QString digits = text;
    digits.remove(QRegularExpression("[^0-9]"));
    // Without digits only the mask's separators and blanks are left, so the input counts as empty.
    if (digits.isEmpty()) return QVariant();
    static const QRegularExpression shape(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s+(\d{1,2}):(\d{2})\s*$)");
    const QRegularExpressionMatch m = shape.match(QString(text).remove('_'));
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt());
    // 31/02/2024 10:00 fits the pattern but is no real day, so it is refused here.
    if (!d.isValid() || !t.isValid()) return std::nullopt;
    return QVariant(QDateTime(d, t));
}

QString DateTimeInput::textForDisplay() const {
    const db::Field* f = link().field();
    if (!f || !link().query()->Active() || f->IsNull()) return {};
    return f->Value().toDateTime().toString(kFormat);
}

QString DateTimeInput::invalidTextMessage() const {
    return QStringLiteral("Data e hora inválidas!");
}
