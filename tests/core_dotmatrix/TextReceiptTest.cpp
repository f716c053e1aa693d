/*
 * Covers the text receipts of sales, orders and budgets, from the two printer classes up to whole
 * documents read from the database. The thermal kinds are composed on a canvas printer, which
 * keeps accents and prints through QPrinter; the dot-matrix kinds use a raw printer, which folds
 * accents and adds control codes. Both leave a page file and open the preview, which run() works
 * and closes before it returns the bytes. The tests compare these with golden files or look up
 * single lines once the codes are removed. Clock and date format are fixed, as both show up in the
 * output.
 */
#include "Clock.h"
#include "ComprovanteTextoMenu.h"
#include "ComprovanteTextoU.h"
#include "CoreFixture.h"
#include "Cp1252.h"
#include "DotMatrixSupport.h"
#include "ModalScript.h"
#include "PreviewMatricialU.h"
#include "RegionalDateFormat.h"
#include "TempDir.h"
#include "TextPrinters.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

const QByteArray ESCTextReceipt = "\x1b";

// A sale, an order and a budget of one customer; today is 20/05/2024 09:30:15.
class TextReceiptTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Receipts print the current date and time, so a running clock would change the golden
        // files with each run.
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30, 15)));
        os::RegionalDateFormat::setOverride("dd/MM/yyyy");
        // The sale's salespeople come with their own editor; the receipt reads the first.
        if (scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBL_VENDEDORES_VENDA'")
                .toInt() == 0)
            exec(
                "CREATE TABLE TBL_VENDEDORES_VENDA (CODIGO INTEGER NOT NULL PRIMARY KEY, CHVENDA INTEGER NOT "
                "NULL, CHVENDEDOR INTEGER, PERC_COMISSAO NUMERIC(15,2))");
        // The fourth logo line has 22 characters and the company name carries accents, so the cut
        // to 19 and the folding both show in the output.
        exec("update TBL_DADOS set RAZAOSOCIAL = 'AUTO CENTER SÃO JOSÉ', ENDERECO = 'AV. BRASIL, 500', "
             "BAIRRO = 'CENTRO', CIDADE = 'CAMPINAS', UF = 'SP', FONE1 = '1932320000', "
             "EMAIL = 'contato@autocenter.com.br', LOGO_MATRICIAL = 'AUTO' || ascii_char(13) || "
             "ascii_char(10) "
             "|| 'CENTER' || ascii_char(13) || ascii_char(10) || 'SAO JOSE' || ascii_char(13) || "
             "ascii_char(10) "
             "|| '1234567890123456789XYZ' where CODIGO = 1");
        // The customer has CPF, CNPJ and both registrations at once, so a test can switch
        // TIPOPESSOA alone and see which of them is printed.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CPF, CGC, "
             "INSCEST, INSCMUN, FONE1, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, EMAIL) VALUES (1, 'JOAO DA "
             "SILVA', 'JOÃO D''ÁVILA', 1, 'F', '123.456.789-00', '11.222.333/0001-44', '111.222', '999', "
             "'19999990000', 'RUA A, 10', 'JARDIM', 'VALINHOS', 'SP', '13270-000', 'joao@mail.com')");
        // The salesperson is a row of the customer table too; receipts print this NOME, not the
        // shorter NOME_FANTASIA.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (3, "
             "'ANA VENDEDORA', 'ANA', 1, 'F')");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO, ANOMOD) "
             "VALUES (1, 'ABC-1234', 1, 'VW', 'GOL 1.6', '10/11')");
        // Longer than the name column of every layout used here, so the rows show where each one
        // cuts.
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE) VALUES (1, 'FILTRO DE OLEO MOTOR "
             "1.6 ORIGINAL COM VEDACAO', 1)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE) VALUES (2, 'OLEO 5W30', 1)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, SITUACAO, CHUNIDADE) VALUES (1, 'TROCA DE OLEO E "
             "FILTRO COM REVISAO COMPLETA DO MOTOR', 'A', 1)");
    }
    void TearDown() override {
        // The fixed clock and date format are global and would carry over into later tests.
        os::Clock::reset();
        os::RegionalDateFormat::reset();
        CoreTest::TearDown();
    }

    // Sale 1 of kind `tipo` (NULL when 0): lines 1,25 x 40,00 and 12,5 x 8,00 less 1,00, with freight.
    void sale(int tipo, bool vendedor = true) {
        // The kind decides title and closing text: 1 is a quote with a validity date, 2 a sale
        // without one, and NULL leaves the title out. The keys are fixed, so this can be called
        // once per test.
        exec(QString("INSERT INTO TBL_VENDA (CODIGO, TIPO, DATA, DT_FATURAMENTO, VALIDADE, CHCLIENTE, "
                     "CHUSUARIO, CHCONDPAG, DESCRICAO_CURTA) VALUES (1, %1, '2024-05-01', '2024-05-01', "
                     "'2024-05-16', 1, 1, 1, 'ENTREGAR NA OFICINA')")
                 .arg(tipo == 0 ? QString("NULL") : QString::number(tipo)));
        // Line total: 1.25 x 40.00 + 2.50 freight = 52.50.
        exec("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC, VL_FRETE) "
             "VALUES (7, 1, 1, 1.25, 40, 0, 2.50)");
        // Line total: 12.5 x 8.00 - 1.00 discount = 99.00, which brings the sale to 151.50.
        exec("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC) "
             "VALUES (8, 1, 2, 12.5, 8, 1)");
        if (vendedor)
            exec("INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO) "
                 "VALUES (1, 1, 3, 0)");
    }
    void order() {
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN, KM, OBS) "
             "VALUES (5, 1, 1, 1, 'N', 'N', '2024-05-02', '45210', 'BARULHO NA SUSPENSAO')");
        // Line total: 2 x 1500 - 10 + 5 + 1.25 = 2996.25. The six-digit key fills the key column
        // completely, so the product name follows it without a blank.
        exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO, VL_DESC, VL_FRETE, VL_SEGURO) "
             "VALUES (123456, 5, 1, 2, 1500, 10, 5, 1.25)");
        // 1.5 x 80 = 120.00, which brings the order to 3116.25.
        exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VL_DESC) "
             "VALUES (9, 5, 1, 1.5, 80, 0)");
        exec("INSERT INTO TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR) VALUES (1, 5, 3)");
    }
    // A budget of 4 x 35 = 140.00 in products and 120.00 in services, 260.00 together. Its
    // salesperson is a column of the budget itself, where sales and orders use a table of their
    // own.
    void budget() {
        exec(
            "INSERT INTO TBL_ORCAMENTO (CODIGO, DESCRICAO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG, VALIDADE, "
            "KM, CH_COD_VENDEDOR) VALUES (3, 'REVISAO 40 MIL', '2024-05-10', 1, 1, 1, '2024-05-25', '40000', "
            "3)");
        exec("INSERT INTO TBL_PECA_OR (CODIGO, CHORCAMENTO, CHPRODUTO, QTD, PRECO) VALUES (4, 3, 2, 4, 35)");
        exec("INSERT INTO TBL_SERVICO_OR (CODIGO, CHORCAMENTO, CHSERVICOP, QTD, PRECO) VALUES (6, 3, 1, 1, "
             "120)");
    }

    // Prints a receipt; the preview is closed at once, or `work` runs in it first. Returns the page file.
    QByteArray run(DocumentoComprovante documento, int numero, TipoComprovante tipo,
                   const std::function<void(TFPreviewMatricial*)>& work = {}) {
        // Queued first, because the receipt call does not return until its preview is closed.
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = qobject_cast<TFPreviewMatricial*>(w);
            ASSERT_NE(f, nullptr);
            if (work) work(f);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        printed = Imprime_Comprovante_Texto(documento, numero, tipo);
        // A message box during printing would otherwise go unnoticed, as the page file might still
        // look right.
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join("\n").toStdString();
        return readBytes(printFilePath());
    }
    // The lines as a reader sees them: split first, then stripped of codes, so the positions in
    // the list match those in the file.
    static QStringList shown(const QByteArray& page) {
        return Retira_Codigos_Impressora(pageFileLines(page));
    }
    // Returns the first line containing the text, or an empty string. Tests use the empty result
    // to show that a line was left out, so the text searched for must not occur in an earlier
    // line.
    static QString lineWith(const QStringList& lines, const QString& text) {
        for (const QString& l : lines)
            if (l.contains(text)) return l;
        return {};
    }
    void expectGolden(const QByteArray& page, const QString& name) {
        // With this variable set, the golden file is replaced by the current page first, and the
        // comparison below then reads back the bytes just written.
        if (qEnvironmentVariableIsSet("VELK_WRITE_GOLDEN")) {
            QFile f(QStringLiteral(VELK_SOURCE_DIR "/tests/core_dotmatrix/golden/") + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(page);
        }
        EXPECT_EQ(page, goldenFile(name)) << name.toStdString();
    }

    // Result of the last run(): true once the preview has printed or saved.
    bool printed = false;
};

} // namespace

