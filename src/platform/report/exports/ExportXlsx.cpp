/*
 * Puts the text lines of all pages into one worksheet, a row for each line, one after another with
 * no gap between pages. Columns are not known beforehand: they are derived from the left edges of
 * the cells on all pages, so the lines have to be collected before the first cell is written. The
 * workbook is built under a temporary name in the target's directory and renamed once closed
 * without error.
 */
#include "CNumbersOnThisThread.h"
#include "PageList.h"
#include "ReportError.h"
#include "ReportExport.h"
#include "TextLines.h"

#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <locale.h>

namespace report {
namespace {

// Lefts closer than this share a column.
constexpr qreal kColumnToleranceMm = 1.5;
// Millimetres per character of Excel's column width.
constexpr qreal kMmPerExcelChar = 1.9;

// Distance is measured from the column's first left edge, not from the nearest neighbour, so a
// chain of small steps can't merge into one wide column: 10, 11.2 and 12 give columns at 10 and
// 12. The result is ascending, which the search in columnOf relies on.
std::vector<qreal> columnsOf(const std::vector<std::vector<TextLine>>& pages) {
    std::vector<qreal> lefts;
    for (const auto& lines : pages)
        for (const TextLine& line : lines)
            for (const TextCell& cell : line.cells)
                lefts.push_back(cell.rect.left());
    std::sort(lefts.begin(), lefts.end());
    std::vector<qreal> columns;
    for (const qreal left : lefts)
        if (columns.empty() || left - columns.back() > kColumnToleranceMm) columns.push_back(left);
    return columns;
}

// Picks the last column starting no more than 0.75 mm to the right of the cell. With columns at 10
// and 12, a left edge of 11.2 goes to the first and 11.5 to the second.
int columnOf(const std::vector<qreal>& columns, qreal left) {
    const auto it = std::upper_bound(columns.begin(), columns.end(), left + kColumnToleranceMm / 2);
    return qMax(0, static_cast<int>(it - columns.begin()) - 1);
}

// Hands out one workbook format per combination of bold, italic, alignment and number format, so
// cells that look alike share it. The formats belong to the workbook and must not be used after it
// is closed.
class Formats {
public:
    explicit Formats(lxw_workbook* workbook) : workbook_(workbook) {}

    lxw_format* of(const TextCell& cell, bool number) {
        const int horizontal = cell.flags & Qt::AlignHorizontal_Mask;
        // A text cell leaves its number format out of the key, and so shares a format with other
        // texts of the same style.
        const QString key = QStringLiteral("%1%2%3|%4")
                                .arg(cell.font.bold() ? 'b' : '-')
                                .arg(cell.font.italic() ? 'i' : '-')
                                .arg(horizontal)
                                .arg(number ? cell.numberFormat : QString());
        if (lxw_format* format = cache_.value(key)) return format;
        lxw_format* format = workbook_add_format(workbook_);
        if (cell.font.bold()) format_set_bold(format);
        if (cell.font.italic()) format_set_italic(format);
        if (horizontal & Qt::AlignRight)
            format_set_align(format, LXW_ALIGN_RIGHT);
        else if (horizontal & Qt::AlignHCenter)
            format_set_align(format, LXW_ALIGN_CENTER);
        if (number && !cell.numberFormat.isEmpty())
            format_set_num_format(format, cell.numberFormat.toUtf8().constData());
        cache_.insert(key, format);
        return format;
    }

private:
    lxw_workbook* workbook_;
    QHash<QString, lxw_format*> cache_;
};

} // namespace

void exportXlsx(const PageList& pages, const QString& path) {
    if (pages.isEmpty()) throw ReportError(QStringLiteral("O relatório não tem páginas."));
    const QString failure = QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path);

    std::vector<std::vector<TextLine>> pageLines;
    for (int p = 0; p < pages.pageCount(); ++p)
        pageLines.push_back(collectTextLines(pages.page(p)));
    const std::vector<qreal> columns = columnsOf(pageLines);

    // Written beside the target and moved over it once complete.
    const QFileInfo target(path);
    // Same directory means same file system, which rename() needs. Opening the file reserves a
    // unique name; it is closed again because the library writes to that name itself. Until
    // auto-removal is switched off, leaving by an exception deletes it.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open()) throw ReportError(failure);
    temporary.close();
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

    // Has to last until after workbook_close, which is where the sheet's numbers are turned into
    // text.
    const CNumbersOnThisThread cNumbers;
    lxw_workbook* workbook = workbook_new(temporaryName.constData());
    if (!workbook) throw ReportError(failure);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Relatório");
    Formats formats(workbook);

    // Longest text of each column in characters, needed for the last column, which has no right
    // neighbour to give its width.
    std::vector<int> widestText(columns.size(), 0);
    lxw_row_t row = 0;
    for (const auto& lines : pageLines)
        for (const TextLine& line : lines) {
            int lastColumn = -1;
            for (const TextCell& cell : line.cells) {
                int column = columnOf(columns, cell.rect.left());
                // Two texts in one column: the second takes the next free one.
                if (column <= lastColumn) column = lastColumn + 1;
                lastColumn = column;
                const auto col = static_cast<lxw_col_t>(column);
                // Numbers are stored as values, so the spreadsheet can calculate with them; their
                // look comes from the number format.
                if (cell.number) {
                    worksheet_write_number(sheet, row, col, *cell.number, formats.of(cell, true));
                } else {
                    const QByteArray text = cell.text.toUtf8();
                    worksheet_write_string(sheet, row, col, text.constData(), formats.of(cell, false));
                }
                if (static_cast<size_t>(column) < widestText.size())
                    widestText[static_cast<size_t>(column)] =
                        qMax(widestText[static_cast<size_t>(column)], static_cast<int>(cell.text.size()));
            }
            ++row;
        }
    // A column reaches to the start of the next: from 10 to 48 mm is 38 mm, or 20 characters. Two
    // characters is the least width.
    for (size_t c = 0; c < columns.size(); ++c) {
        const qreal span =
            c + 1 < columns.size() ? columns[c + 1] - columns[c] : widestText[c] * kMmPerExcelChar;
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             qMax<qreal>(2.0, span / kMmPerExcelChar), nullptr);
    }

    // Closing writes the file and ends the life of the workbook, its sheet and the cached formats.
    // A failure must stop here, before a broken file replaces the target.
    if (workbook_close(workbook) != LXW_NO_ERROR) throw ReportError(failure);
    if (std::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0)
        throw ReportError(failure);
    // After the rename the temporary name no longer exists, so there is nothing left to remove.
    temporary.setAutoRemove(false);
}

} // namespace report
