#pragma once

#include "RadioChoice.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

// Choosing as a user does: a click on a radio button's circle, an item of a drop-down by its text.
namespace input {

inline void choose(RadioChoice* rg, int index) {
    QRadioButton* b = rg->button(index);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

inline void pick(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
}

} // namespace input
