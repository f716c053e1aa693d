#pragma once

#include "LayoutUnits.h"
#include "PageRenderer.h"
#include "ReportPage.h"
#include "ReportPages.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

// A text item of a page.
inline report::DisplayItem pageText(const QRectF& rect, const QString& text, const QFont& font,
                                    int flags = Qt::AlignLeft, const QColor& color = Qt::black) {
    report::DisplayItem item;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.flags = flags;
    item.color = color;
    return item;
}

// A page as the renderer drew it before texts were shaped once, each item on its own and in order:
// texts through QPainter::drawText in their drawing font, fills and lines as plain shapes, on a PDF
// writer set up as the export sets it up.
inline void writeReferencePdf(const report::ReportPage& page, const QString& path) {
    using report::DisplayItem;
    using report::units::kPerMm;
    QPdfWriter writer(path);
    writer.setPageLayout(report::PageRenderer::pageLayout(page));
    QPainter painter(&writer);
    const qreal scale = writer.resolution() / 25.4 / kPerMm;
    painter.scale(scale, scale);
    for (const DisplayItem& item : page.items) {
        const QRectF box(item.rect.x() * kPerMm, item.rect.y() * kPerMm, item.rect.width() * kPerMm,
                         item.rect.height() * kPerMm);
        if (item.kind == DisplayItem::Kind::Rectangle) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(item.fill);
            painter.drawRect(box);
            painter.setBrush(Qt::NoBrush);
        } else if (item.kind == DisplayItem::Kind::Line) {
            QPen pen(item.color);
            pen.setWidthF(item.penWidth * kPerMm);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QLineF(box.topLeft(), box.bottomRight()));
        } else {
            painter.setFont(report::units::drawingFont(item.font));
            painter.setPen(item.color);
            painter.drawText(box, item.flags, item.text);
        }
    }
}

// Whether two pictures of one page look alike: of one size, and at most one pixel in 2,000 differs
// clearly (by more than a quarter of the scale in a channel). Two PDF writers that draw the same glyphs
// at the same positions still round their numbers and fonts each its own way.
inline bool looksAlike(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 different = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            if (qAbs(qRed(p[column]) - qRed(q[column])) > 64 ||
                qAbs(qGreen(p[column]) - qGreen(q[column])) > 64 ||
                qAbs(qBlue(p[column]) - qBlue(q[column])) > 64)
                ++different;
    }
    return different * 2000 <= qint64(x.width()) * x.height();
}

// A page of a PDF as pdftoppm rasterises it, in grey or in colour.
inline QImage rasterisedPdfPage(const QString& pdf, int dpi, int page, bool gray) {
    const QString prefix = pdf + QStringLiteral(".raster");
    QStringList arguments{QStringLiteral("-f"),  QString::number(page), QStringLiteral("-l"),
                          QString::number(page), QStringLiteral("-r"),  QString::number(dpi)};
    if (gray) arguments << QStringLiteral("-gray");
    arguments << QStringLiteral("-png") << QStringLiteral("-singlefile") << pdf << prefix;
    runProgram(QStringLiteral("pdftoppm"), arguments);
    return QImage(prefix + QStringLiteral(".png"));
}

// A page of a PDF as pdftotext reads it, laid out.
inline QString pdfPageText(const QString& pdf, int page) {
    return runProgram(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                       QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}
