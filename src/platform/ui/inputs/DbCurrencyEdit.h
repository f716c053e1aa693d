#pragma once

#include "DbEdit.h"

namespace ui {

class AmountValidator;

// Amount input: shows the value as "#,##0.00" (pt-BR), right-aligned; takes what db::readTypedAmount
// reads as an amount of two decimals; clicking or entering it selects the whole text.
class DbCurrencyEdit : public DbEdit {
    Q_OBJECT
public:
    explicit DbCurrencyEdit(QWidget* parent = nullptr);

    // Decimals typed and shown (2 unless set); the display format follows.
    void setDecimals(int decimals);
    int decimals() const;
    void setDisplayFormat(const QString& format) { format_ = format; }
    const QString& displayFormat() const { return format_; }

protected:
    QString textForDisplay() const override;
    QString textForEditing() const override { return textForDisplay(); }
    std::optional<QVariant> valueFromText(const QString& text) const override;
    QString invalidTextMessage() const override;
    void applyFieldSettings() override {}

private:
    // The field's label, named in the refusals.
    QString label() const;

    AmountValidator* validator_;
    QString format_ = QStringLiteral("#,##0.00");
};

} // namespace ui