// ---- The printers -----------------------------------------------------------------------------------

TEST(TextPrinterTest, WideningBySizeRoundsHalvesToEven) {
    using S = RawTextPrinter::Size;
    // The widths fit factors of 1.7 for condensed, 0.5 for large and 0.85 for both. Exact halves
    // go to the even neighbour: 5 x 1.7 = 8.5 gives 8, while 15 x 1.7 = 25.5 gives 26. Rounding
    // halves up would move the column limits by one.
    const struct {
        int columns;
        S size;
        int width;
    } cases[] = {{24, S::Condensed, 41},     {28, S::Condensed, 48},
                 {5, S::Condensed, 8},       {15, S::Condensed, 26},
                 {40, S::Default, 40},       {5, S::Large, 2},
                 {7, S::Large, 4},           {80, S::Large, 40},
                 {10, S::LargeCondensed, 8}, {30, S::LargeCondensed, 26},
                 {40, S::LargeCondensed, 34}};
    for (const auto& c : cases)
        EXPECT_EQ(RawTextPrinter::widened(c.columns, c.size, RawTextPrinter::Pitch::Cpi10), c.width)
            << c.columns << " " << int(c.size);
}

TEST(TextPrinterTest, ColumnsAlignmentAndPosition) {
    CanvasTextPrinter p;
    p.beginDoc();
    p.columns = 10;
    // The column counts from 0: two blanks, then AB, which leaves the position at 4.
    p.printAt(2, "AB");
    EXPECT_EQ(p.position(), 4);
    p.align = TextAlign::Right;
    p.printAt(6, "XYZ"); // two blanks up to 6, seven in front
    // 4 + 2 blanks up to column 6 + 7 blanks of alignment + 3 letters = 16.
    EXPECT_EQ(p.position(), 16);
    p.align = TextAlign::Center;
    p.printAt(0, "12345678901", true); // longer than the width: nothing added, no blanks to column 0
    // Centred in 10, ABCD gets three blanks in front; none are added behind it.
    p.printAt(0, "ABCD", true);
    p.align = TextAlign::Left;
    // ESC and form feed each turn into one blank, so text cannot carry printer commands into the
    // page.
    p.printAt(3, QString("A") + QChar(27) + "B" + QChar(12), true);
    p.printChars(1, '-', 3, true);
    EXPECT_EQ(p.textLines(), (QStringList{"  AB         XYZ12345678901", "   ABCD", "   A B ", " ---"}));
}

