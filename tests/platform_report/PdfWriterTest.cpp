/*
 * Checks PDF export by building pages in memory, exporting them and examining the resulting files
 * from outside: pdfinfo, pdffonts and pdftotext report on their structure and text, and rasterised
 * pages show how they look. For the comparison of looks, the same page is also painted by
 * PageRenderer on a QPdfWriter, and that file serves as the reference. The Producer entry tells
 * which of the two writers made an exported file. The last test goes below exportPdf and hands
 * pdf::writeDocument a device that runs out of room. Each test that writes a file does so in its
 * own TempDir, and the command-line tools must be installed.
 */
#include "PdfWriter.h"
#include "PageList.h"
#include "PageRenderer.h"
#include "PdfReference.h"
#include "ReportError.h"
#include "ReportExport.h"
#include "ReportPage.h"
#include "ReportPages.h"
#include "TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Callers pass a default QColor(), which is invalid, for the pen or the fill a shape goes without.
// Rectangles and widths are in millimetres, like the page size.
DisplayItem PwShape(DisplayItem::Kind kind, const QRectF& rect, const QColor& pen, const QColor& fill,
                    qreal width = 0.3) {
    DisplayItem item;
    item.kind = kind;
    item.rect = rect;
    item.color = pen;
    item.fill = fill;
    item.penWidth = width;
    return item;
}

// A logo: a gradient, and a transparent corner when `alpha`.
QImage PwPicture(bool alpha) {
    // RGB32 has no usable alpha channel, so the two formats give one opaque picture and one with
    // real transparency. The gradient stays within a colour's range: x * 6 reaches 39 * 6 = 234
    // and y * 12 reaches 19 * 12 = 228.
    QImage image(40, 20, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y,
                                alpha && x < 10 && y < 10 ? QColor(0, 0, 0, 0) : QColor(x * 6, y * 12, 200));
    return image;
}

// Everything a report page draws: texts in the three families, bold, italic and underlined, in every
// alignment, coloured, clipped, wrapped, turned and from a point; lines, frames, fills, an ellipse and
// two pictures.
ReportPage PwEverythingPage() {
    const QFont plain("Arial", 8);
    const QFont bold("Arial", 8, QFont::Bold);
    QFont italic("Times New Roman", 9);
    italic.setItalic(true);
    const QFont mono("Courier New", 10);
    QFont underlined("Arial", 9);
    underlined.setUnderline(true);
    ReportPage page;
    page.sizeMm = QSizeF(150, 110);
    // Alignments and fonts are paired by row, so both arrays need an entry for each of the six
    // rows below.
    const int aligns[] = {Qt::AlignLeft,
                          Qt::AlignRight | Qt::AlignVCenter,
                          Qt::AlignHCenter | Qt::AlignBottom,
                          Qt::AlignLeft,
                          Qt::AlignRight,
                          Qt::AlignCenter};
    const QFont* fonts[] = {&plain, &bold, &italic, &mono, &plain, &bold};
    for (int row = 0; row < 6; ++row) {
        const qreal y = 4 + row * 6;
        page.items.push_back(
            pageText(QRectF(4, y, 34, 5), QString("Ação nº %1 (ª/º)").arg(row), *fonts[row], aligns[row]));
        // The font is the next one in the list, so neighbouring texts on a row change font, and
        // odd rows are red. Row 2 reads "14.234,52": 2 * 7 in front and the row number at the end.
        page.items.push_back(pageText(QRectF(40, y, 24, 5), QString("%1.234,5%2").arg(row * 7).arg(row),
                                      *fonts[(row + 1) % 6], Qt::AlignRight | Qt::AlignVCenter,
                                      row % 2 ? QColor(Qt::red) : QColor(Qt::black)));
    }
    // Wider than its box: clipped, and not when the flags say so.
    page.items.push_back(pageText(QRectF(66, 4, 10, 5), "CORTADO NA CAIXA", plain));
    // Same box size as the clipped text above, with TextDontClip as the only difference in flags.
    page.items.push_back(
        pageText(QRectF(66, 10, 10, 5), "SOBRA FORA", plain, Qt::AlignLeft | Qt::TextDontClip));
    page.items.push_back(pageText(QRectF(66, 18, 40, 20), "Histórico longo que ocupa várias linhas na caixa",
                                  plain, Qt::AlignLeft | Qt::TextWordWrap));
    // Mixes a bare line feed with a carriage return and line feed, and both have to end a line
    // without leaving a stray character in the extracted text.
    page.items.push_back(
        pageText(QRectF(66, 40, 40, 12), "Primeira\nSegunda\r\nTerceira", mono, Qt::AlignRight));
    page.items.push_back(pageText(QRectF(110, 4, 36, 6), "Sublinhado", underlined));
    DisplayItem turned = pageText(QRectF(110, 12, 8, 30), "VERTICAL", bold, Qt::AlignCenter);
    turned.angle = 90;
    page.items.push_back(turned);
    DisplayItem fromPoint = pageText(QRectF(120, 12, 26, 30), "Do ponto", plain);
    fromPoint.setOrigin(QPointF(122, 40));
    fromPoint.angle = 45;
    page.items.push_back(fromPoint);

    // A line keeps its two end points as the corners of its rectangle. This one is horizontal, so
    // the rectangle has zero height, and the item must not be taken for empty because of that.
    page.items.push_back(
        PwShape(DisplayItem::Kind::Line, QRectF(QPointF(4, 42), QPointF(60, 42)), Qt::black, QColor(), 0.2));
    page.items.push_back(
        PwShape(DisplayItem::Kind::Line, QRectF(QPointF(4, 44), QPointF(60, 60)), Qt::blue, QColor(), 0.5));
    page.items.push_back(
        PwShape(DisplayItem::Kind::Rectangle, QRectF(4, 62, 40, 12), Qt::black, QColor(230, 230, 230)));
    // A fill with no pen, the reverse of the ellipse below, which has a pen and no fill.
    page.items.push_back(PwShape(DisplayItem::Kind::Rectangle, QRectF(48, 62, 20, 12), QColor(), Qt::yellow));
    page.items.push_back(
        PwShape(DisplayItem::Kind::Ellipse, QRectF(72, 62, 30, 14), Qt::darkGreen, QColor()));
    // Shares its area with the grey rectangle, which covers 4 to 44 mm across and 62 to 74 mm
    // down, and is added after it so that text over a fill is compared too.
    page.items.push_back(pageText(QRectF(6, 64, 36, 8), "Sobre o fundo", bold, Qt::AlignCenter));
    for (const bool alpha : {false, true}) {
        DisplayItem picture;
        picture.kind = DisplayItem::Kind::Image;
        // Both boxes are twice as wide as high, like the 40 by 20 picture, so neither picture is
        // distorted.
        picture.rect = alpha ? QRectF(106, 62, 40, 20) : QRectF(4, 80, 30, 15);
        picture.setImage(PwPicture(alpha));
        page.items.push_back(picture);
    }
    page.items.push_back(pageText(QRectF(40, 84, 60, 5), "Fim da página", italic));
    return page;
}

