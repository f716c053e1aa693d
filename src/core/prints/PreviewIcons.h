#pragma once

#include <QIcon>

class QToolButton;
class QWidget;

// The pictures of the previews' zoom buttons, one set for both previews.
enum class ZoomIcon { Fit, ZoomOut, ZoomIn, Zoom100 };
QIcon Icone_Zoom(ZoomIcon kind);

// A zoom button of a preview tool bar: its picture only, the text as its hint.
QToolButton* Botao_Zoom(QWidget* parent, const char* name, ZoomIcon kind, const QString& tip);