// A raw printer on a page file of its own, without a database.
class RawTextPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The services are swapped before the folder is set, so the page file goes to this test's
        // own directory.
        previousOs = os::OsServices::install(&os);
        os.setTempFolder(dir.path());
    }
    void TearDown() override {
        // Previews left for deferred deletion are freed before the previous services come back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        os::OsServices::install(previousOs);
    }
    TempDir dir;
    os::RecordingOs os;
    os::OsServices* previousOs = nullptr;
    ScriptedPrompter prompter;
};

TEST_F(RawTextPrinterTest, AutomaticPagesAccentsAndThePreviewsPages) {
    RawTextPrinter p;
    // With this setting a page takes three text lines: seven lines and the two large ones fill
    // exactly three pages.
    p.lines = 6;
    p.autoNewPage = true;
    p.size = RawTextPrinter::Size::Default;
    p.beginDoc();
    for (int i = 1; i <= 7; ++i)
        p.printAt(0, QString("LINHA %1 àèìòù ÇÑº").arg(i), true);
    // Each line carries its own size code, so a change between two lines affects only those that
    // follow.
    p.size = RawTextPrinter::Size::Large;
    p.printAt(0, "FIM", true);
    p.printAt(0, "OUTRA", true); // the ninth line ends the third page
    // Queued just before endDoc(true), the call that opens the preview.
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFPreviewMatricial*>(w);
        ASSERT_NE(f, nullptr);
        // Pages split at the form feeds; the last one, with nothing after it, starts none.
        EXPECT_EQ(f->pageCountShown(), 3);
        QTest::mouseClick(f->Btn_Proxima, Qt::LeftButton);
        EXPECT_EQ(f->Memo->textCursor().blockNumber(), 3);
        QTest::mouseClick(f->Btn_Ultima, Qt::LeftButton);
        EXPECT_EQ(f->Memo->textCursor().blockNumber(), 6);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // False, because the preview was closed without printing.
    EXPECT_FALSE(p.endDoc(true));
    const QByteArray page = readBytes(printFilePath());
    const QList<QByteArray> pages = page.split('\x0c');
    ASSERT_EQ(pages.size(), 4) << "no second form feed after a page that just ended";
    EXPECT_EQ(pages[0].count("\r\n"), 3);
    // Behind the last form feed stands only the printer reset, not the start of another page.
    EXPECT_EQ(pages[3], ESCTextReceipt + "@");
    // This printer folds è and ò as well, which Retira_Acentos would leave unchanged.
    EXPECT_TRUE(
        pages[0].contains(ESCTextReceipt + "P" + "\x12" + ESCTextReceipt + "W0" + "LINHA 1 aeiou CN.\r\n"));
    EXPECT_TRUE(pages[2].startsWith(ESCTextReceipt + "P" + "\x12" + ESCTextReceipt + "W0" + "LINHA 7"));
    EXPECT_TRUE(pages[2].contains(ESCTextReceipt + "P" + "\x12" + ESCTextReceipt + "W1" + "FIM\r\n"));
}

TEST(TextPrinterTest, CanvasLinesKeepTheFontTheyBeganWith) {
    CanvasTextPrinter p;
    p.beginDoc();
    p.fontSize = 12;
    p.printAt(0, "TITULO");
    p.fontSize = 8; // the line begun keeps 12
    // Ends the line begun at 12 points; the size set above applies from the next line on.
    p.newLine();
    p.bold = true;
    // An empty line still has a font: it takes 8 points and bold, and so counts towards the paper
    // height.
    p.newLine();
    p.printAt(0, "TEXTO", true);
    QList<std::pair<int, bool>> fonts;
    for (const CanvasTextPrinter::Line& l : p.lines())
        fonts << std::pair{l.pointSize, l.bold};
    EXPECT_EQ(fonts, (QList<std::pair<int, bool>>{{12, false}, {8, true}, {8, true}}));
    const QSizeF paper = p.pageSize().size(QPageSize::Point);
    EXPECT_GE(paper.width(), 7 * 0.6 * 12 + 2 * CanvasTextPrinter::kMarginPoints);
    // The height adds up the lines' own sizes: (12 + 8 + 8) x 1.2 = 33.6 points plus both margins.
    // Using one size for all lines would give the wrong paper.
    EXPECT_GE(paper.height(), (12 + 8 + 8) * 1.2 + 2 * CanvasTextPrinter::kMarginPoints);
}

// ---- Layouts ----------------------------------------------------------------------------------------

