#pragma once

#include "ReportPage.h"

#include <QImage>
#include <QPageLayout>

class QPainter;

namespace report {

// Draws generated pages with QPainter: on a widget, a printer, a PDF writer or an image.
class PageRenderer {
public:
    // The painter's origin is the paper's top-left corner.
    static void paint(QPainter& painter, const ReportPage& page, qreal pixelsPerMm);
    // On white, at `dpi` dots per inch.
    static QImage image(const ReportPage& page, qreal dpi);
    // The paper of a page, without margins, for printers and PDF writers.
    static QPageLayout pageLayout(const ReportPage& page);
    // Texts drawn on a PDF writer or printer keep their shapes from page to page; a document's
    // writer forgets them when the document ends, with the fonts they hold.
    static void forgetTextShapes();
};

} // namespace report
