/*
 * Drives dot-matrix layouts end to end: a composing callback places text and skips lines, the
 * frame writes them to the page file and shows the modal preview, and the test compares the bytes
 * of that file with a golden copy or an expected string. The line width, page length, current line
 * and pending text are globals, so the fixture saves them, zeroes them for the test and closes the
 * print file afterwards. runLayout has to queue its preview handler before it starts the layout,
 * because that call returns only once the preview is closed.
 */
#include "CoreFixture.h"
#include "DotMatrixSupport.h"
#include "GeralU.h"
#include "ImpMatricialU.h"
#include "ModalScript.h"
#include "PreviewMatricialU.h"
#include "QtPrinters.h"
#include "ScopedState.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

const QString ESC = QString(QChar(27));
// Expected at the very start of the page file, ahead of the first line's text.
const QString Start = ESC + "M" + ESC + "2";

class DotMatrixPageTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // These globals outlive a test; text or a line count left by the previous one would shift
        // the first page.
        Largura_Linha_Impressao = 0;
        Linhas_Pagina_Impressao = 0;
        Linha_Atual_Impressao = 0;
        Texto_Linha_Impressao.clear();
    }
    void TearDown() override {
        closePrintFile();
        CoreTest::TearDown();
    }

    // Runs the layout; the preview is closed at once unless `inPreview` works it. Returns the page file.
    QByteArray runLayout(const DotMatrixLayout& layout, const std::function<void()>& compose,
                         std::function<void(TFPreviewMatricial*)> inPreview = {}) {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = qobject_cast<TFPreviewMatricial*>(w);
            ASSERT_NE(f, nullptr);
            if (inPreview) inPreview(f);
            // Ends the modal loop; the layout call below would otherwise not return.
            QTest::keyClick(f, Qt::Key_Escape);
        });
        printed = runDotMatrixLayout(layout, compose);
        return readBytes(printFilePath());
    }

    // The default of 50 lines keeps the short pages used here from breaking.
    static DotMatrixLayout layout(int width, std::optional<int> pageLines = 50) {
        DotMatrixLayout l;
        l.startCodes = Start;
        l.width = width;
        l.pageLines = pageLines;
        return l;
    }

    // Result of the last runLayout; it keeps its old value when the layout throws.
    bool printed = false;
    // The print-line state is put back after the test.
    ScopedValue<int> savedWidth{Largura_Linha_Impressao};
    ScopedValue<int> savedPageLines{Linhas_Pagina_Impressao};
    ScopedValue<int> savedLine{Linha_Atual_Impressao};
    ScopedValue<QString> savedText{Texto_Linha_Impressao};
};

} // namespace

TEST_F(DotMatrixPageTest, AlignmentKinds) {
    const QByteArray page = runLayout(layout(20), [] {
        Posiciona_Texto("ABC", 5, 10, "C", true);
        // The last argument ends the line. With false the text stays in the buffer, so ESQ in
        // columns 1 to 5 and DIR in columns 11 to 20 share one line.
        Posiciona_Texto("ESQ", 1, 5, "E", false);
        Posiciona_Texto("DIR", 11, 10, "D", true);
        // Twelve characters from column 15 reach column 26, six past the width of 20.
        Posiciona_Texto("DOZECARACTER", 15, 10, "D", true); // past the end: the line grows
        Posiciona_Texto("", 1, 10, "C", true);              // the buffer as it is: a blank line
        Posiciona_Texto("CORTADO DEMAIS", 1, 7, "E", true);
    });
    EXPECT_EQ(page, goldenFile("alignment.txt"));
    EXPECT_FALSE(printed);
}

TEST_F(DotMatrixPageTest, BoldCodesOutOfTheLengthAndAccentsFolded) {
    const QByteArray page = runLayout(layout(20), [] {
        // The text holds seven characters with its two codes, but only three of them take up room
        // on paper.
        Posiciona_Texto(ESC + "EABC" + ESC + "F", 1, 10, "C", true);
        Posiciona_Texto("São João", 1, 20, "E", false);
        // By the fixed map º becomes a full stop and ñ a capital N, while è has no entry.
        Posiciona_Texto("Nº ñ è", 12, 8, "E", true);
    });
    EXPECT_EQ(page, goldenFile("bold_accents.txt"));
}

