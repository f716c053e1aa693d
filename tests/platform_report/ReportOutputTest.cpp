/*
 * Generates the example sales report once per test and sends its pages through each way out: PDF,
 * page images, the saved report file, HTML, RTF, spreadsheet, text, JPEG and a printer. Results
 * are judged from outside, by reading the written files back, by running pdftotext or unzip on
 * them, or by loading them again. The expected figures come from the default data of SalesReport,
 * so a change to its rows, texts or band heights has to be carried over here.
 */
#include "SalesReport.h"

#include "DisplayFormat.h"
#include "ImageItem.h"
#include "PageList.h"
#include "PageRenderer.h"
#include "ReportError.h"
#include "ReportExport.h"
#include "TextLines.h"

#include "QtPrinters.h"
#include "ScopedState.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Returns an empty array when the file cannot be opened, and fewer bytes than asked when it is
// shorter, so comparing with a signature fails in both cases without a separate check.
QByteArray head(const QString& path, int bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(bytes);
}

// The example report with the company logo on its title band.
class ReportOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        QImage logo(129, 92, QImage::Format_RGB32);
        logo.fill(QColor(30, 90, 160));
        QPainter painter(&logo);
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(20, 10, 89, 72);
        // Painting is ended before the image is handed to the item, so no painter is still active
        // on it.
        painter.end();
        auto& picture = sales.report.band(BandKind::Title)->add<ImageItem>(QRectF(130, 2, 17, 12));
        picture.setImage(logo);
        // The picture has to be on the band before this call, since the tests work on the pages
        // generated here and not on the report. A page count other than 3 is a fatal failure in
        // SetUp, so the test body does not run.
        pages = sales.report.generate();
        ASSERT_EQ(pages->pageCount(), 3);
    }

    SalesReport sales;
    std::shared_ptr<PageList> pages;
    TempDir dir;
};

} // namespace

TEST_F(ReportOutputTest, PdfKeepsEveryPageAndItsTextCanBeExtracted) {
    const QString path = dir.file(QStringLiteral("vendas.pdf"));
    exportPdf(*pages, path);
    EXPECT_EQ(head(path, 5), QByteArray("%PDF-"));
    EXPECT_EQ(pdfPageCount(path), 3);
    const QString text =
        runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const QString& expected : {QStringLiteral("Relatório de Vendas"), QStringLiteral("Pág.: 1/3"),
                                    QStringLiteral("Pág.: 3/3"), QStringLiteral("Borracharia Bom Jesus"),
                                    QStringLiteral("Total geral"), QStringLiteral("Data: 05/03/2024")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.left(2000).toStdString();
    // The grand total is 125 × 1000 plus 10.25 × (0 + 1 + … + 124) = 125000 + 10.25 × 7750 =
    // 204437.50, printed with Brazilian separators.
    EXPECT_TRUE(text.contains(QStringLiteral("204.437,50")));
}

TEST_F(ReportOutputTest, RenderedPageIsKeptForAPersonToLookAt) {
    const QImage image = PageRenderer::image(pages->page(0), 100);
    // An A4 page at 100 dots per inch: 210 / 25.4 × 100 = 826.8, rounded to 827, and 297 / 25.4 ×
    // 100 = 1169.3, rounded to 1169.
    EXPECT_EQ(image.size(), QSize(827, 1169));
    // Ink on the page: the text is drawn, not only the white paper.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    // Every second pixel is sampled in both directions, a quarter of the page. The blue of the
    // logo counts as dark too, but its 17 by 12 mm are about 67 by 47 pixels, at most some 800
    // samples, so the logo alone cannot reach the limit.
    EXPECT_GT(dark, 2000);
    // Written under the build folder and not in the temporary directory of the fixture, so that
    // the picture outlives the test.
    const QString folder = QStringLiteral(VELK_BINARY_DIR) + QStringLiteral("/test-artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QStringLiteral("/report_page1.png")));
}

TEST_F(ReportOutputTest, SavedReportReopensWithTheSamePages) {
    const QString path = dir.file(QStringLiteral("vendas.QRP"));
    pages->save(path);
    const PageList loaded = PageList::load(path);
    EXPECT_EQ(loaded.title(), QStringLiteral("Relatório de Vendas"));
    ASSERT_EQ(loaded.pageCount(), pages->pageCount());
    for (int p = 0; p < pages->pageCount(); ++p) {
        SCOPED_TRACE(p);
        // Comparing item counts first gives a clearer failure than the image comparison below,
        // which covers what the items look like once drawn.
        ASSERT_EQ(loaded.page(p).items.size(), pages->page(p).items.size());
        EXPECT_TRUE(PageRenderer::image(loaded.page(p), 60) == PageRenderer::image(pages->page(p), 60));
    }
}

TEST_F(ReportOutputTest, DamagedOrForeignFilesAreRefusedWithAMessage) {
    const QString saved = dir.file(QStringLiteral("vendas.QRP"));
    pages->save(saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    const QString truncated = dir.file(QStringLiteral("cortado.QRP"));
    QFile cut(truncated);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The first half keeps the start of the file intact, so the loader is expected to call it
    // damaged, a different message from the one for a file that was never a report.
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    try {
        PageList::load(truncated);
        FAIL() << "truncated file loaded";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("corrompido"))) << error.what();
    }

    const QString foreign = dir.file(QStringLiteral("texto.QRP"));
    QFile text(foreign);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("isto não é um relatório");
    text.close();
    try {
        PageList::load(foreign);
        FAIL() << "foreign file loaded";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("não é um relatório salvo"))) << error.what();
    }
    EXPECT_THROW(PageList::load(dir.file(QStringLiteral("inexistente.QRP"))), ReportError);

    // A text angle no item can hold.
    PageList turned;
    DisplayItem item;
    item.text = QStringLiteral("girado");
    item.rect = QRectF(10, 10, 40, 8);
    // An unusual value whose four bytes serve as a landmark: the test finds the item's fields in
    // the saved file by searching for them.
    item.flags = 0x0A0B0C0D;
    item.angle = 123;
    turned.addPage(ReportPage{QSizeF(210, 297), {item}});
    const QString angled = dir.file(QStringLiteral("girado.QRP"));
    turned.save(angled);
    QFile angledFile(angled);
    ASSERT_TRUE(angledFile.open(QIODevice::ReadWrite));
    QByteArray angledBytes = angledFile.readAll();
    const QByteArray fields = QByteArray::fromHex("0A0B0C0D0000007BFFFFFFFF"); // flags, angle, no picture
    const qsizetype at = angledBytes.indexOf(fields);
    ASSERT_GE(at, 0);
    // The file loads before it is edited, which shows that the refusal further down comes from the
    // changed angle alone.
    EXPECT_NO_THROW(PageList::load(angled));
    // Skips the 4 bytes of the flags and overwrites the 4 of the angle, high byte first:
    // 0x00011170 is 70000. The length stays the same, so nothing after the angle moves and the
    // file can be rewritten in place.
    angledBytes.replace(at + 4, 4, QByteArray::fromHex("00011170")); // 70000 degrees
    // readAll left the position at the end; without going back, the edited bytes would be appended
    // after the old ones. The close that follows flushes them before the file is loaded again.
    angledFile.seek(0);
    angledFile.write(angledBytes);
    angledFile.close();
    try {
        PageList::load(angled);
        FAIL() << "an angle past any item's loaded";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("corrompido"))) << error.what();
    }
}