TEST_F(TextReceiptTest, ThermalSaleOf40Columns) {
    // Kind 2: this layout titles it "Venda", while the 80-column receipt writes "Venda
    // Consolidada".
    sale(2);
    const QByteArray page = run(DocumentoComprovante::Venda, 1, TipoComprovante::Termica76);
    expectGolden(page, "comprovante_venda_termica40.txt");
    const QStringList lines = shown(page);
    // Accents kept; the centred line centred in 40; right-aligned lines end at 40.
    EXPECT_EQ(lines[1], QString("AUTO CENTER SÃO JOSÉ"));
    // The notice has 30 characters, so five blanks centre it in 40.
    EXPECT_EQ(lineWith(lines, "*** Não é documento fiscal ***"), "     *** Não é documento fiscal ***");
    EXPECT_EQ(lineWith(lines, "Venda Nº"), "Venda Nº1");
    // The date has 16 characters and 24 blanks stand in front, so the line ends exactly at column
    // 40.
    EXPECT_EQ(lineWith(lines, "20/05/2024 09:30"), QString(24, ' ') + "20/05/2024 09:30");
    EXPECT_EQ(lineWith(lines, "Vendedor: "), QString(17, ' ') + "Vendedor: ANA VENDEDORA");
    EXPECT_EQ(lines.count(QString(40, '-')), 4);
    // Names cut to 21, quantities whole with their decimal comma, totals right-aligned in 8 at 32.
    EXPECT_EQ(lineWith(lines, "FILTRO"), "7     FILTRO DE OLEO MOTOR  1,25   52,50");
    EXPECT_EQ(lineWith(lines, "OLEO 5W30"), "8     OLEO 5W30             12,5   99,00");
    EXPECT_EQ(lineWith(lines, "Valor Total: "), QString(18, ' ') + "Valor Total: 151,50 R$");
    EXPECT_FALSE(lineWith(lines, "Confirmo o recebimento desta Venda").isEmpty());
    // The validity line belongs to quotes only, although this sale has a validity date stored.
    EXPECT_TRUE(lineWith(lines, "Validade Orc.").isEmpty());
    EXPECT_FALSE(printed);
}

TEST_F(TextReceiptTest, ThermalReceiptPrintsOnOnePageThroughThePrinter) {
    sale(1);
    const QString pdf = copy.folder() + "/comprovante.pdf";
    int asked = 0;
    // The hook is static, so the previous one is kept and put back after the run. Writing a PDF
    // lets the test inspect the printed page without a real printer.
    const auto previous = TFPreviewMatricial::setCanvasPrintChooser([&](QWidget*, QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    PreviewDialogs dialogs;
    dialogs.savePath = copy.folder() + "/comprovante";
    const QByteArray page =
        run(DocumentoComprovante::Venda, 1, TipoComprovante::Termica82, [](TFPreviewMatricial* f) {
            QTest::mouseClick(f->Btn_Salva, Qt::LeftButton);
            QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
        });
    TFPreviewMatricial::setCanvasPrintChooser(previous);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(printed);
    EXPECT_TRUE(os.printJobs().isEmpty()) << "a canvas receipt is not sent raw";
    EXPECT_TRUE(dialogs.offered.isEmpty()) << "nor through the raw print dialog";
    // Saved as text, accents kept.
    EXPECT_EQ(readBytes(copy.folder() + "/comprovante.txt"), page);
    EXPECT_TRUE(page.contains(os::cp1252::encode("Orçamento Venda Nº1\r\n")));
    const QByteArray bytes = readBytes(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // The character after "Page" is part of the search, so the PDF's "/Type /Pages" node is not
    // counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1)
        << "one page";
    // The receipt's own paper; every line in bold.
    const QRegularExpressionMatch box =
        QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])").match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    // The paper must be wide enough for the text, above 44 x 0.6 x 8 = 211.2 points, yet stay
    // below 3.5 inches, which is 252 points. A standard sheet would fail the upper limit.
    EXPECT_GT(box.captured(1).toDouble(), 44 * 0.6 * 8);
    EXPECT_LT(box.captured(1).toDouble(), 72 * 3.5);
    // The height must hold at least 40 lines of 8 points at 1.2 spacing, 384 points, since the
    // receipt goes on a single page.
    EXPECT_GT(box.captured(2).toDouble(), 40 * 8 * 1.2);
    QStringList fonts;
    for (auto it = QRegularExpression(R"(/BaseFont /(\S+))").globalMatch(QString::fromLatin1(bytes));
         it.hasNext();)
        fonts << it.next().captured(1);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains("Bold")) << font.toStdString();
}

TEST_F(TextReceiptTest, DotMatrixQuoteOf48ColumnsAndItsRawJob) {
    // Kind 1 is the quote, the kind whose validity and confirmation lines are checked below.
    sale(1);
    PreviewDialogs dialogs;
    const QByteArray page =
        run(DocumentoComprovante::Venda, 1, TipoComprovante::Matricial89,
            [](TFPreviewMatricial* f) { QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton); });
    expectGolden(page, "comprovante_venda_matricial48.txt");
    EXPECT_TRUE(printed);
    // Draft, 6 lines per inch; each line begins with its pitch and size; form feed and reset at the end.
    EXPECT_TRUE(page.startsWith(ESCTextReceipt + "x0" + ESCTextReceipt + "2"));
    EXPECT_TRUE(page.endsWith("\x0c" + ESCTextReceipt + "@"));
    // The title is the wide line, with W1, while the company name below it has W0. Accents are
    // folded and Nº becomes "N.".
    EXPECT_TRUE(page.contains(ESCTextReceipt + "P" + ESCTextReceipt + "\x0f" + ESCTextReceipt + "W1" +
                              "Orcamento Venda N.1\r\n"));
    EXPECT_TRUE(page.contains(ESCTextReceipt + "P" + ESCTextReceipt + "\x0f" + ESCTextReceipt + "W0" +
                              "AUTO CENTER SAO JOSE\r\n"));
    // The raw job is the page file, byte for byte.
    ASSERT_EQ(os.printJobs().size(), 1);
    EXPECT_EQ(os.printJobs().front().data, page);

    const QStringList lines = shown(page);
    // 25 blanks and 23 characters end at column 48.
    EXPECT_EQ(lineWith(lines, "Vendedor: "), QString(25, ' ') + "Vendedor: ANA VENDEDORA");
    EXPECT_EQ(lines.count(QString(48, '-')), 4);
    EXPECT_EQ(lineWith(lines, "Validade Orc.: "), "Validade Orc.: 16/05/2024");
    EXPECT_FALSE(lineWith(lines, "Confirmo o recebimento deste Orcamento").isEmpty());
    const qsizetype curta = lines.indexOf("Descricao Curta:");
    // Stops the test when the heading is missing, as the next line is then read by its position.
    ASSERT_GT(curta, 0);
    EXPECT_EQ(lines[curta + 1], "ENTREGAR NA OFICINA");
}

