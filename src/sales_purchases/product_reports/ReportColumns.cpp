/*
 * Places captions, fields and labels on the bands of printed lists, so that the reports share one
 * font and alignment. A column is described by a ReportColumn, and add turns it into a caption on
 * the header band and a field on the detail band at the same left and width. landscape rearranges
 * a form's page head and foot for the wider page.
 */
#include "ReportColumns.h"

#include "DataField.h"
#include "ImpModeloU.h"
#include "Label.h"

using namespace report;

namespace ReportColumns {

namespace {
// The designs give lefts in pixels of a 96 dpi screen.
constexpr qreal px(qreal pixels) {
    // One inch is 96 pixels or 25.4 mm, so 890 pixels become about 235.5 mm.
    return pixels * 25.4 / 96.0;
}
} // namespace

QFont arial(qreal points, bool bold) {
    QFont f("Arial");
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void add(Band& header, qreal top, Band& detail, std::initializer_list<ReportColumn> columns, qreal points) {
    for (const ReportColumn& c : columns) {
        // The display format decides whether a column is numeric. It is dereferenced here, so a
        // text column needs an empty string, the default, and not null.
        const bool numero = *c.formato != '\0';
        auto& l = header.add<Label>(QRectF(c.left, top, c.width, 4.5), QString::fromUtf8(c.titulo));
        l.setFont(arial(points, true));
        auto& d = detail.add<DataField>(QRectF(c.left, 0.3, c.width, 4), QString::fromLatin1(c.campo),
                                        QString::fromLatin1(c.formato));
        // The field is named after its database column, so two columns over the same one get the
        // same name.
        d.setName(QString::fromLatin1(c.campo));
        d.setFont(arial(points));
        if (numero) {
            l.setAlignment(Qt::AlignRight);
            d.setAlignment(Qt::AlignRight);
        } else {
            // a real-length name prints smaller, or over two lines, rather than past its column
            d.setFitToWidth(kSmallestPoints);
        }
    }
}

// Starts with an empty text, which the caller fills through the returned reference; the band made
// the label.
Label& number(Band& band, const QRectF& rect, qreal points, bool bold) {
    auto& l = band.add<Label>(rect, QString());
    l.setFont(arial(points, bold));
    l.setAlignment(Qt::AlignRight);
    return l;
}

Label& text(Band& band, const QRectF& rect, const QString& caption, qreal points, bool bold) {
    auto& l = band.add<Label>(rect, caption);
    l.setFont(arial(points, bold));
    return l;
}

void landscape(TFImpModelo& form) {
    PageSetup& page = form.Qr.pageSetup();
    page.setOrientation(QPageLayout::Landscape);
    // Read after the orientation is set, because the width wanted is that of the turned page.
    const qreal width = page.contentRect().width();
    for (SystemDataItem* item : {form.QRSysData1, form.QRSysData2, form.QRSysData3}) {
        item->setLeft(px(890));
        // The date block takes what is left from 890 pixels to the right edge of the content.
        item->setWidth(width - px(890));
        item->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // The title runs up to the date block.
    form.lbTitulo->setWidth(px(890) - form.lbTitulo->geometry().left());
    form.QRXShape5->setWidth(width);
    form.lbRodape->setWidth(width);
}

} // namespace ReportColumns
