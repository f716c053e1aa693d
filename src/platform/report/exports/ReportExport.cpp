/*
 * Sends finished pages to the exporter for the chosen format and holds the outputs that draw
 * through PageRenderer: PDF, JPEG and the printer. PDF first tries pdf::writeDocument and falls
 * back to Qt's writer when that reports something it doesn't support. PDF fallback and printing
 * follow the same pattern: set the first page's layout, begin painting, then set each later layout
 * before starting its page. Files go through QSaveFile, so a failed one doesn't replace what was
 * there.
 */
#include "ReportExport.h"

#include "PageList.h"
#include "PageRenderer.h"
#include "PdfWriter.h"
#include "ReportError.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <mutex>

namespace report {

namespace {

void requirePages(const PageList& pages) {
    if (pages.isEmpty()) throw ReportError(QStringLiteral("O relatório não tem páginas."));
}

// Builds the exception but leaves throwing it to the caller.
ReportError writeError(const QString& path) {
    return ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
}

// The PDF writer takes and frees two 10 MB buffers for every page it compresses. With the C library's
// default limits each pair is mapped afresh and handed back, and every page pays for the memory again;
// kept in the heap below these limits, it is reused.
void keepPageBuffers() {
#if defined(__GLIBC__)
    static std::once_flag once;
    // The setting holds for the whole process, so once is enough. A 10 MB buffer stays below 32 MB
    // and comes from the heap; a freed pair of 20 MB stays below 64 MB and is not given back.
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

// Forgets the text shapes a document's pages kept when the document ends, however it ends.
struct TextShapesOfDocument {
    ~TextShapesOfDocument() { PageRenderer::forgetTextShapes(); }
};

} // namespace

// The extension has no dot, and a value outside the enumeration gives an empty string.
QString exportExtension(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    case ExportFormat::Xlsx:
        return QStringLiteral("xlsx");
    case ExportFormat::Text:
        return QStringLiteral("txt");
    case ExportFormat::Jpeg:
        return QStringLiteral("jpg");
    }
    return {};
}

void exportPages(const PageList& pages, ExportFormat format, const QString& path) {
    switch (format) {
    case ExportFormat::Pdf:
        exportPdf(pages, path);
        break;
    case ExportFormat::Html:
        exportHtml(pages, path);
        break;
    case ExportFormat::Rtf:
        exportRtf(pages, path);
        break;
    case ExportFormat::Xlsx:
        exportXlsx(pages, path);
        break;
    case ExportFormat::Text:
        exportText(pages, path);
        break;
    case ExportFormat::Jpeg:
        // One file per page; the list of written paths is dropped here, so a caller who needs it
        // has to call exportJpeg itself.
        exportJpeg(pages, path);
        break;
    }
}

void exportPdf(const PageList& pages, const QString& path) {
    requirePages(pages);
    {
        // The inner block ends this file before the second attempt opens the same path. Without a
        // commit, whatever was written up to the Unsupported exception is discarded.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) throw writeError(path);
        try {
            pdf::writeDocument(pages, file);
            if (!file.commit()) throw writeError(path);
            return;
        } catch (const pdf::WriteFailed&) {
            throw writeError(path);
        } catch (const pdf::Unsupported&) {
            // Rich text, a translucent colour or a face that cannot be embedded: Qt's writer draws them.
        }
    }
    keepPageBuffers();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw writeError(path);
    {
        // Declared first and so destroyed last: the shapes are forgotten only after painter and
        // writer are gone.
        const TextShapesOfDocument shapes;
        QPdfWriter writer(&file);
        writer.setTitle(pages.title());
        writer.setCreator(QStringLiteral("VELKORA"));
        writer.setPageLayout(PageRenderer::pageLayout(pages.page(0)));
        QPainter painter;
        if (!painter.begin(&writer)) throw writeError(path);
        for (int i = 0; i < pages.pageCount(); ++i) {
            if (i > 0) {
                writer.setPageLayout(PageRenderer::pageLayout(pages.page(i)));
                writer.newPage();
            }
            // The factor is device dots per millimetre: 1200 dpi gives about 47.24.
            PageRenderer::paint(painter, pages.page(i), writer.resolution() / 25.4);
        }
        // Ending the painter completes the PDF, so this and the end of the writer have to come
        // before the commit.
        painter.end();
    }
    if (!file.commit()) throw writeError(path);
}

// Page 1 keeps the given name and later pages get a number before the extension: "out/a.b.jpg"
// becomes "out/a.b_3.jpg" for page 3, and "report" becomes "report_3".
QString jpegPagePath(const QString& path, int page) {
    if (page <= 1) return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // QFileInfo reports "." for a bare file name. It is dropped unless the caller wrote "./", so
    // the names keep the form of the given path.
    const QString dir = info.path() == QStringLiteral(".") && !path.startsWith(QStringLiteral("./"))
                            ? QString()
                            : info.path() + u'/';
    const QString base = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    return dir + base + u'_' + QString::number(page) + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

QStringList exportJpeg(const PageList& pages, const QString& path, int dpi) {
    requirePages(pages);
    QStringList written;
    for (int i = 0; i < pages.pageCount(); ++i) {
        const QString file = jpegPagePath(path, i + 1);
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly)) throw writeError(file);
        QImageWriter writer(&out, "jpg");
        writer.setQuality(90);
        // Pages are committed one by one: if the third fails, the first two files remain, but
        // their names are not returned.
        if (!writer.write(PageRenderer::image(pages.page(i), dpi)) || !out.commit()) throw writeError(file);
        written.append(file);
    }
    return written;
}

