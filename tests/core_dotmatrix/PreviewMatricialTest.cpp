/*
 * Works the dot-matrix preview through its buttons, on page files written byte by byte, and
 * watches what it shows, saves and prints. showPreview queues the work, opens the form modally,
 * closes it with Escape and reads the printed flag before the form is freed. Operating system,
 * prompts and dialogs are replaced by recording or scripted substitutes that live in the fixture,
 * so print jobs and offered choices can be read back. A test writes its page file before opening
 * the preview and sets a dialog's answer before clicking the button that asks for it.
 */
#include "DotMatrixSupport.h"
#include "GeralU.h"
#include "ImpMatricialU.h"
#include "ModalScript.h"
#include "PreviewChecks.h"
#include "PreviewMatricialU.h"
#include "QtPrinters.h"
#include "RecordingOs.h"
#include "ScopedState.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

namespace {

// Joined to the texts with +, because a hex escape runs on over following hex digits: "\x1bE" in
// one literal would read E as part of the number.
const QByteArray ESCPreviewMatricial = "\x1b";

// The preview on a page file of its own, without a database.
class PreviewMatricialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed first, because the folder set next is the one that holds the page file.
        previousOs = os::OsServices::install(&os);
        os.setTempFolder(dir.path());
        Linhas_Pagina_Impressao = 3;
        Largura_Linha_Impressao = 96;
    }
    void TearDown() override {
        // Frees forms still waiting for deletion while the fixture's services are installed,
        // before the previous ones return.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        os::OsServices::install(previousOs);
    }

    void writePage(const QByteArray& bytes) {
        QFile f(printFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Opens the preview modally; `work` runs while it is shown. Returns whether it was printed.
    bool showPreview(const std::function<void(TFPreviewMatricial*)>& work) {
        // The handler must be queued before Abre_Form, which blocks until Escape closes the form.
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = qobject_cast<TFPreviewMatricial*>(w);
            ASSERT_NE(f, nullptr);
            work(f);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        auto* f = createForm<TFPreviewMatricial>(nullptr);
        // The form deletes itself, so the plain pointer may dangle after closing; the guard turns
        // null instead.
        QPointer<TFPreviewMatricial> guard(f);
        Abre_Form(f, 2);
        // Read before the deferred deletion below is carried out, while the form's own flag still
        // exists.
        const bool printed = guard && guard->Impresso;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(guard) << "the preview frees itself when closed";
        EXPECT_TRUE(FPreviewMatricial.isNull());
        // The static result has to survive the form, since callers ask for it after the form is
        // gone.
        EXPECT_EQ(TFPreviewMatricial::lastPrinted(), printed);
        return printed;
    }

    // Three pages of three lines each, with the codes of a layout.
    static QByteArray threePages() {
        QByteArray page = ESCPreviewMatricial + "M" + ESCPreviewMatricial + "2" + ESCPreviewMatricial +
                          "EP1" + ESCPreviewMatricial + "F L1\r\nP1 L2\r\nP1 L3\r\n\r\n\r\n\r\n\r\n";
        page += "P2 L1\r\nP2 L2\r\nP2 L3\r\n\r\n\r\n\r\n\r\n";
        page += "P3 L1\r\n\x0c";
        return page;
    }

    ScopedValue<int> savedPageLines{Linhas_Pagina_Impressao};
    ScopedValue<int> savedWidth{Largura_Linha_Impressao};
    // Members are destroyed in reverse order: the dialogs restore their hooks first, and the
    // folder outlives the objects declared after it.
    TempDir dir;
    os::RecordingOs os;
    os::OsServices* previousOs = nullptr;
    ScriptedPrompter prompter;
    PreviewDialogs dialogs;
};

} // namespace

