/*
 * Paints the zoom pictures of the preview tool bars in code, so no image files are needed, and
 * makes the buttons that carry them. Botao_Zoom asks Icone_Zoom for the picture, which desenho
 * paints once per kind on a transparent pixmap.
 */
#include "PreviewIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// Side of the pixmap and also the buttons' icon size; the coordinates below assume 24.
const int kLado = 24;

// A magnifying glass, its lens at the top left.
void lupa(QPainter& p) {
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 2));
    p.setBrush(QColor(0xdd, 0xea, 0xf7));
    p.drawEllipse(QRectF(2, 2, 14, 14));
    p.setPen(QPen(QColor(0x6b, 0x4a, 0x1f), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
}

QPixmap desenho(ZoomIcon kind) {
    QPixmap pixmap(kLado, kLado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen sinal(QColor(0x1f, 0x3b, 0x73), 2, Qt::SolidLine, Qt::FlatCap);
    switch (kind) {
    case ZoomIcon::Fit: {
        // A whole page with its corners marked.
        p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 12, 18));
        p.setPen(sinal);
        for (const QPointF& c : {QPointF(2, 2), QPointF(22, 2), QPointF(2, 22), QPointF(22, 22)}) {
            // Strokes run 4 units inwards from each corner: (22, 2) is joined to (18, 2) and (22,
            // 6).
            const qreal dx = c.x() < 12 ? 4 : -4, dy = c.y() < 12 ? 4 : -4;
            p.drawLine(c, c + QPointF(dx, 0));
            p.drawLine(c, c + QPointF(0, dy));
        }
        break;
    }
    case ZoomIcon::ZoomOut:
    case ZoomIcon::ZoomIn:
        lupa(p);
        p.setPen(sinal);
        // The lens is centred on (9, 9). Both kinds share this bar, and zooming in adds the
        // upright one.
        p.drawLine(QPointF(5, 9), QPointF(13, 9));
        if (kind == ZoomIcon::ZoomIn) p.drawLine(QPointF(9, 5), QPointF(9, 13));
        break;
    case ZoomIcon::Zoom100: {
        lupa(p);
        // "1:1" drawn as strokes, the same at any font.
        p.setPen(QPen(QColor(0x1f, 0x3b, 0x73), 1.5));
        p.drawLine(QPointF(6, 5.5), QPointF(6, 12.5));
        p.drawLine(QPointF(12, 5.5), QPointF(12, 12.5));
        p.setBrush(QColor(0x1f, 0x3b, 0x73));
        p.drawEllipse(QPointF(9, 7), 0.8, 0.8);
        p.drawEllipse(QPointF(9, 11), 0.8, 0.8);
        break;
    }
    }
    return pixmap;
}

} // namespace

QIcon Icone_Zoom(ZoomIcon kind) {
    // Must keep the order of ZoomIcon, whose value is the index. Built at the first call, because
    // pixmaps need a running QGuiApplication.
    static const QIcon icones[] = {QIcon(desenho(ZoomIcon::Fit)), QIcon(desenho(ZoomIcon::ZoomOut)),
                                   QIcon(desenho(ZoomIcon::ZoomIn)), QIcon(desenho(ZoomIcon::Zoom100))};
    return icones[int(kind)];
}

// The button belongs to the parent, which deletes it.
QToolButton* Botao_Zoom(QWidget* parent, const char* name, ZoomIcon kind, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(tip);
    b->setToolTip(tip);
    b->setIcon(Icone_Zoom(kind));
    b->setIconSize(QSize(kLado, kLado));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    return b;
}