TEST_F(DotMatrixPageTest, PageBreakAtTheConfiguredLength) {
    // Must be stored before the layout runs, since the page length is already in force when
    // composing begins.
    Modulo->Grava_Config("QTD_LINHAS", "3");
    DotMatrixLayout l;
    l.width = 10;
    const QByteArray page = runLayout(l, [] {
        EXPECT_EQ(Linhas_Pagina_Impressao, 3);
        Posiciona_Texto("L1", 1, 10, "E", true);
        Posiciona_Texto("L2", 1, 10, "E", true);
        Posiciona_Texto("L3", 1, 10, "E", true); // four empty lines follow
        // Three text lines and the four empty ones make a page of seven, after which the count
        // starts again at 0.
        EXPECT_EQ(Linha_Atual_Impressao, 0);
        Posiciona_Texto("L4", 1, 10, "E", true);
        Pula_Linhas(5); // ends the page after two lines, the other three are dropped
        EXPECT_EQ(Linha_Atual_Impressao, 0);
        Posiciona_Texto("X", 1, 10, "E", false);
        Pula_Linhas(1); // the text placed stays for the next line
        // X is still in the buffer after the skipped line, so X and Y print together at columns 1
        // and 3.
        Posiciona_Texto("Y", 3, 10, "E", true);
    });
    EXPECT_EQ(page, goldenFile("page_break.txt"));
}

TEST_F(DotMatrixPageTest, PageLengthFromTheConfiguration) {
    EXPECT_EQ(configuredPageLines(), 62);
    // Blanks around the number are ignored; zero, negative and non-numeric values fall back to 62.
    const std::pair<const char*, int> cases[] = {
        {"40", 40}, {" 70 ", 70}, {"0", 62}, {"-5", 62}, {"abc", 62}};
    for (const auto& [value, lines] : cases) {
        Modulo->Grava_Config("QTD_LINHAS", value);
        EXPECT_EQ(configuredPageLines(), lines) << value;
    }
}

TEST_F(DotMatrixPageTest, HeaderWithTheLogoKeepsItsLastLine) {
    // Two logo lines with no break after the second, the form in which the last line is easily
    // lost.
    exec("update TBL_DADOS set LOGO_MATRICIAL = 'AUTO CENTER' || ascii_char(13) || ascii_char(10) || "
         "'RUA DAS FLORES 10' where CODIGO = 1");
    const QByteArray page = runLayout(layout(96, std::nullopt), [] {
        Imprime_Cabecalho_Matricial(ESC + "EOFICINA" + ESC + "F", "Rua A", "", "Fone",
                                    ESC + "EO.S. 12" + ESC + "F", "Data: 01/02/2024", "", "");
        Posiciona_Texto("CORPO", 1, 10, "E", true);
    });
    EXPECT_EQ(page, goldenFile("header_logo.txt"));
}

TEST_F(DotMatrixPageTest, HeaderWithoutLogoAndPrintedAsIs) {
    // Has to outlive the run, because the dialog hooks it installs point back to it.
    PreviewDialogs dialogs;
    dialogs.printer = "EPSON-LX";
    dialogs.copies = 2;
    const QByteArray page = runLayout(
        layout(96, std::nullopt),
        [] {
            Imprime_Cabecalho_Matricial(ESC + "EOFICINA" + ESC + "F", "Rua A", "", "Fone",
                                        ESC + "EO.S. 12" + ESC + "F", "Data: 01/02/2024", "", "");
            Posiciona_Texto("CORPO", 1, 10, "E", true);
        },
        [](TFPreviewMatricial* f) {
            // The preview shows the heading without its bold codes, so the name follows directly
            // after 41 blanks.
            EXPECT_TRUE(f->Memo->toPlainText().startsWith(QString(18 + 23, ' ') + "OFICINA"));
            QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
        });
    const QByteArray golden = goldenFile("header_no_logo.txt");
    EXPECT_EQ(page, golden);
    ASSERT_EQ(os.printJobs().size(), 2);
    // Each copy is a separate job holding the page file's bytes, control codes included.
    for (const auto& job : os.printJobs()) {
        EXPECT_EQ(job.printer, "EPSON-LX");
        EXPECT_EQ(job.data, golden);
    }
    EXPECT_TRUE(printed);
}