TEST_F(ReportOutputTest, EachExportWritesAFileOfItsFormat) {
    // An empty magic asks for zero bytes and so matches trivially, as for plain text, which has no
    // signature. An empty inside skips the content search for the formats whose bytes are not
    // readable text. The phrase searched for has no accents, so it does not depend on how HTML or
    // RTF writes them.
    struct Case {
        ExportFormat format;
        QByteArray magic;
        QString inside;
    };
    const Case cases[] = {
        {ExportFormat::Pdf, "%PDF-", {}},
        {ExportFormat::Html, "<!DOCTYPE html>", QStringLiteral("Total geral")},
        {ExportFormat::Rtf, "{\\rtf", QStringLiteral("Total geral")},
        {ExportFormat::Xlsx, "PK", {}},
        {ExportFormat::Text, {}, QStringLiteral("Total geral")},
        {ExportFormat::Jpeg, "\xFF\xD8\xFF", {}},
    };
    for (const Case& c : cases) {
        const QString extension = exportExtension(c.format);
        SCOPED_TRACE(extension.toStdString());
        const QString path = dir.file(QStringLiteral("vendas.") + extension);
        exportPages(*pages, c.format, path);
        const QFileInfo info(path);
        ASSERT_TRUE(info.exists());
        EXPECT_GT(info.size(), 100);
        EXPECT_EQ(head(path, static_cast<int>(c.magic.size())), c.magic);
        if (!c.inside.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(c.inside));
        }
    }
    // No temporary file is left beside the spreadsheet.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("xlsx")),
              QStringList({QStringLiteral("vendas.xlsx")}));
}

