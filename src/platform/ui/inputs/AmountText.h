#pragma once

#include <QValidator>
#include <QVariant>

namespace ui {

// Typing rule of amount inputs: digits, "." before the decimal comma, one decimal comma and at most
// `decimals` digits after it.
class AmountValidator : public QValidator {
    Q_OBJECT
public:
    explicit AmountValidator(int decimals = 2, QObject* parent = nullptr);
    void setDecimals(int decimals) { decimals_ = decimals; }
    int decimals() const { return decimals_; }
    State validate(QString& input, int& pos) const override;

    // Whole digits accepted before the comma (NUMERIC(15,2) holds 13).
    static constexpr int kMaxWholeDigits = 13;

private:
    int decimals_;
};

// The amount a text stands for: "1.234,56" is 1234.56, "1.234" is 1234, "12.5" is 12.5; NULL (invalid)
// for a text without digits.
QVariant amountFromText(const QString& text);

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