TEST_F(TextReceiptTest, RawJobIsSentOncePerCopy) {
    sale(2);
    PreviewDialogs dialogs;
    dialogs.printer = "EPSON";
    dialogs.copies = 3;
    const QByteArray page =
        run(DocumentoComprovante::Venda, 1, TipoComprovante::Matricial76,
            [](TFPreviewMatricial* f) { QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton); });
    ASSERT_EQ(os.printJobs().size(), 3);
    for (const auto& job : os.printJobs()) {
        EXPECT_EQ(job.printer, "EPSON");
        EXPECT_EQ(job.data, page);
    }
}

TEST_F(TextReceiptTest, DotMatrix40AlignsIn41Columns) {
    budget();
    const QByteArray page = run(DocumentoComprovante::Orcamento, 3, TipoComprovante::Matricial76);
    expectGolden(page, "comprovante_orcamento_matricial40.txt");
    const QStringList lines = shown(page);
    // Centred in 41, right-aligned lines ending at 41, the two dash lines one column in.
    EXPECT_EQ(lineWith(lines, "*** Nao e"), "     *** Nao e documento fiscal ***");
    EXPECT_EQ(lineWith(lines, "20/05/2024 09:30").size(), 41);
    EXPECT_EQ(lineWith(lines, "Vendedor: ANA VENDEDORA").size(), 41);
    const qsizetype vendedor = lines.indexOf(lineWith(lines, "Vendedor: "));
    // One blank and 40 dashes fill the 41 columns.
    EXPECT_EQ(lines[vendedor + 1], " " + QString(40, '-'));
    EXPECT_EQ(lines[vendedor + 2], " " + QString(40, '-'));
    EXPECT_EQ(lineWith(lines, "Valor Total Produtos: 140,00 R$").size(), 41);
    // The budget's vehicle, validity and description; amounts right-aligned in 8 at 32.
    EXPECT_FALSE(lineWith(lines, "Placa: ABC-1234").isEmpty());
    EXPECT_EQ(lineWith(lines, "Km: "), "Km: 40000");
    // Amount 4 x 35.00. The quantity starts at its column and the amount ends at column 40, one
    // short of the 41 used for aligned lines.
    EXPECT_EQ(lineWith(lines, "OLEO 5W30"), "4     OLEO 5W30             4     140,00");
    EXPECT_EQ(lineWith(lines, "TROCA"), "6     TROCA DE OLEO E FILTR 1     120,00");
    // The whole line is compared, which shows that the grand total starts at the first column,
    // unlike the right-aligned product total.
    EXPECT_EQ(lineWith(lines, "Valor Total do Orcamento: "), "Valor Total do Orcamento: 260,00 R$");
    EXPECT_EQ(lineWith(lines, "Validade Orc.: "), "Validade Orc.: 25/05/2024");
    // The budget's DESCRICAO is printed under this heading; for an order it is the OBS column.
    EXPECT_EQ(lines[lines.indexOf("Obs. (Descricao):") + 1], "REVISAO 40 MIL");
    EXPECT_FALSE(lineWith(lines, "Confirmo o recebimento deste Orcamento").isEmpty());
}