TEST_F(ReportOutputTest, SpreadsheetHasOneRowPerTextLineAndNumbersAsNumbers) {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    // On a Brazilian desktop the C library prints a decimal comma.
    const ScopedCLocale brazilian(LC_NUMERIC, "pt_BR.UTF-8");
    if (!brazilian.ok()) GTEST_SKIP() << "pt_BR.UTF-8 is not installed";
    const QString path = dir.file(QStringLiteral("vendas.xlsx"));
    exportXlsx(*pages, path);
    size_t lines = 0;
    for (int p = 0; p < pages->pageCount(); ++p)
        lines += collectTextLines(pages->page(p)).size();
    const QString sheet = runProgram(
        QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    // 125 sales, 3 group headers and 3 footers, the title and the summary, and on each of the 3 pages
    // its page header, column header and page footer.
    EXPECT_EQ(sheet.count(QStringLiteral("<row ")), 142);
    // Ties the sheet to the line grouping of collectTextLines: items that share a line, such as
    // the title and its date, must end up in one row.
    EXPECT_EQ(static_cast<size_t>(sheet.count(QStringLiteral("<row "))), lines);
    // The first detail row: date text, description text, and the value 1000 as a number.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1000</v>"))) << sheet.left(3000).toStdString();
    // The second, 1010.25, and the column widths with a decimal point.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1010.25</v>"))) << sheet.left(3000).toStdString();
    // Looks for a comma inside a cell value or a column width, the trace a number formatted under
    // the Brazilian C locale would leave. XML numbers need a point.
    EXPECT_FALSE(sheet.contains(QRegularExpression(QStringLiteral("<v>[^<]*,|width=\"[^\"]*,"))))
        << sheet.left(3000).toStdString();
    const QString strings = runProgram(QStringLiteral("unzip"),
                                       {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
    EXPECT_TRUE(strings.contains(QStringLiteral("Relatório de Vendas")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Serviço 0")));
    // The formatted amount must not appear among the strings, otherwise the cell would hold text
    // beside or in place of the number.
    EXPECT_FALSE(strings.contains(QStringLiteral("1.000,00")));
}

TEST_F(ReportOutputTest, TextExportKeepsColumnsAndSeparatesPages) {
    const QString path = dir.file(QStringLiteral("vendas.txt"));
    exportText(*pages, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Three pages give two form feeds: they stand between pages, with none after the last.
    EXPECT_EQ(text.count(u'\f'), 2);
    const QStringList lines = text.split(u'\n');
    const auto row = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.contains(QStringLiteral("Serviço 0"));
    });
    ASSERT_NE(row, lines.end());
    // Date, description and amount must be parted by spaces, and the amount must end the line,
    // with no padding after it. "Serviço 0" picks out the first sale only, as no other number
    // starts with 0.
    EXPECT_TRUE(row->contains(QRegularExpression(QStringLiteral("01/01/2024 +Serviço 0 +1\\.000,00$"))))
        << row->toStdString();
}

TEST_F(ReportOutputTest, JpegExportWritesOneNumberedFilePerPage) {
    const QString path = dir.file(QStringLiteral("vendas.jpg"));
    const QStringList files = exportJpeg(*pages, path, 50);
    // The first page keeps the path asked for, and the later ones get their number before the
    // extension.
    EXPECT_EQ(files, QStringList({path, dir.file(QStringLiteral("vendas_2.jpg")),
                                  dir.file(QStringLiteral("vendas_3.jpg"))}));
    for (const QString& file : files) {
        QImage image(file);
        EXPECT_FALSE(image.isNull()) << file.toStdString();
    }
    // The dot in the folder a.b must not be taken for the start of an extension, so the suffix
    // goes at the very end.
    EXPECT_EQ(jpegPagePath(QStringLiteral("/tmp/a.b/relatorio"), 2), QStringLiteral("/tmp/a.b/relatorio_2"));
    EXPECT_EQ(jpegPagePath(QStringLiteral("relatorio.jpg"), 3), QStringLiteral("relatorio_3.jpg"));
}

TEST_F(ReportOutputTest, PrinterGetsItsPageRangeAndCopies) {
    const QString path = dir.file(QStringLiteral("impresso.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFromTo(2, 3);
    printer.setCopyCount(2);
    printer.setCollateCopies(true);
    const int sheets = printPages(*pages, printer);
    // Pages 2 and 3 in two copies make 4 sheets when printPages has to repeat them. A printer that
    // makes copies itself is sent the range once, which gives 2.
    const int expected = printer.supportsMultipleCopies() ? 2 : 4;
    EXPECT_EQ(sheets, expected);
    EXPECT_EQ(pdfPageCount(path), expected);
    const QString text = runProgram(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_FALSE(text.contains(QStringLiteral("Pág.: 1/3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pág.: 2/3")));

    // The range starts past the last of the 3 pages, so nothing is left to print and an error is
    // expected instead of an empty job.
    printer.setFromTo(5, 6);
    EXPECT_THROW(printPages(*pages, printer), ReportError);
}

TEST(ReportExportErrors, ReportWithoutPagesOrUnwritableTargetIsRefused) {
    PageList empty;
    TempDir dir;
    EXPECT_THROW(exportPdf(empty, dir.file(QStringLiteral("x.pdf"))), ReportError);
    SalesReport sales;
    const auto pages = sales.report.generate();
    // The folder sem/pasta is not created in the fresh temporary directory, so no format can open
    // its target. Each must report that as a ReportError and not return quietly.
    for (ExportFormat format : {ExportFormat::Pdf, ExportFormat::Html, ExportFormat::Rtf, ExportFormat::Xlsx,
                                ExportFormat::Text, ExportFormat::Jpeg})
        EXPECT_THROW(exportPages(*pages, format, dir.file(QStringLiteral("sem/pasta/x"))), ReportError)
            << exportExtension(format).toStdString();
    EXPECT_THROW(pages->save(dir.file(QStringLiteral("sem/pasta/x.QRP"))), ReportError);
}
