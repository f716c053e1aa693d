#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace report {

struct ReportPage;

// A text of a page for the text-like exports.
struct TextCell {
    QRectF rect;
    QString text;
    QFont font;
    int flags = 0;
    QColor color;
    std::optional<double> number;
    QString numberFormat;
};

// Texts of a page that stand side by side, left to right.
struct TextLine {
    qreal top = 0;
    qreal bottom = 0;
    std::vector<TextCell> cells;
};

// The texts of a page (rich text as plain text) gathered into lines, top to bottom.
std::vector<TextLine> collectTextLines(const ReportPage& page);

} // namespace report
