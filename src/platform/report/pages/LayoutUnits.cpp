/*
 * Turns design fonts and texts into measurements and positions that come out the same on each
 * machine. Fonts are mapped to pinned families with pixel sizes in drawing units, and measured
 * against a fixed in-memory device instead of the real output. Texts are split into lines in
 * millimetres, which lineBoxes turns back into drawing units for the painter. fitsOneLine and
 * placeLine serve the shorter path for single-line texts, so their results must agree with
 * layOutLines and QPainter::drawText.
 */
#include "LayoutUnits.h"

#include <QRegularExpression>

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QTextDocument>
#include <QTextLayout>

namespace report::units {

qreal pointSizeOf(const QFont& design) {
    // QFont reports -1 here when its size was set in pixels; 16 pixels then give 16 * 72 / 96 = 12
    // points. A font with neither size counts as 10 points.
    const qreal points = design.pointSizeF();
    if (points > 0) return points;
    if (design.pixelSize() > 0) return design.pixelSize() * 72.0 / 96.0;
    return 10.0;
}

QString pinnedFamily(const QFont& design) {
    static const QStringList mono{"courier new", "courier", "lucida console",   "consolas",
                                  "monospace",   "draft",   "dejavu sans mono", "liberation mono"};
    static const QStringList serif{"times new roman", "times",        "georgia",
                                   "serif",           "dejavu serif", "liberation serif"};
    // Names are compared trimmed and in lower case, so the lists must stay in lower case. The
    // fixed-width test comes first and wins when the name says serif but the style hint says
    // monospace.
    const QString family = design.family().trimmed().toLower();
    if (mono.contains(family) || design.styleHint() == QFont::Monospace ||
        design.styleHint() == QFont::TypeWriter)
        return QStringLiteral("DejaVu Sans Mono");
    if (serif.contains(family) || design.styleHint() == QFont::Serif) return QStringLiteral("DejaVu Serif");
    return QStringLiteral("DejaVu Sans");
}

QFont drawingFont(const QFont& design) {
    QFont font(design);
    // One family and its own fallback: no alias of the machine's font configuration takes part.
    font.setFamilies({pinnedFamily(design), QStringLiteral("DejaVu Sans")});
    // A 10 point font is 3.528 mm high, so it gets 353 pixels. The minimum of 1 is there because
    // QFont refuses a pixel size of zero.
    font.setPixelSize(qMax(1, qRound(pointsToMm(pointSizeOf(design)) * kPerMm)));
    // Hinting would shift glyph widths to whole pixels of one device, and lines measured here
    // would no longer match those drawn at another scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPaintDevice* drawingDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 100 units per mm make 100000 dots per metre, that is 2540 dpi. The image is built once
        // and lives until the program ends, so callers never delete the pointer.
        const int dotsPerMeter = qRound(kPerMm * 1000.0);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

void setUpDocument(QTextDocument& document, const QString& html, const QFont& design, qreal widthMm) {
    document.documentLayout()->setPaintDevice(drawingDevice());
    // Qt's default margin would move the text inward and narrow its lines.
    document.setDocumentMargin(0);
    document.setDefaultFont(drawingFont(design));
    document.setHtml(html);
    document.setTextWidth(widthMm * kPerMm);
}

std::vector<LaidLine> layOutLines(const QString& text, const QFont& design, qreal widthMm, int flags) {
    // CR LF, a lone CR and a lone LF all break the line.
    QString laid = text;
    // The pair is replaced first; otherwise its CR and LF would each become a separator and add an
    // empty line.
    laid.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    laid.replace(u'\r', QChar::LineSeparator);
    laid.replace(u'\n', QChar::LineSeparator);
    const QFont font = drawingFont(design);
    // A phone's area code stays with its number: "(41) 3333-4444" never breaks after "(41)". The breaks are
    // found on a copy holding a non-breaking space there; the lines keep the text as given.
    static const QRegularExpression areaCode(QStringLiteral("(?<=\\(\\d{2}\\)|\\(\\d{3}\\)) (?=\\d)"));
    QString breaking = laid;
    // One character replaces one character, so positions in `breaking` are valid in `laid` too;
    // the mid() below relies on it.
    breaking.replace(areaCode, QString(QChar(QChar::Nbsp)));
    QTextLayout layout(breaking, font, drawingDevice());
    QTextOption option;
    if (!(flags & Qt::TextWordWrap))
        option.setWrapMode(QTextOption::ManualWrap);
    else
        option.setWrapMode((flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                          : QTextOption::WordWrap);
    layout.setTextOption(option);
    // Some fonts report a negative leading, which would make lines overlap.
    const qreal leading = qMax<qreal>(0, QFontMetricsF(font, drawingDevice()).leading());
    std::vector<LaidLine> lines;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthMm * kPerMm);
        if (!lines.empty()) y += leading;
        line.setPosition(QPointF(0, y));
        QString part = laid.mid(line.textStart(), line.textLength());
        // The separator that ended the line is part of its range and would break the line again
        // when drawn; trailing spaces would push right-aligned text away from the edge.
        while (!part.isEmpty() && (part.back() == QChar::LineSeparator || part.back().isSpace()))
            part.chop(1);
        lines.push_back(LaidLine{y / kPerMm, line.height() / kPerMm, part});
        y += line.height();
    }
    layout.endLayout();
    return lines;
}

bool hasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x85 || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    return false;
}