TEST_F(PreviewMatricialTest, ShowsTheTextWithoutCodesAndPagesThroughIt) {
    writePage(threePages());
    const bool printed = showPreview([](TFPreviewMatricial* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Pré-Visualização (Impressão Matricial)"));
        EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(FPreviewMatricial.data(), f);
        EXPECT_FALSE(f->Impresso);
        EXPECT_TRUE(f->Memo->isReadOnly());
        // The codes are gone, and the form feed remains as an empty last line.
        EXPECT_EQ(f->Memo->toPlainText(),
                  "P1 L1\nP1 L2\nP1 L3\n\n\n\n\nP2 L1\nP2 L2\nP2 L3\n\n\n\n\nP3 L1\n");
        EXPECT_EQ(f->Edit_Pagina->text(), "1");
        EXPECT_EQ(f->Edit_PaginaTotal->text(), "3");

        struct Step {
            QToolButton* button;
            int page;
        };
        const Step steps[] = {{f->Btn_Anterior, 1}, {f->Btn_Proxima, 2},  {f->Btn_Proxima, 3},
                              {f->Btn_Proxima, 3},  {f->Btn_Anterior, 2}, {f->Btn_Primeira, 1},
                              {f->Btn_Ultima, 3}};
        for (const Step& s : steps) {
            QTest::mouseClick(s.button, Qt::LeftButton);
            EXPECT_EQ(f->Edit_Pagina->text(), QString::number(s.page))
                << s.button->objectName().toStdString();
            // The cursor must land on the first line of the page, not merely somewhere inside it.
            EXPECT_EQ(f->Memo->textCursor().block().text(), QString("P%1 L1").arg(s.page));
        }
    });
    EXPECT_FALSE(printed);
}

TEST_F(PreviewMatricialTest, ZoomButtonsShowTheCommonPicturesAndTheWindowCanBeResized) {
    writePage("ABC\r\n\x0c");
    showPreview([](TFPreviewMatricial* f) {
        expectZoomPictures({{f->SpeedButton1, ZoomIcon::Fit},
                            {f->Btn_ZoomOut, ZoomIcon::ZoomOut},
                            {f->Btn_ZoomIn, ZoomIcon::ZoomIn}});
        expectMaximisedAndResizable(f);
    });
}

TEST_F(PreviewMatricialTest, ZoomChangesTheFontSize) {
    writePage("ABC\r\n\x0c");
    showPreview([](TFPreviewMatricial* f) {
        // Brings the font to a known 10 points, so the single-point steps after it can be checked
        // as 11 and then 9.
        QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(QFontInfo(f->Memo->font()).pointSize(), 10);
        QTest::mouseClick(f->Btn_ZoomIn, Qt::LeftButton);
        EXPECT_EQ(QFontInfo(f->Memo->font()).pointSize(), 11);
        QTest::mouseClick(f->Btn_ZoomOut, Qt::LeftButton);
        QTest::mouseClick(f->Btn_ZoomOut, Qt::LeftButton);
        EXPECT_EQ(QFontInfo(f->Memo->font()).pointSize(), 9);
    });
}

TEST_F(PreviewMatricialTest, SavesTheTextWithoutCodes) {
    writePage(ESCPreviewMatricial + "M" + ESCPreviewMatricial + "EA\xe7\xe3o" + ESCPreviewMatricial +
              "F\r\nB\r\n\x0c");
    dialogs.savePath = dir.file("pagina"); // no extension given
    // Saving alone already makes the preview report itself as printed, although no job is sent.
    EXPECT_TRUE(showPreview([](TFPreviewMatricial* f) { QTest::mouseClick(f->Btn_Salva, Qt::LeftButton); }));
    // The missing extension becomes .txt. Accents stay as single bytes, and the line of the form
    // feed is saved as an empty line.
    EXPECT_EQ(readBytes(dir.file("pagina.txt")), QByteArray("A\xe7\xe3o\r\nB\r\n\r\n"));
    EXPECT_TRUE(os.printJobs().isEmpty());
}

