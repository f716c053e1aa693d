/*
 * Rebuilds the pages as RTF paragraphs: one paragraph per text line, with a tab stop for each cell
 * and spacing before it that brings it to its height on the paper. Only text from collectTextLines
 * gets in. A first pass gathers fonts and colours, because RTF wants both tables ahead of the text
 * that refers to them by index. The second pass must apply the same fallback colour, or the lookup
 * would miss. Positions are in twips, measured from the paper's edge.
 */
#include "LayoutUnits.h"
#include "PageList.h"
#include "ReportError.h"
#include "ReportExport.h"
#include "TextLines.h"

#include <QSaveFile>

#include <algorithm>

namespace report {
namespace {

// A twip is 1/1440 inch: 210 mm gives 11906.
int twips(qreal mm) {
    return qRound(mm * 1440.0 / 25.4);
}

// Yields pure ASCII. Line feeds and tabs become control words, while carriage returns and other
// control characters are dropped, so a CR LF pair gives one break.
QByteArray escape(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == u'\r') {
            continue;
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u >= 0x80) {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

// A cell with its tab stop in twips and the control word for the stop's alignment, empty for left.
// The pointer refers into pageLines, which has to stay unchanged meanwhile.
struct PlacedCell {
    int stop;
    QByteArray kind;
    const TextCell* cell;
};

} // namespace

void exportRtf(const PageList& pages, const QString& path) {
    if (pages.isEmpty()) throw ReportError(QStringLiteral("O relatório não tem páginas."));

    std::vector<std::vector<TextLine>> pageLines;
    QStringList fonts;
    QList<QColor> colors;
    for (int p = 0; p < pages.pageCount(); ++p) {
        pageLines.push_back(collectTextLines(pages.page(p)));
        for (const TextLine& line : pageLines.back())
            for (const TextCell& cell : line.cells) {
                if (!fonts.contains(cell.font.family())) fonts.append(cell.font.family());
                const QColor color = cell.color.isValid() ? cell.color : QColor(Qt::black);
                if (!colors.contains(color)) colors.append(color);
            }
    }

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil " + escape(fonts[i]) + ";}";
    // The lone semicolon leaves entry 0 as the automatic colour, so the collected colours start at
    // 1 and \cf adds one to the list index.
    rtf += "}\n{\\colortbl;";
    for (const QColor& color : colors)
        rtf += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green()) +
               "\\blue" + QByteArray::number(color.blue()) + ';';
    rtf += "}\n";
    // The first page sets the paper for the whole document. With zero margins, tab stops and
    // spacing count from the paper's edge.
    const QSizeF paper = pages.page(0).sizeMm;
    rtf += "\\paperw" + QByteArray::number(twips(paper.width())) + "\\paperh" +
           QByteArray::number(twips(paper.height())) + "\\margl0\\margr0\\margt0\\margb0";
    if (paper.width() > paper.height()) rtf += "\\landscape";
    rtf += '\n';

    for (size_t p = 0; p < pageLines.size(); ++p) {
        if (p > 0) rtf += "\\page\n";
        // Bottom of the previous line in twips, starting afresh at the top of each page.
        int cursor = 0;
        for (const TextLine& line : pageLines[p]) {
            qreal points = 0;
            std::vector<PlacedCell> placed;
            for (const TextCell& cell : line.cells) {
                points = qMax(points, units::pointSizeOf(cell.font));
                const int horizontal = cell.flags & Qt::AlignHorizontal_Mask;
                // The stop sits where the alignment needs it: at the right edge, the centre or the
                // left edge of the cell.
                if (horizontal & Qt::AlignRight)
                    placed.push_back({twips(cell.rect.right()), "\\tqr", &cell});
                else if (horizontal & Qt::AlignHCenter)
                    placed.push_back({twips(cell.rect.center().x()), "\\tqc", &cell});
                else
                    placed.push_back({twips(cell.rect.left()), QByteArray(), &cell});
            }
            // The nth tab character goes to the nth stop, so cells have to be in the order of
            // their stops, not of their left edges.
            std::stable_sort(placed.begin(), placed.end(),
                             [](const PlacedCell& a, const PlacedCell& b) { return a.stop < b.stop; });
            int previous = 0;
            for (PlacedCell& cell : placed) {
                // Stops must rise strictly, because two equal ones would count as one and shift
                // the later cells. Two cells at 1000 get 1000 and 1001.
                cell.stop = qMax(cell.stop, previous + 1);
                previous = cell.stop;
            }
            const int top = twips(line.top);
            // Line height is 1.2 times the largest font, at 20 twips per point: 10 pt gives 240.
            // The minus sign before it in \sl makes the height exact.
            const int height = qRound(points * 1.2 * 20);
            // The gap is what remains after the previous line: if that ended at 1374 and this one
            // starts at 1417, \sb is 43. \pard clears the previous paragraph's tab stops.
            rtf += "\\pard\\plain\\sb" + QByteArray::number(qMax(0, top - cursor)) + "\\sa0\\sl-" +
                   QByteArray::number(height) + "\\slmult0";
            for (const PlacedCell& cell : placed)
                rtf += cell.kind + "\\tx" + QByteArray::number(cell.stop);
            rtf += ' ';
            for (const PlacedCell& cell : placed) {
                const QFont& font = cell.cell->font;
                const QColor color = cell.cell->color.isValid() ? cell.cell->color : QColor(Qt::black);
                // \fs counts half points, so 10.5 pt is written as 21. The braces confine font and
                // style to this cell.
                rtf += "\\tab{\\f" + QByteArray::number(fonts.indexOf(font.family())) + "\\fs" +
                       QByteArray::number(qRound(units::pointSizeOf(font) * 2)) + "\\cf" +
                       QByteArray::number(colors.indexOf(color) + 1);
                if (font.bold()) rtf += "\\b";
                if (font.italic()) rtf += "\\i";
                if (font.underline()) rtf += "\\ul";
                // The blank ends the last control word; without it a text starting with a digit
                // would be read as part of its number.
                rtf += ' ' + escape(cell.cell->text) + '}';
            }
            rtf += "\\par\n";
            cursor = top + height;
        }
    }
    rtf += "}\n";

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) < 0 || !file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
}

} // namespace report