QTextLine layOutOneLine(QTextLayout& layout) {
    // Keeps the shaped glyphs after the layout ends, so that a later glyphRuns() call need not
    // shape the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than a line of text gets in drawing units, so the line is not wrapped for lack of
    // room.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return line;
}

bool fitsOneLine(const QString& text, const QFontMetricsF& metrics, qreal widthMm, int flags) {
    // Line breaks and other control characters (tabs included) go the long way.
    if (hasControlCharacter(text)) return false;
    // Without wrapping only a line break can start a second line, so the width does not matter.
    if (!(flags & Qt::TextWordWrap)) return true;
    // The spare unit absorbs rounding differences from the real layout: in a 50 mm box an advance
    // of 4998 passes, while 4999 is left to layOutLines.
    return metrics.horizontalAdvance(text) < widthMm * kPerMm - 1;
}

// The natural width decides whether the text leaves the box, while the advance decides where it
// starts. Right-aligned in a box 1000 wide at x 0, a text of width 300 and advance 304.3 is tested
// from 700 but drawn from 695.7, cut to 695.6875.
LinePlace placeLine(const QRectF& box, int flags, qreal width, qreal advance, qreal height) {
    qreal x = 0;
    qreal y = 0;
    if (flags & Qt::AlignBottom)
        y = box.height() - height;
    else if (flags & Qt::AlignVCenter)
        y = (box.height() - height) / 2;
    if (flags & Qt::AlignRight)
        x = box.width() - width;
    else if (flags & Qt::AlignHCenter)
        x = (box.width() - width) / 2;
    const QRectF bounds(box.x() + x, box.y() + y, width, height);
    LinePlace place;
    // Text larger than its box gives a negative offset when centred or aligned right or bottom, so
    // it sticks out on the near side and is caught here as well.
    place.clip = !(flags & Qt::TextDontClip) && !box.contains(bounds);
    if (flags & Qt::AlignRight)
        x = box.width() - advance;
    else if (flags & Qt::AlignHCenter)
        x = (box.width() - advance) / 2;
    place.origin = QPointF(std::trunc((box.x() + x) * 64) / 64, std::trunc((box.y() + y) * 64) / 64);
    return place;
}

qreal widthOf(const QString& text, const QFont& design) {
    const QFontMetricsF metrics(drawingFont(design), drawingDevice());
    return metrics.horizontalAdvance(text) / kPerMm;
}

qreal heightOf(const std::vector<LaidLine>& lines) {
    // Tops already include the leading, so the last line's bottom is the height of the whole
    // block.
    return lines.empty() ? 0 : lines.back().top + lines.back().height;
}

std::vector<QRectF> lineBoxes(const QRectF& box, int flags, const std::vector<LaidLine>& lines) {
    qreal top = box.top();
    // Negative when the lines are higher than the box; bottom alignment then starts above the box
    // and centring overflows equally at both ends. With 1000 units of box and 6 mm of lines, 400
    // are spare and a centred block starts 200 down.
    const qreal spare = box.height() - heightOf(lines) * kPerMm;
    if (flags & Qt::AlignBottom)
        top += spare;
    else if (flags & Qt::AlignVCenter)
        top += spare / 2;
    std::vector<QRectF> boxes;
    boxes.reserve(lines.size());
    for (const LaidLine& line : lines)
        boxes.emplace_back(box.left(), top + line.top * kPerMm, box.width(), line.height * kPerMm);
    return boxes;
}

int lineFlags(int flags) {
    // Wrapping is dropped so that a finished line is not split again, and vertical alignment
    // because lineBoxes has already applied it. Clipping, where wanted, is for the caller to set
    // around the whole block.
    return (flags & ~(Qt::TextWordWrap | Qt::AlignVertical_Mask)) | Qt::AlignTop | Qt::TextDontClip;
}

} // namespace report::units
