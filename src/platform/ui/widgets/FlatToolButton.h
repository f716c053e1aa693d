#pragma once

#include <QStyle>
#include <QToolButton>

namespace ui {

// A flat tool-bar button: its caption, or only the standard icon when one is given.
QToolButton* flatToolButton(QWidget* parent, const QString& name, const QString& text, const QString& tip,
                            QStyle::StandardPixmap icon = QStyle::SP_CustomBase);

} // namespace ui
