#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Places of the visible desktop icons, in their order, on a desktop `largura` pixels wide: from (8, 24),
// 160 across and 73 down; a row holds icons while their count is not above (largura ÷ 160) − 2, the
// quotient kept to four decimal places.
QList<QPoint> Posicoes_Icones(int largura, int quantidade);

// The vertical form of a text: each character followed by a carriage return, the last one included.
QString LabelVertifical(const QString& texto);

// Where the company photo is drawn on a desktop of the given size: centred; stretched to the desktop
// keeping its proportions when `ampliado`, otherwise at its own size, shrunk only where it would not fit.
QRect Area_Foto(const QSize& desktop, const QSize& foto, bool ampliado);
