/*
 * Builds a flat tool button that its parent owns.
 */
#include "FlatToolButton.h"

namespace ui {

QToolButton* flatToolButton(QWidget* parent, const QString& name, const QString& text, const QString& tip,
                            QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    // SP_CustomBase means no icon. With an icon, parent must not be null, as its style supplies
    // the picture.
    if (icon != QStyle::SP_CustomBase) {
        b->setIcon(parent->style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    b->setAutoRaise(true);
    return b;
}

} // namespace ui
