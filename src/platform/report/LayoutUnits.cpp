/*
 * Converts design fonts to drawing units and lays out rich text in them, so font size, device
 * resolution and wrap width agree.
 */
#include "LayoutUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>

namespace report::units {

qreal pointSizeOf(const QFont& design) {
    const qreal points = design.pointSizeF();
    // pointSizeF() is -1 for a font sized in pixels; 16 pixels then give 12 points.
    if (points > 0) return points;
    if (design.pixelSize() > 0) return design.pixelSize() * 72.0 / 96.0;
    return 10.0;
}

QFont drawingFont(const QFont& design) {
    QFont font(design);
    // 10 points are 3.53 mm, so 353 pixels; the minimum of 1 is there because setPixelSize()
    // rejects zero.
    font.setPixelSize(qMax(1, qRound(pointsToMm(pointSizeOf(design)) * kPerMm)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPaintDevice* drawingDevice() {
    // Built once and shared; callers must not delete it.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kPerMm * 1000.0);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

void setUpDocument(QTextDocument& document, const QString& html, const QFont& design, qreal widthMm) {
    document.documentLayout()->setPaintDevice(drawingDevice());
    document.setDocumentMargin(0);
    document.setDefaultFont(drawingFont(design));
    document.setHtml(html);
    document.setTextWidth(widthMm * kPerMm);
}

} // namespace report::units
