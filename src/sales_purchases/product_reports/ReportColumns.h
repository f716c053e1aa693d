#pragma once

#include "Band.h"

#include <QFont>
#include <QString>

#include <initializer_list>

class TFImpModelo;

namespace report {
class Label;
}

// A column of a printed list: caption over a field, left and width in millimetres; a column with a
// display format is a number and sits on the right.
struct ReportColumn {
    const char* titulo;
    const char* campo;
    double left, width;
    const char* formato = "";
};

namespace ReportColumns {

QFont arial(qreal points, bool bold = false);
// The captions into `header` at `top`, the fields into `detail`.
void add(report::Band& header, qreal top, report::Band& detail, std::initializer_list<ReportColumn> columns,
         qreal points = 7);
// A right-aligned label (sums, computed values).
report::Label& number(report::Band& band, const QRectF& rect, qreal points = 7, bool bold = false);
report::Label& text(report::Band& band, const QRectF& rect, const QString& caption, qreal points = 7,
                    bool bold = false);
// A landscape page, with "Data:", "Hora:" and "Pág.:" at the right end of the wider page.
void landscape(TFImpModelo& form);

} // namespace ReportColumns
