/*
 * Turns typed text or a calendar pick into a date in the bound field. Typed text goes through
 * DbEdit, which calls dateFromText on each edit and writes the result if there is one. A picked
 * day goes through pick straight to the link, and the refresh after it redraws the text. The
 * calendar opens on the date in the text, not the field's, and is built on first use and then
 * kept.
 */
#include "DbDateEdit.h"

#include "Clock.h"
#include "Field.h"
#include "Query.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ui {

namespace {

const QString kFormat = QStringLiteral("dd/MM/yyyy");

QIcon calendarIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(180, 40, 40));
    // Three rows of four marks at x 3, 6, 9, 12 and y 7, 9, 11, all inside the outline, which ends
    // at 14.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.fillRect(3 + c * 3, 7 + r * 2, 2, 1, QColor(60, 60, 60));
    return QIcon(pm);
}

// The popup frame: Esc closes it.
class CalendarPopup : public QFrame {
public:
    explicit CalendarPopup(QWidget* parent) : QFrame(parent, Qt::Popup) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setAttribute(Qt::WA_WindowPropagation);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            hide();
            return;
        }
        QFrame::keyPressEvent(event);
    }
};

} // namespace

DbDateEdit::DbDateEdit(QWidget* parent) : DbEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999;_"));
    QAction* open = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    open->setToolTip(QStringLiteral("Calendário"));
    connect(open, &QAction::triggered, this, &DbDateEdit::showCalendar);
}

std::optional<QVariant> DbDateEdit::dateFromText(const QString& text) {
    QString digitsOnly = text;
    // With the mask on, an untouched input still holds its slashes, so emptiness is judged without
    // them and "//" gives NULL rather than an incomplete date.
    digitsOnly.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    if (digitsOnly.isEmpty()) return QVariant();
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3) return std::nullopt;
    QStringList clean;
    for (QString part : parts)
        clean << part.remove(QLatin1Char('_')).trimmed();
    // Day and month may have one digit, the year needs all four: "1_/2_/2024" becomes 1 February
    // 2024, while "01/02/24" counts as incomplete.
    if (clean[0].isEmpty() || clean[0].size() > 2 || clean[1].isEmpty() || clean[1].size() > 2 ||
        clean[2].size() != 4)
        return std::nullopt;
    // Digits only: a sign would give a year before the first one the database holds.
    for (const QString& part : clean)
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const QDate d(clean[2].toInt(), clean[1].toInt(), clean[0].toInt());
    // QDate rejects days that do not exist, such as 31/02/2024.
    if (!d.isValid() || d.year() < 1) return std::nullopt;
    return QVariant(d);
}

QDate DbDateEdit::date() const {
    const std::optional<QVariant> v = dateFromText(text());
    return v ? v->toDate() : QDate();
}

QString DbDateEdit::textForDisplay() const {
    const db::Field* f = link().field();
    if (!f || !link().query()->Active()) return {};
    const QVariant v = f->Value();
    if (!v.isValid()) return {};
    return f->AsDate().toString(kFormat);
}

QString DbDateEdit::invalidTextMessage() const {
    return QStringLiteral("Data inválida!");
}

void DbDateEdit::setShownText(const QString& text) {
    if (text.isEmpty()) {
        // "//" is what text() returns for the mask with nothing typed; setting it again would only
        // move the user's cursor.
        if (!date().isValid() && this->text() == QLatin1String("//")) return;
        setText(QString());
        setCursorPosition(0);
        return;
    }
    DbEdit::setShownText(text);
}

void DbDateEdit::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) ||
        event->key() == Qt::Key_F4) {
        showCalendar();
        return;
    }
    DbEdit::keyPressEvent(event);
}

QCalendarWidget* DbDateEdit::calendar() const {
    // The popup is hidden, not destroyed, after use, so its visibility tells whether it is open.
    return popup_ && popup_->isVisible() ? calendar_ : nullptr;
}

void DbDateEdit::showCalendar() {
    if (isReadOnly()) return;
    if (!popup_) {
        popup_ = new CalendarPopup(this);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setGridVisible(true);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::clicked, this, &DbDateEdit::pick);
        connect(calendar_, &QCalendarWidget::activated, this, &DbDateEdit::pick);
    }
    const QDate shown = date();
    // An empty or half-typed date opens the calendar on today.
    calendar_->setSelectedDate(shown.isValid() ? shown : os::Clock::today());
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    // DbEdit::focusOutEvent ignores this focus reason, so opening the calendar does not refuse or
    // reset a half-typed date.
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DbDateEdit::pick(const QDate& date) {
    popup_->hide();
    // Checked again because the input may have become read-only while the popup was open.
    if (isReadOnly() || !date.isValid()) return;
    if (link().write(QVariant(date))) link().refresh();
}

} // namespace ui