TEST_F(TextReceiptTest, EightyColumnOrderWithVehicleAndLogo) {
    order();
    const QByteArray page = run(DocumentoComprovante::OS, 5, TipoComprovante::Matricial80Colunas);
    expectGolden(page, "comprovante_os_80colunas.txt");
    EXPECT_TRUE(
        page.contains(ESCTextReceipt + "P" + "\x12" + ESCTextReceipt + "W1" + "Ordem de Servico N.5\r\n"));
    EXPECT_TRUE(page.endsWith("CPF: " + QByteArray(30, '_') + "\x0c" + ESCTextReceipt + "@"));
    const QStringList lines = shown(page);
    // Company texts cut to 59, the logo at column 61, its fourth line cut to 19.
    EXPECT_EQ(lines[1], "AUTO CENTER SAO JOSE" + QString(41, ' ') + "AUTO");
    EXPECT_EQ(lines[2].mid(61), "CENTER");
    EXPECT_EQ(lines[3].mid(61), "SAO JOSE");
    EXPECT_EQ(lines[4].mid(61), "1234567890123456789");
    EXPECT_EQ(lineWith(lines, "Placa: "), "Placa: ABC-1234 | Km: 45210");
    EXPECT_EQ(lineWith(lines, "Fabricante: "), "Fabricante: VW | Modelo: GOL 1.6 | Ano/Mod: 10/11");
    EXPECT_EQ(lineWith(lines, "CPF: 1"), "CPF: 123.456.789-00");
    // The line key whole, the name cut to 29; "Vl.Div" is freight, insurance and other expenses.
    const QString peca = lineWith(lines, "FILTRO");
    // "Vl.Div" is 5.00 + 1.25 = 6.25, and the total is 2 x 1500 - 10 + 6.25 = 2996.25. The amounts
    // in the rows have no thousands separator, unlike the total line.
    EXPECT_EQ(peca, "123456FILTRO DE OLEO MOTOR 1.6 ORIG UN     2   1500,00   10,00    6,25   2996,25");
    const QString servico = lineWith(lines, "TROCA");
    // A service row has no "Vl.Div" column. Those eight places go to the name, which keeps 37
    // characters instead of 29, and both kinds of row end at column 80.
    EXPECT_EQ(servico, "9     TROCA DE OLEO E FILTRO COM REVISAO CO UN   1,5     80,00    0,00    120,00");
    // 2996.25 for the product and 120.00 for the service.
    EXPECT_EQ(lineWith(lines, "Valor Total da O.S.: "), "Valor Total da O.S.: 3.116,25 R$");
    EXPECT_EQ(lineWith(lines, "Valor Total Produtos: ").size(), 80);
    // The observation is printed by the narrow receipts only.
    EXPECT_TRUE(lineWith(lines, "BARULHO").isEmpty());
    EXPECT_FALSE(lineWith(lines, "Confirmo o recebimento desta Ordem de Servico").isEmpty());
}

TEST_F(TextReceiptTest, NarrowOrderPrintsItsObservation) {
    order();
    const QStringList lines = shown(run(DocumentoComprovante::OS, 5, TipoComprovante::Termica80));
    // The thermal kinds keep the accents, so the heading searched for differs from the folded one
    // of the dot-matrix kinds.
    EXPECT_EQ(lines[lines.indexOf("Obs. (Descrição):") + 1], "BARULHO NA SUSPENSAO");
    EXPECT_EQ(lineWith(lines, "Ordem de Serviço Nº"), "Ordem de Serviço Nº5");
    EXPECT_TRUE(lineWith(lines, "Validade").isEmpty());
    // A line key above 99999 and an amount wider than its column print whole.
    EXPECT_EQ(lineWith(lines, "FILTRO"), "123456FILTRO DE OLEO MOTOR 1. 2   2.996,25");
    EXPECT_FALSE(lineWith(lines, "Confirmo o recebimento desta O.S.").isEmpty());
}

TEST_F(TextReceiptTest, EightyColumnReceiptBreaksAfter63Lines) {
    sale(2);
    // Keys from 100 on stay clear of the two products and two lines that sale() has already
    // inserted.
    for (int i = 0; i < 40; ++i)
        exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE) VALUES (%1, 'PRODUTO %1', 1)")
                 .arg(100 + i));
    for (int i = 0; i < 40; ++i)
        exec(QString("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (%1, 1, "
                     "%1, 1, 1)")
                 .arg(100 + i));
    const QByteArray page = run(DocumentoComprovante::Venda, 1, TipoComprovante::Matricial80Colunas);
    const QList<QByteArray> pages = page.split('\x0c');
    ASSERT_EQ(pages.size(), 3) << "two pages, and the reset after the last form feed";
    EXPECT_EQ(pages[0].count("\r\n"), 63);
    EXPECT_EQ(pages[2], ESCTextReceipt + "@");
    EXPECT_EQ(pages[1].count("|Cod."), 0) << "no heading on the next page";
    // The signature line ends without a line break; the form feed follows it directly.
    EXPECT_TRUE(pages[1].endsWith("CPF: " + QByteArray(30, '_')));
    // The signature line has no break to be counted, so it adds one line, with the form feed and
    // reset code behind it.
    EXPECT_EQ(shown(page).size(), 63 + pages[1].count("\r\n") + 1);
}

// ---- Customer, salesperson and kind -----------------------------------------------------------------

