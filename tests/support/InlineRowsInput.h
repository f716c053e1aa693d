#pragma once

#include "InlineRowsGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// Typing into the cells of a grid (an InlineRowsGrid or another typed grid) as a user does: the keyboard
// to the cell, F2, then the drop-down or the amount with Enter.
namespace inline_rows {

inline int columnOf(ui::DbGrid* g, const QString& field) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->queryModel()->fieldName(c) == field) return c;
    return -1;
}
// Moves to a column of the grid's current row with the keyboard and opens its cell editor (F2).
inline QWidget* openCell(ui::DbGrid* g, const QString& field) {
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Home);
    for (int c = 0; c < columnOf(g, field); ++c)
        QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_F2);
    return QApplication::focusWidget();
}
// Picks a name in the grid's name cell of the current row through its drop-down.
inline void pickName(InlineRowsGrid* g, const QString& name) {
    auto* cb = qobject_cast<QComboBox*>(openCell(g, g->lookupField()));
    ASSERT_TRUE(cb) << "no drop-down";
    const int i = cb->findText(name);
    ASSERT_GE(i, 0) << name.toStdString();
    cb->setCurrentIndex(i);
    emit cb->activated(i);
}
// Types an amount into a cell of the current row and confirms it with Enter.
inline void typeCell(ui::DbGrid* g, const QString& field, const QString& text) {
    auto* e = qobject_cast<QLineEdit*>(openCell(g, field));
    ASSERT_TRUE(e) << "no cell editor";
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents(); // the delegate writes an Enter'd cell on the next turn of the loop
}

} // namespace inline_rows
