/*
 * Turns the text items of one page into lines in reading order. Items are flattened into cells,
 * sorted by top edge, cut into lines by vertical closeness, and each line is then ordered from
 * left to right. The cutting pass looks at the latest line alone, so it relies on the sort before
 * it.
 */
#include "TextLines.h"

#include "ReportPage.h"

#include <QTextDocument>

#include <algorithm>

namespace report {

std::vector<TextLine> collectTextLines(const ReportPage& page) {
    std::vector<TextCell> cells;
    for (const DisplayItem& item : page.items) {
        if (item.kind != DisplayItem::Kind::Text && item.kind != DisplayItem::Kind::RichText) continue;
        TextCell cell{item.rect,  item.text,   item.font,          item.flags,
                      item.color, item.number, item.numberFormat()};
        if (item.kind == DisplayItem::Kind::RichText) {
            QTextDocument document;
            document.setHtml(item.text);
            cell.text = document.toPlainText();
            // The document's own alignment is lost with its markup, so the plain text goes to the
            // top left whatever the item's flags say.
            cell.flags = Qt::AlignLeft | Qt::AlignTop;
        }
        if (!cell.text.trimmed().isEmpty()) cells.push_back(std::move(cell));
    }
    std::stable_sort(cells.begin(), cells.end(), [](const TextCell& a, const TextCell& b) {
        return a.rect.top() < b.rect.top() || (a.rect.top() == b.rect.top() && a.rect.left() < b.rect.left());
    });

    std::vector<TextLine> lines;
    qreal reference = 0;
    for (TextCell& cell : cells) {
        // The floor keeps flat cells joinable: with a height of 0 the limit below would be 0, and
        // two cells at the same top would split.
        const qreal height = qMax<qreal>(cell.rect.height(), 0.1);
        // Half the smaller height is the limit: a cell of height 4 at top 10 takes in another of
        // height 4 at 11.9, but not at 12. Top and reference stay those of the line's first cell,
        // so a staircase of cells cannot stretch a line down the page.
        if (!lines.empty() && cell.rect.top() - lines.back().top < 0.5 * qMin(reference, height)) {
            TextLine& line = lines.back();
            line.bottom = qMax(line.bottom, cell.rect.bottom());
            line.cells.push_back(std::move(cell));
            continue;
        }
        reference = height;
        TextLine line;
        line.top = cell.rect.top();
        line.bottom = cell.rect.bottom();
        line.cells.push_back(std::move(cell));
        lines.push_back(std::move(line));
    }
    for (TextLine& line : lines)
        std::stable_sort(line.cells.begin(), line.cells.end(),
                         [](const TextCell& a, const TextCell& b) { return a.rect.left() < b.rect.left(); });
    return lines;
}

} // namespace report
