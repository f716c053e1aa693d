/*
 * Drives the preview window of the example report as a user would, by clicking its buttons and
 * pressing keys, and checks the files, database row and started program that result. The fixture's
 * helper creates a form, runs it and passes the open preview to the test's callback. Answers to
 * the save and print dialogs are put into the shared dialogs object before the click that asks for
 * them. Impresso on the preview and the result of the run both tell whether the report was printed
 * or exported. Mail and PDF buttons take their input from globals, which are set before the click.
 */
#include "ReportSupport.h"

#include "PreviewChecks.h"
#include "PreviewControl.h"
#include "TempDir.h"

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace report;

namespace {

class PreviewTest : public ReportTest {
protected:
    // Previews the example report; `work` runs in the preview. Returns whether it was printed.
    bool preview(const std::function<void(TFPreview*, TFImpVendasTeste*)>& work) {
        // A new form for each call, so no page, zoom or printed state carries over from an earlier
        // preview. The callback runs while the preview is open; its pointers are not meant to be
        // kept afterwards.
        auto* form = createForm<TFImpVendasTeste>(nullptr);
        return runReport(form, [&](TFPreview* p) { work(p, form); });
    }

    // The column name is pasted into the statement, so pass plain column names only. The mail
    // request lives in the row with CODIGO 1, which is overwritten and not added to.
    QVariant requestColumn(const QString& column) {
        return scalar("select " + column + " from TBL_TEMP_NFE where CODIGO = 1");
    }

    // Fills the four globals the mail button reads. The button empties them once it has written
    // the request, so call this before each click that needs them.
    void setReportEmail() {
        Numero_Relatorio = "1234";
        Assunto_Relatorio = "Orçamento";
        Email_Relatorio = "cliente@exemplo.com.br";
        Cliente_Relatorio = "José da Silva";
    }

    TempDir dir;
};

} // namespace