TEST_F(TextReceiptTest, CustomerLinesLeftOutWhenEmpty) {
    sale(2);
    // Each row gives a piece of an SQL SET clause, the labels that must then be missing from the
    // narrow and the wide receipt, and texts that must appear in one of them. A CEP holding only
    // its mask drops the wide city line, while a NULL CEP leaves it in.
    const struct {
        const char* set;
        QStringList narrowMissing;
        QStringList wideMissing;
        QStringList present;
    } cases[] = {
        {"FONE1 = NULL", {"Fone:"}, {"Fone: "}, {"Bairro:JARDIM / VALINHOS-SP", "Cidade: VALINHOS"}},
        {"ENDERECO = ''", {"End.:"}, {}, {"End.:  Bairro: JARDIM"}},
        {"ENDERECO = NULL, BAIRRO = NULL", {"End.:"}, {"End.:"}, {"Bairro: / VALINHOS-SP"}},
        {"BAIRRO = NULL, CIDADE = NULL, ESTADO = NULL", {"Bairro:"}, {}, {"Cidade:  UF:  CEP: 13270-000"}},
        {"CIDADE = NULL, ESTADO = NULL, CEP = '     -   '", {}, {"Cidade:"}, {"Bairro:JARDIM / -"}},
        {"CIDADE = NULL, ESTADO = NULL, CEP = NULL", {}, {}, {"Cidade:  UF:  CEP: "}},
        {"EMAIL = NULL", {"e-mail:"}, {"e-mail: "}, {}},
    };
    for (const auto& c : cases) {
        // All the changed columns are put back first, so a case is not influenced by the ones
        // before it.
        exec(QString(
            "update TBL_CLIENTE set FONE1 = '19999990000', ENDERECO = 'RUA A, 10', BAIRRO = 'JARDIM', "
            "CIDADE = 'VALINHOS', ESTADO = 'SP', CEP = '13270-000', EMAIL = 'joao@mail.com' "
            "where CODIGO = 1"));
        exec(QString("update TBL_CLIENTE set %1 where CODIGO = 1").arg(c.set));
        const QStringList narrow = shown(run(DocumentoComprovante::Venda, 1, TipoComprovante::Termica76));
        const QStringList wide =
            shown(run(DocumentoComprovante::Venda, 1, TipoComprovante::Matricial80Colunas));
        // Only the lines from the customer's name to the next empty line are searched, because the
        // company heading can contain the same labels.
        const qsizetype start = narrow.indexOf(lineWith(narrow, "A/c de "));
        const QStringList narrowBlock = narrow.mid(start, narrow.indexOf(QString(), start) - start);
        const qsizetype wideStart = wide.indexOf(lineWith(wide, "A/c de "));
        const QStringList wideBlock = wide.mid(wideStart, wide.indexOf(QString(), wideStart) - wideStart);
        // The check works both ways: a label in the list must be missing, and one not in the list
        // must be there.
        for (const QString& label :
             {QString("Fone:"), QString("End.:"), QString("Bairro:"), QString("e-mail:")})
            EXPECT_EQ(lineWith(narrowBlock, label).isEmpty(), c.narrowMissing.contains(label))
                << c.set << " narrow " << label.toStdString();
        for (const QString& label :
             {QString("Fone: "), QString("End.:"), QString("Cidade:"), QString("e-mail: ")})
            EXPECT_EQ(lineWith(wideBlock, label).isEmpty(), c.wideMissing.contains(label))
                << c.set << " wide " << label.toStdString();
        for (const QString& text : c.present)
            EXPECT_FALSE(lineWith(narrowBlock + wideBlock, text).isEmpty())
                << c.set << " " << text.toStdString();
    }
}

TEST_F(TextReceiptTest, CustomerDocumentByKindInTheWideReceipt) {
    sale(2);
    // The kinds carry their own SQL quotes, so that NULL can be pasted in as a bare word. The
    // stored numbers stay the same; only the kind selects what is printed.
    const std::pair<QString, QString> cases[] = {
        {"'F'", "CPF: 123.456.789-00"},
        {"'J'", "CNPJ: 11.222.333/0001-44 Insc.Est.: 111.222 Insc.Mun.: 999"},
        {"'X'", QString()},
        {"NULL", QString()}};
    for (const auto& [kind, expected] : cases) {
        exec("update TBL_CLIENTE set TIPOPESSOA = " + kind + " where CODIGO = 1");
        const QStringList lines =
            shown(run(DocumentoComprovante::Venda, 1, TipoComprovante::Matricial80Colunas));
        const qsizetype start = lines.indexOf(lineWith(lines, "A/c de "));
        const QStringList block = lines.mid(start, lines.indexOf(QString(), start) - start);
        QStringList documents;
        // Limited to the customer block, since the signature at the foot of the receipt has a
        // "CPF:" line as well.
        for (const QString& l : block)
            if (l.startsWith("CPF:") || l.startsWith("CNPJ:")) documents << l;
        EXPECT_EQ(documents, expected.isEmpty() ? QStringList() : QStringList{expected})
            << kind.toStdString();
        // The narrow receipt never prints it.
        const QStringList narrow = shown(run(DocumentoComprovante::Venda, 1, TipoComprovante::Matricial76));
        // The digit in the search text rules out a blank "CPF: ____" line to be filled in by hand.
        EXPECT_TRUE(lineWith(narrow, "CPF: 1").isEmpty());
        EXPECT_TRUE(lineWith(narrow, "CNPJ").isEmpty());
    }
}

TEST_F(TextReceiptTest, WithoutSalespeopleAndWithoutKind) {
    sale(0, false);
    const QStringList narrow = shown(run(DocumentoComprovante::Venda, 1, TipoComprovante::Termica76));
    // The label is printed even without a name: 30 blanks and ten characters fill the 40 columns.
    EXPECT_EQ(lineWith(narrow, "Vendedor:"), QString(30, ' ') + "Vendedor: ");
    // A sale of no kind: no title, no validity, no confirmation.
    const qsizetype fiscal = narrow.indexOf(lineWith(narrow, "*** Não"));
    // Where the title would stand there is only an empty line, so the date keeps its usual
    // distance from the notice.
    EXPECT_EQ(narrow.mid(fiscal + 1, 3), (QStringList{"", "", QString(24, ' ') + "20/05/2024 09:30"}));
    EXPECT_TRUE(lineWith(narrow, "Confirmo").isEmpty());
    EXPECT_TRUE(lineWith(narrow, "Validade").isEmpty());
    const QStringList wide = shown(run(DocumentoComprovante::Venda, 1, TipoComprovante::Matricial80Colunas));
    EXPECT_EQ(lineWith(wide, "Vendedor:").trimmed(), "Vendedor:");
    EXPECT_TRUE(lineWith(wide, "Venda").isEmpty());
}

