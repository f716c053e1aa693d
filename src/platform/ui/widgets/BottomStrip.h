#pragma once

#include <QFrame>

class QAbstractButton;
class QHBoxLayout;

namespace ui {

class ScreenNumberLabel;

// Panel along the bottom of a window: the screen number on the left, buttons on the right.
class BottomStrip : public QFrame {
    Q_OBJECT
public:
    explicit BottomStrip(QWidget* parent = nullptr);

    ScreenNumberLabel* screenNumberLabel() const { return number_; }
    // Shows the number; the label is hidden for a number below 1.
    void setScreenNumber(int number);
    // Buttons line up left to right in the order added, against the right edge.
    void addButton(QAbstractButton* button);
    // Any other widget for the right-hand group.
    void addWidget(QWidget* widget);
    void setBackgroundColor(const QColor& color);

private:
    ScreenNumberLabel* number_;
    QHBoxLayout* buttons_;
};

} // namespace ui