TEST_F(PreviewTest, ToolBarAsTheProgramNamesIt) {
    preview([](TFPreview* p, TFImpVendasTeste*) {
        EXPECT_EQ(p->windowTitle(), "Pré-Visualização");
        EXPECT_EQ(FPreview.data(), p);
        EXPECT_TRUE(qobject_cast<TFImpModelo*>(p->parent())) << "the report form owns its preview";
        for (const char* name :
             {"SpeedButton1", "Btn_ZoomOut", "Btn_ZoomIn", "Btn_Zoom100", "Btn_Config", "Btn_Abre",
              "Btn_Salva", "Btn_Primeira", "Btn_Anterior", "Btn_Proxima", "Btn_Ultima", "Btn_Imprimir"}) {
            auto* b = p->findChild<QToolButton*>(name);
            // A fatal assertion leaves only this callback; the run around it still ends normally.
            ASSERT_NE(b, nullptr) << name;
            EXPECT_TRUE(b->isVisible()) << name;
        }
        // These three exist from the start but stay hidden for a plain report.
        for (const char* name : {"spvuvazuvuze", "sb_gera_bordero", "sb_gera_boleto"}) {
            auto* b = p->findChild<QToolButton*>(name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_FALSE(b->isVisible()) << name;
        }
        EXPECT_EQ(p->spvuvazuvuze->text(), "Envia E-mail");
        EXPECT_EQ(p->sb_gera_bordero->text(), "Gera Bordero PDF");
        EXPECT_EQ(p->sb_gera_boleto->text(), "Gera Boleto PDF");
        EXPECT_EQ(p->Btn_Imprimir->text(), " &Imprimir");
        EXPECT_TRUE(p->Edit_Pagina->isReadOnly());
        EXPECT_TRUE(p->Edit_PaginaTotal->isReadOnly());
        // Looked up by object name, so the name and the member must lead to the same control.
        EXPECT_EQ(p->findChild<PreviewControl*>("QRPreview1"), p->QRPreview1);
    });
}

TEST_F(PreviewTest, ZoomButtonsShowTheCommonPicturesAndTheWindowCanBeResized) {
    preview([](TFPreview* p, TFImpVendasTeste*) {
        expectZoomPictures({{p->SpeedButton1, ZoomIcon::Fit},
                            {p->Btn_ZoomOut, ZoomIcon::ZoomOut},
                            {p->Btn_ZoomIn, ZoomIcon::ZoomIn},
                            {p->Btn_Zoom100, ZoomIcon::Zoom100}});
        expectMaximisedAndResizable(p);
    });
}

TEST_F(PreviewTest, PagingStaysWithinThePages) {
    preview([](TFPreview* p, TFImpVendasTeste*) {
        EXPECT_EQ(p->Edit_Pagina->text(), "1");
        EXPECT_EQ(p->Edit_PaginaTotal->text(), "3");
        struct Step {
            QToolButton* button;
            int page;
        };
        // Each step starts from the page the previous one left, so the order is part of the test.
        // Back on page 1 and forward on page 3 stay where they are: 1, 2, 3, 3, then first gives
        // 1, last gives 3, and back gives 2, 1, 1.
        const Step steps[] = {{p->Btn_Anterior, 1}, {p->Btn_Proxima, 2},  {p->Btn_Proxima, 3},
                              {p->Btn_Proxima, 3},  {p->Btn_Primeira, 1}, {p->Btn_Ultima, 3},
                              {p->Btn_Anterior, 2}, {p->Btn_Anterior, 1}, {p->Btn_Anterior, 1}};
        for (const Step& s : steps) {
            QTest::mouseClick(s.button, Qt::LeftButton);
            EXPECT_EQ(p->Edit_Pagina->text(), QString::number(s.page))
                << s.button->objectName().toStdString();
            // The page box and the control keep separate values, so both are compared after every
            // click.
            EXPECT_EQ(p->QRPreview1->currentPage(), s.page);
        }
    });
}

TEST_F(PreviewTest, ZoomStepsByTenWithButtonsAndKeys) {
    preview([](TFPreview* p, TFImpVendasTeste*) {
        EXPECT_EQ(p->QRPreview1->zoom(), 100);
        struct Step {
            std::function<void()> action;
            int zoom;
            const char* what;
        };
        // The steps build on each other from 100: up to 110, down to 100, 90 and 80, up to 90,
        // then straight to 100. One key goes to the page control and the other to a button,
        // because the shortcuts must work wherever the focus is.
        const Step steps[] = {
            {[&] { QTest::mouseClick(p->Btn_ZoomIn, Qt::LeftButton); }, 110, "zoom in"},
            {[&] { QTest::mouseClick(p->Btn_ZoomOut, Qt::LeftButton); }, 100, "zoom out"},
            {[&] { QTest::mouseClick(p->Btn_ZoomOut, Qt::LeftButton); }, 90, "zoom out"},
            {[&] { QTest::keyClick(p->QRPreview1, Qt::Key_Minus); }, 80, "minus key"},
            {[&] { QTest::keyClick(p->Btn_Imprimir, Qt::Key_Plus); }, 90, "plus key on a button"},
            {[&] { QTest::mouseClick(p->Btn_Zoom100, Qt::LeftButton); }, 100, "100 %"},
        };
        for (const Step& s : steps) {
            s.action();
            EXPECT_EQ(p->QRPreview1->zoom(), s.zoom) << s.what;
        }
        // The window is made small first; in a large one, fitting the whole page need not bring
        // the zoom below 100.
        p->resize(500, 400);
        QTest::mouseClick(p->SpeedButton1, Qt::LeftButton);
        EXPECT_LT(p->QRPreview1->zoom(), 100) << "a whole page fits a small window";
    });
}

// Saving in the report's own format, cancelling and print setup leave the report unprinted.
// Printing and the six other export formats mark it as printed, and each of them generates it once
// more.
TEST_F(PreviewTest, ImpressoOnlyWhenPrintedOrExported) {
    enum class Action { Save, CancelSave, Print, CancelPrint, PrintSetup };
    struct Case {
        const char* name;
        Action action;
        int type; // file type of the save dialog
        bool printed;
        const char* file; // written by the action, in the test's folder
        // The first bytes the file must start with, such as "PK" for a workbook, which is a zip
        // archive. Text has no fixed start, so its entry is empty and the folder listing shows
        // that the file was written.
        QByteArray magic;
    };
    const Case cases[] = {
        {"saved report", Action::Save, 0, false, "r0.QRP", "VKRP"},
        {"save dialog cancelled", Action::CancelSave, 0, false, nullptr, {}},
        {"PDF", Action::Save, 1, true, "r1.pdf", "%PDF-"},
        {"HTML", Action::Save, 2, true, "r2.html", "<"},
        {"RTF", Action::Save, 3, true, "r3.rtf", "{\\rtf"},
        {"Excel", Action::Save, 4, true, "r4.xlsx", "PK"},
        {"text", Action::Save, 5, true, "r5.txt", {}},
        {"JPEG", Action::Save, 6, true, "r6.jpg", "\xff\xd8"},
        {"print", Action::Print, 0, true, "impresso.pdf", "%PDF-"},
        {"print dialog cancelled", Action::CancelPrint, 0, false, nullptr, {}},
        {"print setup only", Action::PrintSetup, 0, false, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The typed name has no extension, so type 1 asks for "r1" and the preview has to make it
        // "r1.pdf". An empty choice stands for a cancelled dialog.
        dialogs.save = c.action == Action::Save
                           ? TFPreview::SaveChoice{dir.file(QString("r%1").arg(c.type)), c.type}
                           : TFPreview::SaveChoice{};
        // Only the cancelled print is refused. Print setup is accepted as well, which shows that
        // accepting the printer dialog alone does not count as printing.
        dialogs.acceptPrint = c.action != Action::CancelPrint;
        dialogs.printToPdf = dir.file("impresso.pdf");
        // The counter runs on through all the cases, so only its increase during this one is
        // compared.
        const int printAsked = dialogs.printAsked;
        const bool printed = preview([&](TFPreview* p, TFImpVendasTeste* form) {
            EXPECT_FALSE(p->Impresso);
            // Opening the preview has already generated the report, so the count is taken here and
            // only later generations are measured.
            const int calls = form->beforePrintCalls;
            switch (c.action) {
            case Action::Save:
            case Action::CancelSave:
                QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
                break;
            case Action::Print:
            case Action::CancelPrint:
                QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
                break;
            case Action::PrintSetup:
                QTest::mouseClick(p->Btn_Config, Qt::LeftButton);
                break;
            }
            EXPECT_EQ(p->Impresso, c.printed);
            // Every print and export generates the report again.
            EXPECT_EQ(form->beforePrintCalls, calls + (c.printed ? 1 : 0));
        });
        EXPECT_EQ(printed, c.printed);
        // Print setup asks through the same dialog as printing, so it counts here too; neither
        // save case may open it.
        const bool printDialog = c.action != Action::Save && c.action != Action::CancelSave;
        EXPECT_EQ(dialogs.printAsked, printAsked + (printDialog ? 1 : 0));
        // Asking for one byte more keeps the request above zero when the expected start is empty;
        // the extra byte is cut off before comparing.
        if (c.file) EXPECT_EQ(fileHead(dir.file(c.file), c.magic.size() + 1).left(c.magic.size()), c.magic);
    }
    // The complete folder is listed, so a file left behind by a cancelled action would fail here.
    // The JPEG export writes the three pages as r6.jpg, r6_2.jpg and r6_3.jpg.
    QStringList written = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, QStringList({"impresso.pdf", "r0.QRP", "r1.pdf", "r2.html", "r3.rtf", "r4.xlsx",
                                    "r5.txt", "r6.jpg", "r6_2.jpg", "r6_3.jpg"}))
        << "one picture per page";
    EXPECT_TRUE(
        runProgram("pdfinfo", {dir.file("impresso.pdf")}).contains(QRegularExpression("Pages:\\s+3")));
}

// The paper chosen in print setup must reach the report's page and still hold when printing
// generates the report again.
TEST_F(PreviewTest, PrintSetupGivesTheReportThePrintersPaper) {
    const QString pdf = dir.file("carta.pdf");
    preview([&](TFPreview* p, TFImpVendasTeste*) {
        dialogs.pageSize = QPageSize(QPageSize::Letter);
        dialogs.orientation = QPageLayout::Landscape;
        QTest::mouseClick(p->Btn_Config, Qt::LeftButton);
        const PageSetup& page = p->report()->pageSetup();
        // Width and length keep their upright values, 215.9 and 279.4 mm, in landscape too; the
        // turn is recorded only in the orientation.
        EXPECT_NEAR(page.paperWidth(), 215.9, 0.1);
        EXPECT_NEAR(page.paperLength(), 279.4, 0.1);
        EXPECT_EQ(page.orientation(), QPageLayout::Landscape);

        dialogs.printToPdf = pdf;
        QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
    });
    // Letter is 8.5 x 11 inches; at 72 points to the inch that is 612 x 792, and landscape puts
    // the longer side first.
    EXPECT_TRUE(runProgram("pdfinfo", {pdf}).contains("792 x 612 pts")) << "letter, landscape";
}

TEST_F(PreviewTest, ExtensionIsAddedOnlyWhenTheFileNameHasNoDot) {
    struct Case {
        QString typed;
        QString extension;
        QString expected;
    };
    // Only the part after the last slash counts. "pasta.v2/relatorio" has its dot in the folder
    // name and gets ".pdf", while "relatorio.final" already has one and stays unchanged, whatever
    // format was chosen.
    const Case cases[] = {
        {"/home/u/relatorio", "pdf", "/home/u/relatorio.pdf"},
        {"/home/u/pasta.v2/relatorio", "pdf", "/home/u/pasta.v2/relatorio.pdf"},
        {"/home/u/relatorio.final", "pdf", "/home/u/relatorio.final"},
        {"/home/u/relatorio.PDF", "pdf", "/home/u/relatorio.PDF"},
        {"/home/u/pasta.v2/vendas", "QRP", "/home/u/pasta.v2/vendas.QRP"},
        {"vendas", "xlsx", "vendas.xlsx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFPreview::nameWithExtension(c.typed, c.extension), c.expected) << c.typed.toStdString();

    // Through the save dialog: a dot in a folder name only.
    QDir().mkpath(dir.file("pasta.com.ponto"));
    preview([&](TFPreview* p, TFImpVendasTeste*) {
        dialogs.save = {dir.file("pasta.com.ponto/vendas"), 1};
        QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
        dialogs.save = {dir.file("pasta.com.ponto/vendas"), 0};
        QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
        // Type 5 is text, but the name already contains a dot, so no ".txt" is added.
        dialogs.save = {dir.file("pasta.com.ponto/vendas.2024"), 5};
        QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
    });
    // The listing is case-sensitive, which puts the capitals of "QRP" before "pdf".
    EXPECT_EQ(QDir(dir.file("pasta.com.ponto")).entryList(QDir::Files, QDir::Name),
              QStringList({"vendas.2024", "vendas.QRP", "vendas.pdf"}));
}

TEST_F(PreviewTest, ExportFailureIsShownAndNotCountedAsPrinted) {
    prompter.expect("Não foi possível gravar o arquivo");
    const bool printed = preview([&](TFPreview* p, TFImpVendasTeste*) {
        // The folders in this path are never created, and the export does not create them either,
        // so the file cannot be opened for writing.
        dialogs.save = {dir.file("nao/existe/vendas"), 1};
        QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
        EXPECT_FALSE(p->Impresso);
    });
    EXPECT_FALSE(printed);
    EXPECT_EQ(prompter.titles.value(0), "Erro");
}

TEST_F(PreviewTest, BorderoAndBoletoPdfs) {
    // The two buttons read this global differently. The first takes it as a folder and appends
    // "Rel_", the type and the number, giving "Rel_Interno_12.pdf", so the closing slash is
    // needed; the second takes it as the full file name.
    Arquivo_PDF = dir.path() + "/";
    Tipo_Relatorio_Bordero = "Interno";
    Cod_Bordero = 12;
    auto* form = createForm<TFImpVendasTeste>(nullptr);
    // Has to be set before the run, which is why this test creates its form itself and does not
    // use the preview helper.
    form->showBorderoButton = true;
    const bool printed = runReport(form, [&](TFPreview* p) {
        EXPECT_TRUE(p->sb_gera_bordero->isVisible()) << "the print shows it through FPreview before printing";
        EXPECT_FALSE(p->sb_gera_boleto->isVisible());
        QTest::mouseClick(p->sb_gera_bordero, Qt::LeftButton);
        Arquivo_PDF = dir.file("boleto_id_7.pdf");
        // This button is hidden, so it is triggered with click(), which does not depend on
        // visibility as a mouse event would.
        p->sb_gera_boleto->click();
    });
    EXPECT_TRUE(printed);
    EXPECT_EQ(fileHead(dir.file("Rel_Interno_12.pdf"), 5), QByteArray("%PDF-"));
    EXPECT_EQ(fileHead(dir.file("boleto_id_7.pdf"), 5), QByteArray("%PDF-"));
    // Globals outlive the fixture, so they are put back for the tests that follow.
    Arquivo_PDF.clear();
    Tipo_Relatorio_Bordero.clear();
    Cod_Bordero = 0;
}

// A successful click writes the attachment, fills the request row, starts the sender and empties
// the four report globals, without showing a message.
TEST_F(PreviewTest, EmailWritesTheAttachmentAndTheRequestAndStartsTheSender) {
    setReportEmail();
    const QString temp = os.programFolder() + "/temp";
    // Makes sure the folder is absent beforehand, otherwise the attachment would not prove that
    // the click created it.
    ASSERT_FALSE(QFileInfo::exists(temp));
    preview([&](TFPreview* p, TFImpVendasTeste*) { p->spvuvazuvuze->click(); });

    EXPECT_EQ(fileHead(temp + "/anexo.pdf", 5), QByteArray("%PDF-")) << "\"temp\" is created when missing";
    const std::map<QString, QVariant> expected = {
        {"MENU_ACESSO", "email_relatorios"},    {"COD_NFE", 1},
        {"NOME_SISTEMA", Nome_Sistema},         {"NOME_SISTEMA_CURTO", Nome_Sistema_Curto},
        {"EMPRESA_DESENV", Empresa_Desenv},     {"SITE_DESENV", Site_Desenv},
        {"EMAIL_DESENV", Email_Desenv},         {"NUMERO_RELATORIO", "1234"},
        {"ASSUNTO_RELATORIO", "Orçamento"},     {"EMAIL_RELATORIO", "cliente@exemplo.com.br"},
        {"CLIENTE_RELATORIO", "José da Silva"},
    };
    // Values are compared as text, so the number 1 matches whatever numeric type the database
    // returns.
    for (const auto& [column, value] : expected)
        EXPECT_EQ(requestColumn(column).toString(), value.toString()) << column.toStdString();

    ASSERT_EQ(os.startedPrograms().size(), 1);
    EXPECT_EQ(os.startedPrograms()[0].program, "vuvazuvuze.exe");
    EXPECT_EQ(os.startedPrograms()[0].arguments, QStringList{"QWOLMIKP"});
    // The sender is started without waiting for it to end, so it must find the attachment and the
    // request already in place.
    EXPECT_FALSE(os.startedPrograms()[0].waited);
    for (const QString* value : {&Numero_Relatorio, &Assunto_Relatorio, &Email_Relatorio, &Cliente_Relatorio})
        EXPECT_TRUE(value->isEmpty());
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// The request is written before the sender is started, so a failed start leaves the row filled.
// The report globals are emptied in this case too.
TEST_F(PreviewTest, EmailSenderThatDoesNotStartIsReportedAndTheRequestStays) {
    setReportEmail();
    os.setMissingProgram("vuvazuvuze.exe");
    prompter.expect("Erro ao executar o programa.");
    preview([&](TFPreview* p, TFImpVendasTeste*) { p->spvuvazuvuze->click(); });
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0], "Erro ao executar o programa.");
    EXPECT_EQ(prompter.titles[0], Nome_Sistema_Curto) << "a plain message box";
    EXPECT_EQ(requestColumn("MENU_ACESSO").toString(), "email_relatorios");
    EXPECT_EQ(requestColumn("NUMERO_RELATORIO").toString(), "1234");
    EXPECT_TRUE(Numero_Relatorio.isEmpty());
}

TEST_F(PreviewTest, EmailWithoutAnAttachmentLeavesTheRequestAlone) {
    // A plain file already holding the name "temp" makes creating the folder fail; closing it
    // leaves it there, empty.
    setReportEmail();
    // A file where the folder should be: the attachment cannot be written.
    QFile blocker(os.programFolder() + "/temp");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompter.expect("Não foi possível criar a pasta");
    const bool printed = preview([&](TFPreview* p, TFImpVendasTeste*) { p->spvuvazuvuze->click(); });
    EXPECT_FALSE(printed);
    EXPECT_EQ(prompter.titles.value(0), "Erro");
    // The attachment comes first: when it fails, the row is not touched and no program is started.
    EXPECT_TRUE(requestColumn("MENU_ACESSO").isNull());
    EXPECT_TRUE(os.startedPrograms().isEmpty());
    // Unlike after a failed start of the sender, the report globals keep their values here.
    EXPECT_EQ(Numero_Relatorio, "1234");
}