TEST_F(TextReceiptTest, LongQuantityPrintsWhole) {
    sale(2);
    // 123,5 takes five characters in a column of four; cutting it would print a different
    // quantity.
    exec("update TBL_ITENS_VENDA set QTD = 123.5 where CODIGO = 8");
    const QStringList narrow = shown(run(DocumentoComprovante::Venda, 1, TipoComprovante::Termica76));
    EXPECT_TRUE(lineWith(narrow, "OLEO 5W30").contains(" 123,5 ")) << lineWith(narrow, "OLEO").toStdString();
    const QStringList wide = shown(run(DocumentoComprovante::Venda, 1, TipoComprovante::Matricial80Colunas));
    EXPECT_TRUE(lineWith(wide, "OLEO 5W30").contains(" 123,5 ")) << lineWith(wide, "OLEO").toStdString();
}

TEST_F(TextReceiptTest, MissingDocumentIsRefused) {
    const struct {
        DocumentoComprovante documento;
        const char* message;
    } cases[] = {{DocumentoComprovante::Venda, "Venda nº 99 não encontrada."},
                 {DocumentoComprovante::OS, "O.S. nº 99 não encontrada."},
                 {DocumentoComprovante::Orcamento, "Orçamento nº 99 não encontrado."}};
    for (const auto& c : cases) {
        try {
            // The document is looked up before a preview opens, so no handler is queued here. The
            // error comes as an exception that carries the text for the user.
            Imprime_Comprovante_Texto(c.documento, 99, TipoComprovante::Matricial76);
            ADD_FAILURE() << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(TextReceiptTest, MenuEntriesAreHiddenDisabledAndBound) {
    sale(2);
    QMenu menu;
    int guarded = 0;
    // The entries get their document number from the first callback, and printing goes through the
    // second, which lets the owner wrap it, for example in error handling.
    const QList<QAction*> entries = addReceiptEntries(
        &menu, DocumentoComprovante::Venda, [] { return 1; },
        [&](const std::function<void()>& print) {
            ++guarded;
            print();
        });
    QStringList texts;
    for (QAction* a : entries) {
        // Entries start out hidden and disabled; the owner has to switch them on.
        EXPECT_FALSE(a->isVisible());
        EXPECT_FALSE(a->isEnabled());
        texts << (a->isSeparator() ? "-" : a->text());
    }
    EXPECT_EQ(texts,
              (QStringList{"-", "Impressora Térmica (Não Fiscal 76 mm)",
                           "Impressora Térmica (Não Fiscal 80 mm)", "Impressora Térmica (Não Fiscal 82,5 mm)",
                           "-", "Impressora Matricial (Não Fiscal 76 mm)",
                           "Impressora Matricial (Não Fiscal 89 mm)", "Impressora Matricial (80 colunas)"}));
    // Disabled, it does nothing; enabled, it prints its kind.
    auto* entry = menu.findChild<QAction*>("ImpressoraMatricial80colunas1");
    ASSERT_NE(entry, nullptr);
    // A disabled QAction ignores trigger(), so neither the guard nor a receipt may run.
    entry->trigger();
    EXPECT_EQ(guarded, 0);
    entry->setEnabled(true);
    // Queued before the second trigger, which stays inside the modal preview until it is closed.
    ModalScript modal;
    modal.then([](QDialog* w) { QTest::keyClick(w, Qt::Key_Escape); });
    entry->trigger();
    EXPECT_EQ(guarded, 1);
    EXPECT_FALSE(lineWith(shown(readBytes(printFilePath())), "Venda Consolidada N.1").isEmpty());
}

TEST_F(TextReceiptTest, TypedControlCharactersPrintAsBlanks) {
    sale(2);
    // An ESC followed by E would switch to bold, a form feed would eject the page and a line break
    // would shift the columns. Each control character must come out as one blank, so the two
    // characters of the break leave two blanks.
    exec("update TBL_CLIENTE set NOME_FANTASIA = 'ANA' || ascii_char(27) || 'E' || ascii_char(12) || 'LIMA', "
         "ENDERECO = 'RUA B' || ascii_char(13) || ascii_char(10) || 'FUNDOS' where CODIGO = 1");
    for (TipoComprovante tipo : {TipoComprovante::Matricial76, TipoComprovante::Matricial80Colunas}) {
        const QByteArray page = run(DocumentoComprovante::Venda, 1, tipo);
        // A typed form feed that got through would raise this count to 2.
        EXPECT_EQ(page.count('\x0c'), 1) << "only the closing form feed";
        const QStringList lines = shown(page);
        EXPECT_FALSE(lineWith(lines, "A/c de ANA E LIMA").isEmpty());
        EXPECT_FALSE(lineWith(lines, "RUA B  FUNDOS").isEmpty());
    }
    const QStringList thermal = shown(run(DocumentoComprovante::Venda, 1, TipoComprovante::Termica76));
    EXPECT_EQ(lineWith(thermal, "A/c de "), "A/c de ANA E LIMA");
}

TEST_F(TextReceiptTest, PageFileThatCannotBeWrittenShowsNoPreview) {
    sale(2);
    // The folder does not exist. One thermal and one dot-matrix kind are tried, so that both
    // printers are seen to report the failed page file.
    os.setTempFolder(copy.folder() + "/sem/pasta");
    ModalScript modal; // no preview expected
    for (TipoComprovante tipo : {TipoComprovante::Termica76, TipoComprovante::Matricial89}) {
        try {
            Imprime_Comprovante_Texto(DocumentoComprovante::Venda, 1, tipo);
            ADD_FAILURE() << "printed without a page file";
        } catch (const PrintFileError& e) {
            EXPECT_TRUE(e.message().startsWith("Não foi possível criar o arquivo de impressão"))
                << e.message().toStdString();
        }
    }
}
