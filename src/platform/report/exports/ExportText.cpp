/*
 * Prints the pages as plain UTF-8 text on a grid of character cells, with a form feed between
 * pages. Each line's height picks its row and each cell's position its column; where two would
 * collide, the later one moves down or to the right.
 */
#include "PageList.h"
#include "ReportError.h"
#include "ReportExport.h"
#include "TextLines.h"

#include <QSaveFile>

namespace report {
namespace {

// Width of one column and height of one line of the text page, in millimetres.
constexpr qreal kColumnMm = 2.0;
constexpr qreal kLineMm = 4.5;

void place(QString& line, int column, const QString& text) {
    column = qMax(0, column);
    // Never over a text already placed: one blank after it at least.
    int used = static_cast<int>(line.size());
    // Trailing blanks are free space and may be cut off again. With "Total" in the line and column
    // 3 wanted, the text goes to column 6.
    while (used > 0 && line.at(used - 1) == u' ')
        --used;
    if (used > 0 && column < used + 1) column = used + 1;
    if (line.size() < column) line += QString(column - line.size(), u' ');
    line.truncate(column);
    line += text;
}

} // namespace

void exportText(const PageList& pages, const QString& path) {
    if (pages.isEmpty()) throw ReportError(QStringLiteral("O relatório não tem páginas."));
    QString out;
    for (int p = 0; p < pages.pageCount(); ++p) {
        if (p > 0) out += u'\f';
        int lastRow = -1;
        for (const TextLine& line : collectTextLines(pages.page(p))) {
            const int wanted = qRound(line.top / kLineMm);
            if (lastRow >= 0)
                for (int blank = lastRow + 1; blank < wanted; ++blank)
                    out += u'\n';
            QString text;
            for (const TextCell& cell : line.cells) {
                // Line breaks inside a cell become single blanks, as one would break the row.
                const QString value = cell.text.simplified();
                const int horizontal = cell.flags & Qt::AlignHorizontal_Mask;
                int column = qRound(cell.rect.left() / kColumnMm);
                // Counts back from the right edge: at 190 mm, column 95, a value of six characters
                // starts at 89.
                if (horizontal & Qt::AlignRight)
                    column = qRound(cell.rect.right() / kColumnMm) - static_cast<int>(value.size());
                else if (horizontal & Qt::AlignHCenter)
                    column = qRound(cell.rect.center().x() / kColumnMm) - static_cast<int>(value.size()) / 2;
                place(text, column, value);
            }
            out += text + u'\n';
            // Lines rounding to the same row are printed one below the other, so the count follows
            // what was really written.
            lastRow = qMax(lastRow + 1, wanted);
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out.toUtf8()) < 0 || !file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
}

} // namespace report