TEST_F(PreviewMatricialTest, CancelledDialogsChangeNothing) {
    // The save path is left empty, which stands for a cancelled save dialog.
    writePage("ABC\r\n\x0c");
    dialogs.acceptPrint = false;
    const bool printed = showPreview([](TFPreviewMatricial* f) {
        QTest::mouseClick(f->Btn_Salva, Qt::LeftButton);
        QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
        QTest::mouseClick(f->Btn_Config, Qt::LeftButton);
    });
    EXPECT_FALSE(printed);
    EXPECT_EQ(dialogs.saveAsked, 1);
    // The print button and the setup button ask through the same chooser, hence two offers.
    EXPECT_EQ(dialogs.offered.size(), 2);
    EXPECT_TRUE(os.printJobs().isEmpty());
    // Only the page file itself is in the folder, so nothing was saved.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.txt"}), QStringList{"Temp_Imp.txt"});
}

TEST_F(PreviewMatricialTest, PrintsTheFileOncePerCopyToThePrinterChosen) {
    const QByteArray page = threePages();
    writePage(page);
    const bool printed = showPreview([&](TFPreviewMatricial* f) {
        // The print setup's choice is offered again by the print dialog.
        dialogs.printer = "EPSON-LX";
        dialogs.copies = 3;
        QTest::mouseClick(f->Btn_Config, Qt::LeftButton);
        EXPECT_TRUE(os.printJobs().isEmpty());
        EXPECT_FALSE(f->Impresso);
        // From here the chooser accepts what it is offered, so the three jobs show that the
        // setup's printer and copies were kept.
        dialogs.printer = QString();
        dialogs.copies = -1;
        QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton);
    });
    EXPECT_TRUE(printed);
    // The first dialog offers no printer and one copy; the second offers the choice made in the
    // setup.
    EXPECT_EQ(dialogs.offered, (QStringList{"/1", "EPSON-LX/3"}));
    ASSERT_EQ(os.printJobs().size(), 3);
    for (const auto& job : os.printJobs()) {
        EXPECT_EQ(job.printer, "EPSON-LX");
        EXPECT_EQ(job.data, page);
    }
}

TEST_F(PreviewMatricialTest, NoCopiesPrintsNothing) {
    writePage("ABC\r\n\x0c");
    // The dialog is accepted, so the zero itself must keep the jobs and the printed flag away.
    dialogs.copies = 0;
    EXPECT_FALSE(
        showPreview([](TFPreviewMatricial* f) { QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton); }));
    EXPECT_TRUE(os.printJobs().isEmpty());
}

TEST_F(PreviewMatricialTest, PrintErrorIsShown) {
    writePage("ABC\r\n\x0c");
    os.setPrintError("Não foi possível imprimir na impressora \"EPSON\": sem papel.");
    dialogs.printer = "EPSON";
    // Two copies are asked for, so that a second attempt after the error would show up as a second
    // job.
    dialogs.copies = 2;
    // The prompt joins the printer's own message with the number of copies sent before the
    // failure.
    prompter.expect("Não foi possível imprimir na impressora \"EPSON\": sem papel.\rCópias enviadas à "
                    "impressora: 0 de 2.");
    const bool printed =
        showPreview([](TFPreviewMatricial* f) { QTest::mouseClick(f->Btn_Imprimir, Qt::LeftButton); });
    EXPECT_FALSE(printed);
    EXPECT_EQ(os.printJobs().size(), 1); // stopped at the first failure
    EXPECT_EQ(prompter.titles, QStringList{"Erro"});
}

TEST_F(PreviewMatricialTest, MissingPageFileIsReported) {
    prompter.expect("Não foi possível abrir o arquivo de impressão");
    // No page file was written. The preview still opens after the message, empty and with a total
    // of 0 pages.
    showPreview([](TFPreviewMatricial* f) {
        EXPECT_TRUE(f->Memo->toPlainText().isEmpty());
        EXPECT_EQ(f->Edit_PaginaTotal->text(), "0");
    });
}
