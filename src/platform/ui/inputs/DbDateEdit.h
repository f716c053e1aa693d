#pragma once

#include "DbEdit.h"

#include <QDate>

class QCalendarWidget;
class QFrame;

namespace ui {

// Date input "dd/MM/yyyy" with a calendar popup (the button inside the input, Alt+Down or F4). An empty
// input writes NULL; a date is written once it is complete and valid; leaving an incomplete or impossible
// date is refused with "Data inválida!" and the field's date is shown again.
class DbDateEdit : public DbEdit {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);

    // The date shown (invalid when empty or incomplete).
    QDate date() const;

    void showCalendar();
    // The popup while it is open (nullptr otherwise).
    QCalendarWidget* calendar() const;

    // The date a text "d/M/yyyy" stands for: nullopt while incomplete or impossible, NULL when empty.
    static std::optional<QVariant> dateFromText(const QString& text);

protected:
    QString textForDisplay() const override;
    QString textForEditing() const override { return textForDisplay(); }
    std::optional<QVariant> valueFromText(const QString& text) const override { return dateFromText(text); }
    QString invalidTextMessage() const override;
    void applyFieldSettings() override {}
    void setShownText(const QString& text) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(const QDate& date);

    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

} // namespace ui
