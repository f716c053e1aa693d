#pragma once

#include "PreviewIcons.h"

#include <QImage>
#include <QToolButton>

#include <gtest/gtest.h>

// What both previews share: zoom buttons that show the common pictures only, and a fixed border.

struct ZoomButton {
    QToolButton* button;
    ZoomIcon picture;
};

inline QImage zoomImage(const QIcon& icon) {
    return icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
}

inline void expectZoomPictures(std::initializer_list<ZoomButton> buttons) {
    QList<QImage> seen;
    for (const ZoomButton& b : buttons) {
        const std::string name = b.button->objectName().toStdString();
        EXPECT_EQ(b.button->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
        EXPECT_EQ(zoomImage(b.button->icon()), zoomImage(Icone_Zoom(b.picture))) << name;
        EXPECT_FALSE(seen.contains(zoomImage(b.button->icon()))) << name << ": the same picture as another";
        seen << zoomImage(b.button->icon());
        EXPECT_FALSE(b.button->toolTip().isEmpty()) << name;
        EXPECT_NE(b.button->text(), "Ajustar") << name;
    }
}

// A preview opens maximised and the user (or the window manager) may still size it.
inline void expectMaximisedAndResizable(QWidget* window) {
    EXPECT_TRUE(window->isMaximized());
    const QSize size = window->size();
    EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    const QSize larger = size + QSize(100, 80);
    window->showNormal();
    window->resize(larger);
    EXPECT_EQ(window->size(), larger);
    window->showMaximized();
}