TEST_F(DotMatrixPageTest, EveryLayoutStartsAtTheDefaultWidth) {
    // A wide layout (130 columns for its table) ...
    runLayout(layout(96), [] {
        Posiciona_Texto("A", 1, 1, "E", true);
        setPrintLineWidth(130);
        Posiciona_Texto("B", 1, 1, "E", true);
        setPrintLineWidth(96);
        Posiciona_Texto("C", 1, 1, "E", true);
    });
    // Each line is padded to the width in force when it ends: 1 + 95, 1 + 129 and 1 + 95
    // characters. The form feed stands as a line of its own.
    EXPECT_EQ(pageFileLines(readBytes(printFilePath())),
              (QStringList{Start + "A" + QString(95, ' '), "B" + QString(129, ' '), "C" + QString(95, ' '),
                           printer_code::FormFeed}));
    setPrintLineWidth(130);

    // ... leaves the next one at 96, whether it runs through the frame or opens the file itself.
    DotMatrixLayout plain;
    // No width is set here, so 96 must come from the layout's default and not from the 130 left in
    // the global.
    runLayout(plain, [] { Posiciona_Texto("D", 1, 1, "E", true); });
    EXPECT_EQ(pageFileLines(readBytes(printFilePath())).constFirst(), "D" + QString(95, ' '));

    setPrintLineWidth(130);
    Abre_Arquivo_Impressao();
    EXPECT_EQ(Largura_Linha_Impressao, 96);
    closePrintFile();
}

TEST_F(DotMatrixPageTest, WidthChangesKeepPlacedText) {
    Texto_Linha_Impressao = QString(130, ' ');
    placeText(Texto_Linha_Impressao, "X", 120);
    setPrintLineWidth(96);
    // Narrowing removes only trailing blanks: the X in column 120 keeps the line at 120
    // characters, though the width is now 96.
    EXPECT_EQ(Texto_Linha_Impressao, QString(119, ' ') + "X");
    Texto_Linha_Impressao = QString(130, ' ');
    setPrintLineWidth(96);
    EXPECT_EQ(Texto_Linha_Impressao, QString(96, ' '));
    setPrintLineWidth(0);
    EXPECT_EQ(Largura_Linha_Impressao, 96);
}

TEST_F(DotMatrixPageTest, FailedCompositionStillShowsThePreviewThenReports) {
    bool shown = false;
    // Order matters here: the composing error is held back, the preview shows what was written,
    // and the error reaches the caller after the preview closes.
    EXPECT_THROW(runLayout(
                     layout(20),
                     [] {
                         EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
                         Posiciona_Texto("ANTES", 1, 10, "E", true);
                         throw std::runtime_error("falhou");
                     },
                     [&](TFPreviewMatricial* f) {
                         shown = true;
                         // The wait cursor must be gone by now, or the user would work the preview
                         // under it.
                         EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
                         EXPECT_EQ(f->Memo->toPlainText().left(5), "ANTES");
                     }),
                 std::runtime_error);
    EXPECT_TRUE(shown);
    const QByteArray page = readBytes(printFilePath());
    // ANTES is padded to 20 characters, and the page is still closed with its form feed despite
    // the error.
    EXPECT_TRUE(page.endsWith("ANTES" + QByteArray(15, ' ') + "\r\n\x0c"));
}

TEST_F(DotMatrixPageTest, PageFileThatCannotBeCreatedOpensNoPreview) {
    // The folder does not exist, so opening the page file fails before the composing callback is
    // called.
    os.setTempFolder(copy.folder() + "/nao-existe");
    ModalScript modal; // no preview expected
    bool composed = false;
    try {
        runDotMatrixLayout(layout(20), [&] { composed = true; });
        ADD_FAILURE() << "no error";
    } catch (const PrintFileError& e) {
        EXPECT_TRUE(e.message().startsWith("Não foi possível criar o arquivo de impressão")) << e.what();
    }
    EXPECT_FALSE(composed);
}
