/*
 * Composes receipts column by column and hands the finished document to the dot-matrix preview.
 * The base class handles alignment and the current position, then passes text to writeText and
 * line ends to writeLineEnd. The raw printer turns these at once into page file content with size
 * codes and form feeds; the canvas printer collects lines in memory and draws them later on a
 * QPrinter. Either way beginDoc comes first, and endDoc completes the page file before opening the
 * preview, whose result it returns.
 */
#include "TextPrinters.h"

#include "GeralU.h"
#include "PreviewMatricialU.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QPrinter>

namespace {

const QString kCrLfTextPrinters = QStringLiteral("\r\n");

// n / d rounded to the nearest whole number, halves to even (n, d > 0).
int roundHalfEven(qint64 n, qint64 d) {
    const qint64 q = n / d;
    // Doubling the remainder compares it with half of d without fractions: 5/2 is a tie on even 2
    // and stays 2, 7/2 is a tie on odd 3 and becomes 4.
    const qint64 r2 = 2 * (n % d);
    if (r2 > d || (r2 == d && q % 2 != 0)) return int(q + 1);
    return int(q);
}

// The page file and the preview that shows it; canvas documents print through `canvas`.
bool showPreview(const std::function<void(TFPreviewMatricial*)>& setUp) {
    auto* preview = createForm<TFPreviewMatricial>(nullptr);
    // The form may be freed while it is open; the guard then turns null and the preview's
    // file-wide flag supplies the answer.
    QPointer<TFPreviewMatricial> guard(preview);
    // Receipts are one continuous text: the preview shows it as one page.
    preview->linesPerPage = 0;
    if (setUp) setUp(preview);
    Abre_Form(preview, 2);
    return guard ? guard->Impresso : TFPreviewMatricial::lastPrinted();
}

// Accented letters as their plain letters: the fixed map first, then any other letter with an accent.
QString plainLetters(const QString& text) {
    QString out = Retira_Acentos(text);
    for (QChar& c : out)
        if (c.unicode() >= 0x80 && c.decompositionTag() == QChar::Canonical) c = c.decomposition().front();
    return out;
}

QFont receiptFont(const QString& family, const CanvasTextPrinter::Line& line) {
    QFont font;
    font.setFamilies({family, QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(line.pointSize);
    font.setBold(line.bold);
    return font;
}

} // namespace

// ---- TextPrinter ---------------------------------------------------------------------------------

void TextPrinter::printAt(int column, const QString& text, bool endLine) {
    QString clean = text;
    // Done before measuring, one blank for one character, so a stray line break or tab cannot
    // upset the column count.
    for (QChar& c : clean)
        if (c.unicode() < 32 || c.unicode() == 127) c = ' ';
    const int width = alignWidth();
    const int length = int(clean.size());
    // Text as long as the width or longer is neither padded nor cut. With width 40, ten characters
    // get 30 blanks in front when right-aligned and 15 when centred.
    if (length < width && align == TextAlign::Right) clean.prepend(QString(width - length, ' '));
    if (length < width && align == TextAlign::Center) clean.prepend(QString((width - length) / 2, ' '));
    const QString blanks = column > position_ ? QString(column - position_, ' ') : QString();
    if (!blanks.isEmpty() || !clean.isEmpty()) writeText(blanks + clean);
    position_ = column + int(clean.size());
    if (endLine) newLine();
}

void TextPrinter::printChars(int column, QChar character, int count, bool endLine) {
    printAt(column, QString(qMax(0, count), character), endLine);
}

void TextPrinter::newLine(int count) {
    for (int i = 0; i < count; ++i) {
        writeLineEnd();
        position_ = 0;
    }
}

// ---- RawTextPrinter ------------------------------------------------------------------------------

int RawTextPrinter::widened(int columns, Size size, Pitch pitch) {
    if (columns <= 0) return 0;
    // For 40 columns, condensed gives 68 at 10 characters per inch and 67 at 12, large condensed
    // 34 and large 20. Large condensed on 50 columns is 42.5, which rounds to the even 42.
    switch (size) {
    case Size::Condensed:
        // Condensed is 17 characters per inch from 10, 20 from 12.
        return pitch == Pitch::Cpi10 ? roundHalfEven(qint64(columns) * 17, 10)
                                     : roundHalfEven(qint64(columns) * 20, 12);
    case Size::LargeCondensed:
        return roundHalfEven(qint64(columns) * 85, 100);
    case Size::Large:
        return roundHalfEven(columns, 2);
    case Size::Default:
        break;
    }
    return columns;
}

int RawTextPrinter::alignWidth() const {
    return widened(columns, size, pitch);
}

// States pitch, condensed and double width in full each time, on or off, so a line does not
// inherit the mode of the one before.
QString RawTextPrinter::lineStartCodes() const {
    using namespace printer_code;
    const QString pitchCode = pitch == Pitch::Cpi10 ? Pitch10 : Pitch12;
    switch (size) {
    case Size::Condensed:
        return pitchCode + CondensedOn + DoubleWidthOff;
    case Size::LargeCondensed:
        return pitchCode + CondensedOn + DoubleWidthOn;
    case Size::Large:
        return pitchCode + CondensedOff + DoubleWidthOn;
    case Size::Default:
        break;
    }
    return pitchCode + CondensedOff + DoubleWidthOff;
}

void RawTextPrinter::beginDoc() {
    lineCount_ = 0;
    lineBegun_ = false;
    pageJustBroken_ = false;
    resetPosition();
    file_.open(printFilePath());
    file_.write(printer_code::Draft + printer_code::LineSpacing6);
}

void RawTextPrinter::writeText(const QString& text) {
    // Codes wait for the first text of a line, so blank lines carry none, and a size changed in
    // mid-line reaches the printer with the next line.
    if (!lineBegun_) {
        file_.write(lineStartCodes());
        lineBegun_ = true;
    }
    pageJustBroken_ = false;
    file_.write(plainLetters(text));
}

void RawTextPrinter::writeLineEnd() {
    file_.write(kCrLfTextPrinters);
    lineBegun_ = false;
    pageJustBroken_ = false;
    ++lineCount_;
    // With 66 lines and 3 kept free, the form feed follows the 63rd line end, and counting starts
    // again.
    if (autoNewPage && lineCount_ >= lines - autoNewPageLines) {
        file_.write(printer_code::FormFeed);
        lineCount_ = 0;
        pageJustBroken_ = true;
    }
}

bool RawTextPrinter::endDoc(bool formFeed) {
    // A page that just ended needs no second form feed: no blank sheet.
    if (formFeed && !pageJustBroken_) file_.write(printer_code::FormFeed);
    file_.write(printer_code::Reset);
    file_.close();
    return showPreview({});
}

void RawTextPrinter::abortDoc() {
    try {
        file_.close();
    } catch (const PrintFileError&) {
        // The document's own failure is the one reported.
    }
}

// ---- CanvasTextPrinter ---------------------------------------------------------------------------

CanvasTextPrinter::Line& CanvasTextPrinter::currentLine() {
    if (!lineOpen_) {
        lines_.append(Line{QString(), fontSize, bold});
        lineOpen_ = true;
    }
    return lines_.last();
}

void CanvasTextPrinter::beginDoc() {
    lines_.clear();
    lineOpen_ = false;
    resetPosition();
}

void CanvasTextPrinter::writeText(const QString& text) {
    currentLine().text += text;
}

void CanvasTextPrinter::writeLineEnd() {
    // Called for its side effect: a line end with no text before it still adds an empty line.
    currentLine();
    lineOpen_ = false;
}

QStringList CanvasTextPrinter::textLines() const {
    QStringList out;
    for (const Line& l : lines_)
        out << l.text;
    return out;
}

// Font size plus a quarter, then the extra spacing: 8 points at 10 percent give 8 * 1.25 * 1.1 =
// 11 points. Negative spacing counts as 0.
double CanvasTextPrinter::linePitchPoints(const Line& line) const {
    return line.pointSize * 1.25 * (100 + qMax(0, lineSpacing)) / 100.0;
}

QPageSize CanvasTextPrinter::pageSize() const {
    // A fixed-pitch character is 0.6 of the font size wide; a little room for a substituted font.
    double width = 0;
    double height = 0;
    // The widest line sets the width and the pitches add up to the height: 40 characters at 8
    // points need 41 * 0.63 * 8 = 206.64 points, and 20 lines at a pitch of 11 need 220. The
    // 72-point minimum below gives even an empty document a real page size.
    for (const Line& l : lines_) {
        width = qMax(width, (l.text.size() + 1) * 0.63 * l.pointSize);
        height += linePitchPoints(l);
    }
    width = qMax(width, 72.0) + 2 * kMarginPoints;
    height = qMax(height, 72.0) + 2 * kMarginPoints + 4;
    return QPageSize(QSizeF(width, height), QPageSize::Point, QStringLiteral("Comprovante"),
                     QPageSize::ExactMatch);
}

void CanvasTextPrinter::setUpPrinter(QPrinter& printer) const {
    // Without full-page mode the painter's origin lies inside the margins, which print() relies on
    // when it starts at 0, 0.
    printer.setFullPage(false);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(pageSize());
    printer.setPageMargins(QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints),
                           QPageLayout::Point);
}

void CanvasTextPrinter::print(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintFileError(QStringLiteral("Não foi possível iniciar a impressão na impressora \"%1\".")
                                 .arg(printer.printerName()));
    const double scale = printer.resolution() / 72.0;
    const double pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // A printer that makes copies itself gets one pass; otherwise the document is drawn copyCount
    // times, each further copy on a new page.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0) printer.newPage();
        double y = 0;
        for (const Line& line : lines_) {
            const double pitch = linePitchPoints(line) * scale;
            // The y > 0 test draws a line taller than the page at the top instead of leaving a
            // blank page before it; the extra 1 tolerates small rounding differences.
            if (y > 0 && y + pitch > pageHeight + 1) {
                printer.newPage();
                y = 0;
            }
            painter.setFont(receiptFont(fontName, line));
            const QFontMetricsF metrics(painter.font(), &printer);
            painter.drawText(QPointF(0, y + metrics.ascent()), line.text);
            y += pitch;
        }
    }
    painter.end();
}

bool CanvasTextPrinter::endDoc() {
    PrintPageFile file;
    file.open(printFilePath());
    for (const QString& l : textLines())
        file.write(l + kCrLfTextPrinters);
    file.close();
    // The lambdas keep `this`, so this object has to outlive their use by the preview.
    return showPreview([this](TFPreviewMatricial* preview) {
        preview->canvasSetUp = [this](QPrinter& printer) { setUpPrinter(printer); };
        preview->canvasPrint = [this](QPrinter& printer) { print(printer); };
    });
}
