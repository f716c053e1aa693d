/*
 * Turns the laid-out pages into one self-contained HTML document, with text as absolutely placed
 * boxes, pictures as base64 backgrounds and lines, rectangles and ellipses as inline SVG. A first
 * pass over the pages gathers the pictures into style rules, because the style sheet is written
 * before the body that refers to them. A second pass writes the items in page order, which is also
 * their stacking order, holding back shapes until something else has to go on top of them. The
 * text is built in memory, and the target is replaced only when the finished file is committed.
 */
#include "LayoutUnits.h"
#include "PageList.h"
#include "ReportError.h"
#include "ReportExport.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>

#include <cmath>

namespace report {
namespace {

QString mm(qreal value) {
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

// An invalid colour means nothing is painted, hence "transparent" and not black. Opaque colours
// take the short #rrggbb form; others carry their alpha as a fraction, so an alpha of 128 becomes
// 0.502.
QString cssColor(const QColor& color) {
    if (!color.isValid()) return QStringLiteral("transparent");
    if (color.alpha() == 255) return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// The size goes through units::pointSizeOf rather than straight from the font, and both values are
// filled in by a single arg() call, so a percent sign in the family name is not taken for a
// marker.
QString fontCss(const QFont& font) {
    QString css = QStringLiteral("font-family:'%1';font-size:%2pt;")
                      .arg(font.family().toHtmlEscaped(), QString::number(units::pointSizeOf(font), 'f', 1));
    if (font.bold()) css += QStringLiteral("font-weight:bold;");
    if (font.italic()) css += QStringLiteral("font-style:italic;");
    // Only one text-decoration is written, since a second declaration would replace the first:
    // with both flags set, underline wins.
    if (font.underline() || font.strikeOut())
        css += font.underline() ? QStringLiteral("text-decoration:underline;")
                                : QStringLiteral("text-decoration:line-through;");
    return css;
}

// Works together with the style sheet, where a text box is a flex column: text-align moves the
// text sideways and justify-content moves it up or down. Left and top need no rule because they
// are the defaults.
QString textCss(int flags) {
    QString css;
    const int horizontal = flags & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        css += QStringLiteral("text-align:right;");
    else if (horizontal & Qt::AlignHCenter)
        css += QStringLiteral("text-align:center;");
    else if (horizontal & Qt::AlignJustify)
        css += QStringLiteral("text-align:justify;");
    const int vertical = flags & Qt::AlignVertical_Mask;
    if (vertical & Qt::AlignBottom)
        css += QStringLiteral("justify-content:flex-end;");
    else if (vertical & Qt::AlignVCenter)
        css += QStringLiteral("justify-content:center;");
    // Both values keep line breaks and runs of blanks from the text; they differ only in whether a
    // line too long for its box is wrapped.
    css += (flags & Qt::TextWordWrap) ? QStringLiteral("white-space:pre-wrap;")
                                      : QStringLiteral("white-space:pre;");
    return css;
}

// Passes the markup through QTextDocument, so a fragment and a whole document both come out as a
// full page, and cuts out what lies inside its body. Attributes of the body tag are lost; the
// surrounding div supplies the item's font instead.
QString bodyOf(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    const QString full = document.toHtml();
    // The body spans several lines, so the dot has to match line breaks too. Being static, the
    // expression is compiled once and not for each item.
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = body.match(full);
    // Without a match the whole text is shown escaped, because a second html and head inside a div
    // would disturb the page around it.
    return match.hasMatch() ? match.captured(1) : full.toHtmlEscaped();
}

} // namespace

// Throws ReportError for an empty list or when the file can't be written.
void exportHtml(const PageList& pages, const QString& path) {
    if (pages.isEmpty()) throw ReportError(QStringLiteral("O relatório não tem páginas."));

    // Each picture once, as a class of the style sheet.
    QHash<qint64, int> imageClass;
    QString imageStyles;
    // Pictures are told apart by cacheKey(), which copies of a QImage or QPixmap share, so a logo
    // repeated on 50 pages is encoded once. The body looks up the class by the same key.
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const DisplayItem& item : pages.page(p).items)
            if (item.kind == DisplayItem::Kind::Image && !imageClass.contains(item.image().cacheKey())) {
                // Taken before the insert, so the classes count from 0: img0, img1 and so on.
                const int number = static_cast<int>(imageClass.size());
                imageClass.insert(item.image().cacheKey(), number);
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                item.image().save(&buffer, "PNG");
                imageStyles += QStringLiteral(".img%1{background-image:url(data:image/png;base64,%2)}\n")
                                   .arg(number)
                                   .arg(QString::fromLatin1(png.toBase64()));
            }

    QString html;
    html += QStringLiteral(
                "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n")
                .arg(pages.title().toHtmlEscaped());
    // A page is the origin for its absolutely placed children, which is why the items can use
    // their own coordinates unchanged. Pictures leave the flex layout and are stretched to fill
    // their box whatever their proportions. The print rules drop the grey surround and margins, so
    // a page of the report fills one sheet.
    html += QStringLiteral(
        "body{background:#808080;margin:0;padding:8px}\n"
        ".page{position:relative;background:#fff;margin:0 auto 8px "
        "auto;overflow:hidden;page-break-after:always}\n"
        ".page>div{position:absolute;overflow:hidden;display:flex;flex-direction:column;line-height:1.15}\n"
        ".page>div.img{display:block;background-size:100% 100%;background-repeat:no-repeat}\n"
        ".page>svg{position:absolute;left:0;top:0}\n"
        "@media print{body{background:none;padding:0}.page{margin:0}}\n");
    html += imageStyles;
    html += QStringLiteral("</style>\n</head>\n<body>\n");

    for (int p = 0; p < pages.pageCount(); ++p) {
        const ReportPage& page = pages.page(p);
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(page.sizeMm.width()), mm(page.sizeMm.height()));
        // Consecutive shapes share one drawing; the order of the page is kept.
        QString shapes;
        // Writes the collected shapes as one SVG the size of the page and empties the buffer. The
        // viewBox is in millimetres, so one SVG unit is 1 mm and the shapes need no conversion.
        auto flushShapes = [&] {
            if (shapes.isEmpty()) return;
            html += QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">\n%5</svg>\n")
                        .arg(mm(page.sizeMm.width()), mm(page.sizeMm.height()))
                        .arg(page.sizeMm.width())
                        .arg(page.sizeMm.height())
                        .arg(shapes);
            shapes.clear();
        };
        for (const DisplayItem& item : page.items) {
            const QRectF r = item.rect;
            const bool shape = item.kind == DisplayItem::Kind::Line ||
                               item.kind == DisplayItem::Kind::Rectangle ||
                               item.kind == DisplayItem::Kind::Ellipse;
            // Shapes still waiting lie below this item, so they have to be written first;
            // otherwise a background rectangle would end up covering its text.
            if (!shape) flushShapes();
            switch (item.kind) {
            case DisplayItem::Kind::Text: {
                QRectF box = r;
                QString rotation;
                if (item.angle != 0) {
                    // CSS turns a box about its centre after layout, so the box must have the
                    // shape of the unrotated text. Past the diagonal its sides are swapped: at 90
                    // degrees a rectangle 10 wide and 40 high is laid out as 40 by 10, and the
                    // turn brings it back onto the 10 by 40 area.
                    const qreal radians = item.angle * M_PI / 180.0;
                    if (std::fabs(std::sin(radians)) > std::fabs(std::cos(radians)))
                        box = QRectF(0, 0, r.height(), r.width());
                    // The swapped box was made at the origin. Sharing the centre of the item's
                    // rectangle makes the turned text land on it.
                    box.moveCenter(r.center());
                    // The sign changes because CSS counts positive angles clockwise, while the
                    // item's angle runs the other way.
                    rotation = QStringLiteral("transform:rotate(%1deg);").arg(-item.angle);
                }
                // All nine values go into one arg() call, which replaces the markers in a single
                // pass. With chained calls, a text such as "%1 off" would have its own marker
                // filled in.
                html += QStringLiteral(
                            "<div style=\"left:%1;top:%2;width:%3;height:%4;%5%6color:%7;%8\">%9</div>\n")
                            .arg(mm(box.left()), mm(box.top()), mm(box.width()), mm(box.height()),
                                 fontCss(item.font), textCss(item.flags), cssColor(item.color), rotation,
                                 item.text.toHtmlEscaped());
                break;
            }
            // display:block undoes the flex column, in which each paragraph would become a flex
            // item of its own. The text goes in as markup, not escaped, and the item's alignment
            // flags are not used.
            case DisplayItem::Kind::RichText:
                html += QStringLiteral(
                            "<div style=\"left:%1;top:%2;width:%3;height:%4;display:block;%5\">%6</div>\n")
                            .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()), fontCss(item.font),
                                 bodyOf(item.text));
                break;
            case DisplayItem::Kind::Image:
                html += QStringLiteral(
                            "<div class=\"img img%1\" style=\"left:%2;top:%3;width:%4;height:%5\"></div>\n")
                            .arg(imageClass.value(item.image().cacheKey()))
                            .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
                break;
            // The line runs from the rectangle's top left to its bottom right, so zero height
            // gives a horizontal line. A stroke width of 0 would draw nothing in SVG, hence the
            // least width of 0.1 mm.
            case DisplayItem::Kind::Line:
                shapes +=
                    QStringLiteral(
                        "<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>\n")
                        .arg(r.left())
                        .arg(r.top())
                        .arg(r.right())
                        .arg(r.bottom())
                        .arg(cssColor(item.color))
                        .arg(qMax<qreal>(item.penWidth, 0.1));
                break;
            // Fill and outline are independent: an invalid colour switches off just that part, so
            // a box can be outline only or fill only.
            case DisplayItem::Kind::Rectangle:
                shapes += QStringLiteral(
                              "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" stroke=\"%6\" "
                              "stroke-width=\"%7\"/>\n")
                              .arg(r.left())
                              .arg(r.top())
                              .arg(r.width())
                              .arg(r.height())
                              .arg(item.fill.isValid() ? cssColor(item.fill) : QStringLiteral("none"))
                              .arg(item.color.isValid() ? cssColor(item.color) : QStringLiteral("none"))
                              .arg(qMax<qreal>(item.penWidth, 0.1));
                break;
            // SVG wants the centre and half-axes: a rectangle 30 by 20 gives rx 15 and ry 10.
            case DisplayItem::Kind::Ellipse:
                shapes += QStringLiteral(
                              "<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"%5\" stroke=\"%6\" "
                              "stroke-width=\"%7\"/>\n")
                              .arg(r.center().x())
                              .arg(r.center().y())
                              .arg(r.width() / 2)
                              .arg(r.height() / 2)
                              .arg(item.fill.isValid() ? cssColor(item.fill) : QStringLiteral("none"))
                              .arg(item.color.isValid() ? cssColor(item.color) : QStringLiteral("none"))
                              .arg(qMax<qreal>(item.penWidth, 0.1));
                break;
            }
        }
        // Shapes at the end of a page have no later item to trigger their output, and the buffer
        // goes out of scope here.
        flushShapes();
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");

    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure at any
    // of the three steps leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path));
}

} // namespace report
