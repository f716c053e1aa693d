#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <vector>

class QFontMetricsF;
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
// The family drawn for a design family: reports are measured and drawn with the installed DejaVu
// families whatever other fonts the machine has, so a layout never depends on them.
QString pinnedFamily(const QFont& design);
// The design font in its pinned family, with its pixel size in drawing units.
QFont drawingFont(const QFont& design);

// One line of a laid out text, in millimetres from the text's top, and its text without the spaces
// or line break that end it.
struct LaidLine {
    qreal top = 0;
    qreal height = 0;
    QString text;
};
// The lines of a text in a box `widthMm` wide (word-wrapped when `flags` has Qt::TextWordWrap; a word wider
// than the box broken too when it also has Qt::TextWrapAnywhere), each
// line break ("\r\n", "\r" or "\n") starting a line, the font's leading between lines: the engine measures,
// splits and draws texts with these lines alone.
std::vector<LaidLine> layOutLines(const QString& text, const QFont& design, qreal widthMm, int flags);
// Whether layOutLines would give the text at most one line, told without laying it out: no line
// break in it and, when it wraps, narrower than the box by more than a drawing unit (`metrics` of the
// drawing font on the drawing device). False when unsure; the caller then lays the text out.
bool fitsOneLine(const QString& text, const QFontMetricsF& metrics, qreal widthMm, int flags);
// Whether a text holds a line break or another control character (a tab among them).
bool hasControlCharacter(const QString& text);
// Lays the text of `layout` out as one line, as wide as it needs, its top-left corner at the origin.
QTextLine layOutOneLine(QTextLayout& layout);
// Where QPainter::drawText(box, flags, text) puts a one-line text of natural width `width`,
// horizontal advance `advance` and height `height` (drawing units): the top-left corner of its line,
// in 64ths of a unit cut toward zero as QPainter keeps positions, and whether the text goes past the
// box and is to be clipped to it.
struct LinePlace {
    QPointF origin;
    bool clip = false;
};
LinePlace placeLine(const QRectF& box, int flags, qreal width, qreal advance, qreal height);
// The width of a text on one line in the design font, in millimetres, as the engine draws it.
qreal widthOf(const QString& text, const QFont& design);
// The height of laid lines in millimetres.
qreal heightOf(const std::vector<LaidLine>& lines);
// Where several laid lines of a text in `box` (drawing units) are drawn: each line's box, as wide as the
// text's, the block aligned down the box as `flags` say. Each line is drawn in its box with
// lineFlags(flags).
std::vector<QRectF> lineBoxes(const QRectF& box, int flags, const std::vector<LaidLine>& lines);
// The flags a line of several is drawn with: aligned across as the text, from its box's top, unclipped.
int lineFlags(int flags);
// A 2540 dpi device, on which one pixel is one drawing unit, for rich-text layout.
QPaintDevice* drawingDevice();
// A rich-text document laid out in drawing units for a box `widthMm` wide.
void setUpDocument(QTextDocument& document, const QString& html, const QFont& design, qreal widthMm);

} // namespace report::units
