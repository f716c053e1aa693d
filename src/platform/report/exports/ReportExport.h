#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

namespace report {

class PageList;

enum class ExportFormat { Pdf, Html, Rtf, Xlsx, Text, Jpeg };

// The file extension of a format, without the dot: "pdf", "html", "rtf", "xlsx", "txt", "jpg".
QString exportExtension(ExportFormat format);

// Each export writes its file whole or leaves it untouched, and throws ReportError on failure.
void exportPages(const PageList& pages, ExportFormat format, const QString& path);

// Text stays text: it can be selected and extracted.
void exportPdf(const PageList& pages, const QString& path);
// Pages as absolutely placed boxes; pictures are kept inside the file.
void exportHtml(const PageList& pages, const QString& path);
// One paragraph per text line, columns on tab stops.
void exportRtf(const PageList& pages, const QString& path);
// One row per text line, cells in columns by their left position; numbers stay numbers.
void exportXlsx(const PageList& pages, const QString& path);
// Text lines in fixed columns; pages end with a form feed.
void exportText(const PageList& pages, const QString& path);
// One picture per page: "name.jpg", "name_2.jpg", ...; returns the files written.
QStringList exportJpeg(const PageList& pages, const QString& path, int dpi = 150);
// The file of page `page` (from 1) of a JPEG export to `path`.
QString jpegPagePath(const QString& path, int page);

// Prints the printer's page range (all pages when none is set) and copies, collated when asked;
// returns the number of sheets sent.
int printPages(const PageList& pages, QPrinter& printer);

} // namespace report
