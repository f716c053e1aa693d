#pragma once

#include <QString>
#include <functional>

class QWidget;

// Runs `entered` when the input gets the focus and `left` when the user leaves it (another window or a
// popup taking the focus is no leaving); both under the window base's guard. Either may be empty.
void watchFocus(QWidget* input, std::function<void()> entered, std::function<void()> left);

// Tells the user (kind "Alerta") and gives the focus back to the input once the leaving that ran the
// check is over.
void warnAndRefocus(const QString& text, QWidget* input);
