#pragma once

#include "DbEdit.h"

// A date and time ("dd/MM/yyyy hh:mm") bound to a timestamp field.
class DateTimeInput : public ui::DbEdit {
    Q_OBJECT
public:
    explicit DateTimeInput(QWidget* parent = nullptr);

    // The moment a text stands for: nullopt while incomplete or impossible, NULL when empty.
    static std::optional<QVariant> momentFromText(const QString& text);

protected:
    QString textForDisplay() const override;
    QString textForEditing() const override { return textForDisplay(); }
    std::optional<QVariant> valueFromText(const QString& text) const override { return momentFromText(text); }
    QString invalidTextMessage() const override;
    void applyFieldSettings() override {}
};
