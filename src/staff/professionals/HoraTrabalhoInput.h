#pragma once

#include "DbEdit.h"

// A time of day ("hh:mm") bound to a time field, typed through the mask "90:00": an empty box is NULL,
// an impossible time (25:00) is refused, Backspace or the character 127 empties the time at once.
class HoraTrabalhoInput : public ui::DbEdit {
    Q_OBJECT
public:
    explicit HoraTrabalhoInput(QWidget* parent = nullptr);

    // The time a text stands for: NULL when nothing is typed, nullopt while incomplete or impossible.
    static std::optional<QVariant> horaFromText(const QString& text);
    // The box shows a text that makes no time (a save must not take the field's older value).
    bool textoInvalido() const { return !horaFromText(text()).has_value(); }
    // Empties the time (the record is put into edit first); false when the record refused the edit.
    bool limpar();

protected:
    QString textForDisplay() const override;
    QString textForEditing() const override { return textForDisplay(); }
    std::optional<QVariant> valueFromText(const QString& text) const override { return horaFromText(text); }
    QString invalidTextMessage() const override;
    void applyFieldSettings() override {}
    void keyPressEvent(QKeyEvent* event) override;
};
