/*
 * Prints a label's text at an angle by computing the turned text's bounding box and the point in
 * it where the text starts. On painting, the prepared caption is measured in drawing units, boxOf
 * turns that size into a box and start point, and the results are scaled back to millimetres. The
 * fill goes to the sink before the text, so the text lies over it.
 */
#include "QRRotuloGiradoU.h"

#include "GlobaisRelatorioU.h"
#include "LayoutUnits.h"

#include <QFontMetricsF>

#include <cmath>

using namespace report;

namespace {

// Nearest integer, halves to even.
int roundEven(qreal value) {
    return int(std::nearbyint(value));
}

} // namespace

TQRRotuloGirado::TQRRotuloGirado(const QRectF& geometryMm, const QString& caption, const QFont& font)
    : Label(geometryMm, caption) {
    QFont f(font);
    // The comparison is case-sensitive, and only the family changes: size and style stay as
    // passed.
    if (f.family() == QLatin1String("MS Sans Serif") || f.family() == QLatin1String("System"))
        f.setFamily(QStringLiteral("Arial"));
    setFont(f);
}

void TQRRotuloGirado::setAngle(int degrees) {
    angle_ = degrees % 360;
}

TQRRotuloGirado::Box TQRRotuloGirado::boxOf(int angle, qreal w, qreal h) {
    // A negative angle compares as a large unsigned number: the last quadrant.
    const unsigned a = static_cast<unsigned>(angle);
    qreal c;
    if (a < 90)
        c = 90 - angle;
    else if (a < 180)
        c = angle - 90;
    else if (a < 270)
        c = 270 - angle;
    else
        c = angle - 270;
    c = c * M_PI / 180.0;
    // Each projection is rounded before it is summed, so the box sides and the start point share
    // the same whole numbers. With w = 100, h = 20 and angle 90, c is 0, giving a 20 x 100 box
    // with the text starting at (0, 100), its bottom left.
    const int A = roundEven(w * std::sin(c));
    const int B = roundEven(h * std::cos(c));
    const int C = roundEven(w * std::cos(c));
    const int D = roundEven(h * std::sin(c));
    Box box;
    box.width = A + B;
    box.height = C + D;
    if (a < 90)
        box.start = QPoint(0, C);
    else if (a < 180)
        box.start = QPoint(A, C + D);
    else if (a < 270)
        box.start = QPoint(A + B, D);
    else
        box.start = QPoint(B, 0);
    return box;
}

int TQRRotuloGirado::npShift(int startY) {
    return roundEven(startY * 120.0 / 237.0);
}

TextItem::Content TQRRotuloGirado::content(const PrintContext& context) const {
    Content result = Label::content(context);
    // The handler edits the local result, after the base class has filled it in.
    if (OnPrint) OnPrint(const_cast<TQRRotuloGirado&>(*this), result.text);
    return result;
}

void TQRRotuloGirado::paintContent(const QRectF& rect, ItemSink& sink) const {
    const QString caption = preparedText();
    // Measured in the page's drawing units, as it is drawn.
    const QFontMetricsF metrics(units::drawingFont(font()));
    const Box box = boxOf(angle_, metrics.horizontalAdvance(caption), metrics.height());
    const qreal unit = 1.0 / units::kPerMm;
    const QRectF area = AutoSize ? QRectF(rect.topLeft(), QSizeF(box.width * unit, box.height * unit))
                                 : QRectF(rect.topLeft(), geometry().size());
    if (!Transparent) paintFill(area, Color, sink);
    // An empty caption still gets its background, since the fill comes first.
    if (caption.isEmpty()) return;
    QPoint start = box.start;
    // A start y of 100 gives a shift of 51 and becomes 49; the box itself does not move.
    if (Impressao_NP == QLatin1String("NP")) start.ry() -= npShift(start.y());
    DisplayItem text;
    text.kind = DisplayItem::Kind::Text;
    text.rect = area;
    text.text = caption;
    text.font = font();
    text.color = color();
    text.angle = angle_;
    text.setOrigin(area.topLeft() + QPointF(start) * unit);
    sink.add(std::move(text));
}
