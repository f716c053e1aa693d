#pragma once

#include <QLabel>

namespace ui {

// " N. TELA: " and the screen number (empty for a number below 1), with the hint that explains it.
class ScreenNumberLabel : public QLabel {
    Q_OBJECT
public:
    explicit ScreenNumberLabel(QWidget* parent = nullptr);

    void setNumber(int number);
    int number() const { return number_; }

    static QString textFor(int number);

private:
    int number_ = 0;
};

} // namespace ui