// The page as Qt's own PDF writer draws it through the renderer.
void PwQtPdf(const ReportPage& page, const QString& path) {
    QPdfWriter writer(path);
    // The layout has to be set before the painter starts, because the first page takes its size at
    // that moment.
    writer.setPageLayout(PageRenderer::pageLayout(page));
    QPainter painter(&writer);
    // The renderer works in millimetres, so it is given dots per millimetre: a resolution of 1200
    // dpi makes 1200 / 25.4, about 47.2. The painter is destroyed before the writer, which ends
    // the painting and completes the file before the caller reads it.
    PageRenderer::paint(painter, page, writer.resolution() / 25.4);
}

// Picks the value printed after "key:" by pdfinfo, or an empty string when no line starts with
// that key. The key goes into the pattern unescaped, so it must hold no regular expression
// characters.
QString PwInfo(const QString& pdf, const QString& key) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption)
            .match(runProgram(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// A page of every kind of item reads, page for page, as Qt's writer's file reads, and looks like it.
TEST(PdfWriter, PagesReadAndLookAsQtsOwnWriterDrawsThem) {
    const ReportPage page = PwEverythingPage();
    TempDir dir;
    PageList pages;
    // Parentheses delimit strings in PDF syntax and the accented letter is outside ASCII, so this
    // title reads back intact only if it is escaped and encoded properly.
    pages.setTitle(QStringLiteral("Relatório \"teste\" (1)"));
    pages.addPage(page);
    // The page is added twice so that the second one, drawn after its fonts and pictures have been
    // met, can be held to the same reference as the first.
    pages.addPage(page);
    const QString written = dir.file(QStringLiteral("nosso.pdf"));
    exportPdf(pages, written);
    const QString reference = dir.file(QStringLiteral("qt.pdf"));
    PwQtPdf(page, reference);

    EXPECT_EQ(PwInfo(written, QStringLiteral("Producer")), QStringLiteral("VELKORA"));
    EXPECT_EQ(PwInfo(written, QStringLiteral("Title")), QStringLiteral("Relatório \"teste\" (1)"));
    EXPECT_EQ(PwInfo(written, QStringLiteral("Page size")), PwInfo(reference, QStringLiteral("Page size")));
    EXPECT_EQ(pdfPageCount(written), 2);
    for (const int dpi : {100, 300}) {
        const QImage expected = rasterisedPdfPage(reference, dpi, 1, false);
        // Without a reference image the comparisons below would mean nothing, so the test stops
        // here.
        ASSERT_FALSE(expected.isNull());
        for (const int number : {1, 2}) {
            const QImage drawn = rasterisedPdfPage(written, dpi, number, false);
            EXPECT_TRUE(looksAlike(drawn, expected)) << "page " << number << " at " << dpi << " dpi";
        }
    }
    // The same text in the same order; the turned text's glyphs may fall a column apart.
    const auto squeezed = [](QString text) {
        return text.remove(QRegularExpression(QStringLiteral("\\s+")));
    };
    const QString expectedText = pdfPageText(reference, 1);
    // Checks the reference itself first; otherwise two empty or garbled extractions could pass as
    // equal.
    EXPECT_TRUE(expectedText.contains(QStringLiteral("Ação nº 3 (ª/º)"))) << expectedText.toStdString();
    EXPECT_EQ(squeezed(pdfPageText(written, 1)), squeezed(expectedText));
    // Both pages come from the same writer, so here even the spacing has to agree.
    EXPECT_EQ(pdfPageText(written, 2), pdfPageText(written, 1));
}

// Every face is embedded once as a subset, whatever the number of pages and sizes, and maps its glyphs
// back to text.
TEST(PdfWriter, FacesAreEmbeddedOnceAsSubsets) {
    const QFont small("Arial", 7);
    const QFont large("Arial", 14);
    const QFont bold("Arial", 9, QFont::Bold);
    PageList pages;
    // Thirty pages of forty lines number the texts from 0 to 29 * 40 + 39 = 1199. Two sizes of the
    // regular face and one of the bold alternate by row, so embedding per page or per size would
    // show up as extra fonts.
    for (int number = 0; number < 30; ++number) {
        ReportPage page;
        page.sizeMm = QSizeF(210, 297);
        for (int row = 0; row < 40; ++row)
            page.items.push_back(pageText(QRectF(10, 10 + row * 6, 90, 5),
                                          QString("Linha %1").arg(number * 40 + row),
                                          row % 3 == 0 ? small : (row % 3 == 1 ? large : bold)));
        pages.addPage(page);
    }
    TempDir dir;
    const QString path = dir.file(QStringLiteral("linhas.pdf"));
    exportPdf(pages, path);
    // The first two lines pdffonts prints are the column titles and a rule, so mid(2) leaves one
    // line per font.
    const QStringList fonts =
        runProgram(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QStringList names;
    for (const QString& line : fonts) {
        // The three "yes" columns say that the font is embedded, is a subset and has a map from
        // glyphs back to Unicode.
        EXPECT_TRUE(line.contains(
            QRegularExpression(QStringLiteral("CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes"))))
            << line.toStdString();
        const QString name = line.section(u' ', 0, 0);
        EXPECT_TRUE(name.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+DejaVuSans"))))
            << name.toStdString();
        // Drops the six-letter subset tag, so "ABCDEF+DejaVuSans-Bold" becomes "DejaVuSans-Bold".
        // Equal faces then compare equal whatever their tags.
        names.append(name.section(u'+', 1));
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 2) << names.join(u' ').toStdString(); // book and bold
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Removing duplicate names would hide a face embedded twice under different tags, so the
    // embedded font programs are counted in the raw bytes as well.
    EXPECT_EQ(file.readAll().count("/FontFile2"), 2);
    const QString text = runProgram(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Linha 0\n"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Linha 1199\n")));
}

// Texts whose glyphs do not spell them alone (a letter and its combining accent drawn as one glyph,
// characters from a fallback face) read back as they were written.
TEST(PdfWriter, TextsReadBackEvenWhereGlyphsAreShared) {
    const QFont plain("Arial", 10);
    ReportPage page;
    page.sizeMm = QSizeF(120, 60);
    // U+0301 is the combining acute accent: "e" followed by it looks like "é" but is two
    // characters.
    const QStringList texts{QStringLiteral("Café"), QString::fromUtf8("Cafe\u0301 com açu\u0301car"),
                            QString::fromUtf8("Preço → total ≥ 10 € ✓"), QStringLiteral("final de fluxo")};
    for (int row = 0; row < texts.size(); ++row)
        page.items.push_back(pageText(QRectF(5, 5 + row * 10, 110, 8), texts[row], plain));
    PageList pages;
    pages.addPage(page);
    TempDir dir;
    const QString path = dir.file(QStringLiteral("textos.pdf"));
    exportPdf(pages, path);
    EXPECT_EQ(PwInfo(path, QStringLiteral("Producer")), QStringLiteral("VELKORA"));
    const QString text = runProgram(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // Composed or not, as the reader gives it.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    // Both sides are brought to composed form, so "e" plus U+0301 matches "é" whichever of the two
    // pdftotext returns.
    for (const QString& expected : texts)
        EXPECT_TRUE(composed.contains(expected.normalized(QString::NormalizationForm_C)))
            << expected.toStdString() << " in " << text.toStdString();
}

// What this writer does not draw (rich text, a translucent colour) goes to Qt's writer whole: the file
// is still written and reads as its texts.
TEST(PdfWriter, PagesItCannotDrawGoToQtsWriter) {
    const QFont plain("Arial", 10);
    struct Case {
        const char* name;
        DisplayItem item;
    };
    DisplayItem rich = pageText(QRectF(5, 20, 80, 10), QStringLiteral("<b>negrito</b> rico"), plain);
    // As rich text the tags are markup, so the file is expected to read "negrito rico" without
    // them.
    rich.kind = DisplayItem::Kind::RichText;
    const DisplayItem translucent = pageText(QRectF(5, 20, 80, 10), QStringLiteral("translúcido"), plain,
                                             Qt::AlignLeft, QColor(0, 0, 255, 100));
    for (const Case& c : {Case{"rico", rich}, Case{"translucido", translucent}}) {
        ReportPage page;
        page.sizeMm = QSizeF(100, 40);
        // An ordinary text goes before the special one, to show that the rest of the page survives
        // the change of writer.
        page.items.push_back(pageText(QRectF(5, 5, 80, 10), QStringLiteral("Antes"), plain));
        page.items.push_back(c.item);
        PageList pages;
        pages.addPage(page);
        TempDir dir;
        const QString path = dir.file(QString::fromLatin1(c.name) + ".pdf");
        exportPdf(pages, path);
        EXPECT_NE(PwInfo(path, QStringLiteral("Producer")), QStringLiteral("VELKORA")) << c.name;
        const QString text = runProgram(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Antes"))) << c.name;
        // Comparing with a std::string compares the characters; two const char pointers would
        // compare addresses.
        EXPECT_TRUE(text.contains(c.name == std::string("rico") ? QStringLiteral("negrito rico")
                                                                : QStringLiteral("translúcido")))
            << c.name << ": " << text.toStdString();
    }
}

// A device that takes the first bytes and then refuses.
class PwFailingDevice : public QIODevice {
public:
    // Opens itself, since QIODevice refuses writes while closed.
    explicit PwFailingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A block is taken whole or refused whole. With room for 5000 bytes, a block of 3000 leaves
    // 2000, and a second block of 3000 returns -1 and leaves the room unchanged.
    qint64 writeData(const char*, qint64 size) override {
        if (size > room_) return -1;
        room_ -= size;
        return size;
    }

private:
    qint64 room_;
};

// A write the device refuses stops the document with an error; the export leaves the file it would
// have replaced as it was.
TEST(PdfWriter, RefusedWritesFailTheDocument) {
    PageList pages;
    for (int number = 0; number < 3; ++number)
        pages.addPage(PwEverythingPage());
    // No room fails at the first bytes; room for 5000 can take the beginning and fail further on.
    // The three pages must come to more than 5000 bytes for the second case to throw.
    for (const qint64 room : {qint64(0), qint64(5000)}) {
        PwFailingDevice device(room);
        EXPECT_THROW(pdf::writeDocument(pages, device), pdf::WriteFailed) << room;
    }
    // The same pages go to a device that accepts everything, which ties the failures above to the
    // device and shows that a finished document runs from its header to its end marker.
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    pdf::writeDocument(pages, whole);
    EXPECT_TRUE(whole.data().startsWith("%PDF-1.4"));
    EXPECT_TRUE(whole.data().endsWith("%%EOF\n"));

    TempDir dir;
    // The folders in this path are not there, so the export cannot create its file and must report
    // that as a ReportError.
    const QString path = dir.file(QStringLiteral("pasta/que/nao/existe.pdf"));
    EXPECT_THROW(exportPdf(pages, path), ReportError);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