int printPages(const PageList& pages, QPrinter& printer) {
    requirePages(pages);
    int from = printer.fromPage();
    int to = printer.toPage();
    // A bound of 0 means no range was chosen and stands for the first or last page. An end past
    // the report is cut back, while a start past it throws.
    if (from <= 0) from = 1;
    if (to <= 0 || to > pages.pageCount()) to = pages.pageCount();
    if (from > to) throw ReportError(QStringLiteral("Nenhuma página do relatório no intervalo escolhido."));
    // A printer that makes copies itself gets each page once; otherwise the copies are spelled out
    // in the sequence.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());

    std::vector<int> sequence;
    // For pages 1 and 2 in two copies, collated gives the indexes 0, 1, 0, 1 and uncollated 0, 0,
    // 1, 1. With from no greater than to and at least one copy, the sequence is never empty, so
    // front() below is valid.
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            for (int page = from; page <= to; ++page)
                sequence.push_back(page - 1);
    } else {
        for (int page = from; page <= to; ++page)
            for (int copy = 0; copy < copies; ++copy)
                sequence.push_back(page - 1);
    }

    keepPageBuffers();
    const TextShapesOfDocument shapes;
    // Puts the origin at the paper's corner instead of the printable area's, so positions on the
    // page match the paper.
    printer.setFullPage(true);
    printer.setDocName(pages.title());
    printer.setPageLayout(PageRenderer::pageLayout(pages.page(sequence.front())));
    QPainter painter;
    if (!painter.begin(&printer)) throw ReportError(QStringLiteral("Não foi possível iniciar a impressão."));
    bool first = true;
    for (const int index : sequence) {
        if (!first) {
            // The layout takes effect with the next page, so it has to be set before newPage().
            printer.setPageLayout(PageRenderer::pageLayout(pages.page(index)));
            printer.newPage();
        }
        first = false;
        PageRenderer::paint(painter, pages.page(index), printer.resolution() / 25.4);
    }
    if (!painter.end()) throw ReportError(QStringLiteral("A impressão não foi concluída."));
    // Counts the pages sent, including copies made here but not those left to the printer.
    return static_cast<int>(sequence.size());
}

} // namespace report
