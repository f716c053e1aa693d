#pragma once

#include "DbEdit.h"

namespace ui {

class WholeNumberValidator;

// Whole-number input: digits only, up to the largest value of the field's type; right-aligned.
class DbIntegerEdit : public DbEdit {
    Q_OBJECT
public:
    explicit DbIntegerEdit(QWidget* parent = nullptr);

protected:
    std::optional<QVariant> valueFromText(const QString& text) const override;
    void applyFieldSettings() override;

private:
    WholeNumberValidator* validator_;
};

} // namespace ui
