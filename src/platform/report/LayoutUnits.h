#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;
class QTextDocument;

namespace report::units {

// Pages are kept in millimetres; they are drawn and measured in hundredths of a millimetre, so
// that fonts get pixel sizes large enough for exact metrics on any device.
constexpr qreal kPerMm = 100.0;
constexpr qreal kMmPerPoint = 25.4 / 72.0;

inline qreal pointsToMm(qreal points) {
    return points * kMmPerPoint;
}

// Point size of a design font (pixel sizes are taken as 96 dpi pixels).
qreal pointSizeOf(const QFont& design);
// The design font with its pixel size in drawing units.
QFont drawingFont(const QFont& design);
// A 2540 dpi device, on which one pixel is one drawing unit, for rich-text layout.
QPaintDevice* drawingDevice();
// A rich-text document laid out in drawing units for a box `widthMm` wide.
void setUpDocument(QTextDocument& document, const QString& html, const QFont& design, qreal widthMm);

} // namespace report::units
