/*
 * Runs a sales report form in a preview window and checks the pages it lays out, the files it
 * exports and how it reads its data again. The fixture writes a known company row and footer text
 * before each test; preview() then creates the form, runs it and returns the page list, while a
 * callback acts on the open window. Answers for the file dialogs are set in `dialogs` before the
 * button that needs them is clicked. Results are read from the page list, by text and position, or
 * from the exported file through pdftotext.
 */
#include "ReportSupport.h"

#include "PageRenderer.h"
#include "PreviewControl.h"
#include "TempDir.h"

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace report;

namespace {

const QString kFooter = QStringLiteral("Obrigado pela preferência");

// The final "-" sends the text to standard output, and -layout keeps words that share a line on
// the page on one line of text.
QString pdfText(const QString& path) {
    return runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

class ExampleReportTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Tests compare these values letter for letter: ENDERECO and BAIRRO, for example, come
        // back as "End.: Rua das Flores, 100 - Centro". CELULAR is not set here, so the phone line
        // goes from Fone straight to Email.
        setCompany({{"RAZAOSOCIAL", "Mecânica Modelo Ltda"},
                    {"ENDERECO", "Rua das Flores, 100"},
                    {"BAIRRO", "Centro"},
                    {"CIDADE", "São Paulo"},
                    {"UF", "SP"},
                    {"CEP", "01000-000"},
                    {"CGC", "12.345.678/0001-90"},
                    {"FONE1", "(11) 3333-4444"},
                    {"EMAIL", "contato@oficina.com.br"},
                    {"LOGOTIPO", logoBmp()}});
        setFooterText(kFooter);
    }

    // Previews the example report; `work` runs in the preview. Returns the pages it showed.
    std::shared_ptr<const PageList>
    preview(const std::function<void(TFPreview*, TFImpVendasTeste*)>& work = {}) {
        auto* form = createForm<TFImpVendasTeste>(nullptr);
        std::shared_ptr<const PageList> shown;
        printed = runReport(form, [&](TFPreview* p) {
            // Taken before `work` runs, so the caller gets the pages first shown even if `work`
            // makes the preview open a file. The shared pointer keeps them alive after the preview
            // is gone.
            shown = p->pages();
            if (work) work(p, form);
        });
        return shown;
    }

    TempDir dir;
    bool printed = false;
};

} // namespace

TEST_F(ExampleReportTest, BandsPrintWhereTheyBelongAndGroupSumsMatchTheDatabase) {
    const auto pages = preview([](TFPreview* p, TFImpVendasTeste* form) {
        EXPECT_EQ(form->beforePrintCalls, 1);
        EXPECT_EQ(p->Edit_PaginaTotal->text(), QString::number(p->pages()->pageCount()));
    });
    ASSERT_TRUE(pages);
    EXPECT_FALSE(printed);
    const int count = pages->pageCount();
    ASSERT_EQ(count, 3);

    // Page footer on every page, at the foot; the title band only on the first page.
    const auto footers = textsEqual(*pages, kFooter);
    // Has to stop the test on a mismatch, since the loop indexes footers by page number.
    ASSERT_EQ(int(footers.size()), count);
    for (int p = 0; p < count; ++p) {
        EXPECT_EQ(footers[p].page, p);
        // The expected top comes to 281.5. The line counted below must lie under 279, so one drawn
        // higher on the page is not taken for the footer's.
        EXPECT_NEAR(footers[p].rect.top(), 297 - 10 - 7 + 1.5, 0.01);
        EXPECT_NEAR(footers[p].rect.width(), 190, 0.01);
        int footerLines = 0;
        for (const DisplayItem& item : pages->page(p).items)
            if (item.kind == DisplayItem::Kind::Line && item.rect.top() > 279) ++footerLines;
        EXPECT_EQ(footerLines, 1) << "page " << p;
    }
    const auto titles = textsEqual(*pages, QStringLiteral("Vendas por Cliente"));
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].page, 0);
    EXPECT_EQ(textsEqual(*pages, QStringLiteral("Descrição")).size(), size_t(count))
        << "column header per page";

    // The title band: company, data lines, date, time, page, logo.
    for (const QString& text :
         {QStringLiteral("Mecânica Modelo Ltda"), QStringLiteral("End.: Rua das Flores, 100 - Centro"),
          QStringLiteral("São Paulo - SP | CEP: 01000-000 | CNPJ: 12.345.678/0001-90"),
          QStringLiteral("Fone:(11) 3333-4444 | Email: contato@oficina.com.br"),
          QStringLiteral("Data: 05/03/2024"), QStringLiteral("Hora: 14:30:00"), QStringLiteral("Pág.: 1")}) {
        const auto found = textsEqual(*pages, text);
        ASSERT_EQ(found.size(), 1u) << text.toStdString();
        EXPECT_EQ(found[0].page, 0);
    }
    int logos = 0;
    for (const DisplayItem& item : pages->page(0).items)
        if (item.kind == DisplayItem::Kind::Image) {
            ++logos;
            EXPECT_NEAR(item.rect.left(), 10, 0.01);
            // The bitmap is 129 pixels wide; at 96 to the inch that is about 34.13 mm, so the logo
            // prints at its natural size.
            EXPECT_NEAR(item.rect.width(), 129 * 25.4 / 96, 0.01);
            EXPECT_EQ(item.image().size(), QSize(129, 92));
        }
    EXPECT_EQ(logos, 1);

    // Summary once, on the last page, after every other row of the report.
    const auto summary = textsEqual(*pages, QStringLiteral("Total geral"));
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].page, count - 1);
    for (const TextAt& at : allTexts(*pages))
        if (at.page == count - 1 && at.text != kFooter)
            EXPECT_LE(at.rect.top(), summary[0].rect.top()) << at.text.toStdString();

    // Cancelled sales are hidden by the detail band and left out of the sums.
    for (int i = 1; i <= kSales; ++i)
        EXPECT_EQ(textsEqual(*pages, QStringLiteral("Serviço %1").arg(i)).size(), i % 7 == 0 ? 0u : 1u) << i;

    // Group footers: customer and sum on one line; they equal the database's SUM ... GROUP BY.
    std::map<QString, double> printedSums;
    double grandTotal = 0;
    const auto texts = allTexts(*pages);
    for (const TextAt& sum : texts) {
        if (!sum.number || qAbs(sum.rect.left() - 160) > 0.01) continue;
        // The same column on the "Total geral" line holds the grand total, which belongs to no
        // customer and must not be paired with a name.
        if (sum.page == summary[0].page && qAbs(sum.rect.top() - summary[0].rect.top()) < 0.01) {
            grandTotal = *sum.number;
            continue;
        }
        // Pairs the sum with the text at left edge 10 on the same page and height. The page has to
        // match too, because the same height occurs on other pages. A text starting with a digit
        // is passed over as not being a customer's name.
        for (const TextAt& name : texts)
            if (name.page == sum.page && qAbs(name.rect.top() - sum.rect.top()) < 0.01 &&
                qAbs(name.rect.left() - 10) < 0.01 && !name.text.at(0).isDigit())
                printedSums[name.text] = *sum.number;
    }
    const std::map<QString, double> expected = databaseSums();
    // Equal sizes, together with each expected customer being found below, mean that no extra
    // customer was printed.
    ASSERT_EQ(printedSums.size(), expected.size());
    double expectedTotal = 0;
    for (const auto& [customer, value] : expected) {
        ASSERT_TRUE(printedSums.count(customer)) << customer.toStdString();
        // Half a cent of tolerance absorbs the rounding of doubles, while a difference of one cent
        // still fails.
        EXPECT_NEAR(printedSums[customer], value, 0.005) << customer.toStdString();
        expectedTotal += value;
    }
    EXPECT_NEAR(grandTotal, expectedTotal, 0.005);

    // One page as a picture for a person to look at.
    QDir().mkpath(QStringLiteral(VELK_BINARY_DIR "/test-artifacts"));
    const QImage image = PageRenderer::image(pages->page(0), 110);
    EXPECT_TRUE(
        image.save(QStringLiteral(VELK_BINARY_DIR "/test-artifacts/core_reports_vendas_pagina1.png")));
}

TEST_F(ExampleReportTest, PdfExportKeepsEveryPageWithExtractableText) {
    int pageCount = 0;
    preview([&](TFPreview* p, TFImpVendasTeste* form) {
        pageCount = p->pages()->pageCount();
        // The second value picks the file type by its place in the offered list, where 0 is *.QRP
        // and 1 is *.pdf. The name is given without extension, yet the file is expected as
        // vendas.pdf.
        dialogs.save = {dir.file("vendas"), 1};
        QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
        EXPECT_EQ(dialogs.offeredTypes.size(), 7);
        EXPECT_TRUE(dialogs.offeredTypes.value(0).contains("*.QRP"));
        EXPECT_TRUE(dialogs.offeredTypes.value(1).contains("*.pdf"));
        EXPECT_EQ(form->beforePrintCalls, 2) << "exporting generates the report again";
    });
    EXPECT_TRUE(printed);
    const QString path = dir.file("vendas.pdf");
    EXPECT_EQ(fileHead(path, 5), QByteArray("%PDF-"));
    EXPECT_EQ(pdfPageCount(path), pageCount);
    const QString text = pdfText(path);
    for (const QString& expected :
         {QStringLiteral("Vendas por Cliente"), QStringLiteral("Mecânica Modelo Ltda"),
          QStringLiteral("Pág.: 1"), QStringLiteral("Borracharia Bom Jesus"), QStringLiteral("Total geral"),
          kFooter, QStringLiteral("End.: Rua das Flores, 100 - Centro")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.left(800).toStdString();
    // Sale 7 is hidden like the other multiples of 7. The space after the number keeps a longer
    // one such as 71 from matching.
    EXPECT_FALSE(text.contains(QStringLiteral("Serviço 7 "))) << "a hidden row is not in the file";
}

TEST_F(ExampleReportTest, SavedReportReopensWithTheSamePages) {
    std::shared_ptr<const PageList> generated;
    std::shared_ptr<const PageList> reopened;
    preview([&](TFPreview* p, TFImpVendasTeste* form) {
        generated = p->pages();
        dialogs.save = {dir.file("vendas"), 0};
        QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
        EXPECT_TRUE(QFile::exists(dir.file("vendas.QRP")));
        EXPECT_FALSE(p->Impresso) << "saving the pages is not printing";
        EXPECT_EQ(form->beforePrintCalls, 1) << "the pages shown are saved";

        dialogs.openPath = dir.file("vendas.QRP");
        QTest::mouseClick(p->Btn_Abre, Qt::LeftButton);
        reopened = p->pages();
        // Compares the pointers, not the contents: opening a file must give the preview a new page
        // list. The contents are compared after the preview closes.
        EXPECT_NE(reopened, generated);
        EXPECT_EQ(p->Edit_PaginaTotal->text(), QString::number(generated->pageCount()));
        EXPECT_EQ(p->Edit_Pagina->text(), "1");

        // Pages opened from a file are exported as they are.
        dialogs.save = {dir.file("reaberto.pdf"), 1};
        QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
        // Exporting a generated report raises this count to 2; pages opened from a file leave it
        // at 1.
        EXPECT_EQ(form->beforePrintCalls, 1);
    });
    ASSERT_TRUE(generated && reopened);
    ASSERT_EQ(reopened->pageCount(), generated->pageCount());
    for (int i = 0; i < generated->pageCount(); ++i) {
        EXPECT_EQ(reopened->page(i).sizeMm, generated->page(i).sizeMm);
        ASSERT_EQ(reopened->page(i).items.size(), generated->page(i).items.size()) << "page " << i;
    }
    const auto before = allTexts(*generated);
    const auto after = allTexts(*reopened);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].text, before[i].text);
        EXPECT_EQ(after[i].rect, before[i].rect);
    }
    EXPECT_EQ(pdfPageCount(dir.file("reaberto.pdf")), generated->pageCount());
    EXPECT_TRUE(printed);
}

TEST_F(ExampleReportTest, EachGenerationRereadsTheCompanyRowAndTheFooterText) {
    // A generation is expected to clear this value. It is set again before the export, so that the
    // second check for empty proves a second clearing and not a leftover of the first.
    Impressao_NP = QStringLiteral("NP");
    preview([&](TFPreview* p, TFImpVendasTeste* form) {
        EXPECT_EQ(form->beforePrintCalls, 1);
        EXPECT_TRUE(Impressao_NP.isEmpty());
        EXPECT_EQ(form->rodapeSeen, kFooter);
        EXPECT_EQ(form->empresaSeen, "Mecânica Modelo Ltda");

        // Committed elsewhere while the preview is open.
        setCompany({{"RAZAOSOCIAL", "Mecânica Nova Ltda"}});
        setFooterText(QStringLiteral("Volte sempre"));
        Impressao_NP = QStringLiteral("NP");

        // The export generates the report anew, so the file must carry the new name and footer
        // while the open preview still shows the old name.
        dialogs.save = {dir.file("segunda.pdf"), 1};
        QTest::mouseClick(p->Btn_Salva, Qt::LeftButton);
        EXPECT_EQ(form->beforePrintCalls, 2);
        EXPECT_TRUE(Impressao_NP.isEmpty());
        EXPECT_EQ(form->rodapeSeen, "Volte sempre");
        EXPECT_EQ(form->empresaSeen, "Mecânica Nova Ltda");
        EXPECT_EQ(textsEqual(*p->pages(), "Mecânica Modelo Ltda").size(), 1u)
            << "the preview keeps its pages";
    });
    const QString text = pdfText(dir.file("segunda.pdf"));
    EXPECT_TRUE(text.contains("Mecânica Nova Ltda"));
    EXPECT_TRUE(text.contains("Volte sempre"));
    EXPECT_FALSE(text.contains(kFooter));
}

TEST_F(ExampleReportTest, EmptyFooterTextPrintsNoFooterBand) {
    setFooterText(QString());
    const auto pages =
        preview([](TFPreview*, TFImpVendasTeste* form) { EXPECT_TRUE(form->rodapeSeen.isEmpty()); });
    ASSERT_TRUE(pages);
    EXPECT_TRUE(textsEqual(*pages, QStringLiteral("Texto Rodapé")).empty());
    // A printed footer has its line below 279, so searching from 250 down would catch it even if
    // it had moved up a little.
    for (int p = 0; p < pages->pageCount(); ++p)
        for (const DisplayItem& item : pages->page(p).items)
            EXPECT_FALSE(item.kind == DisplayItem::Kind::Line && item.rect.top() > 250)
                << "a footer line on page " << p;
}

TEST_F(ExampleReportTest, CompanyLinesLeaveOutEmptyPiecesWithTheirPrefixes) {
    // Fields not named here keep their SetUp values, which is why Centro, SP and the e-mail still
    // appear. An empty piece takes its own prefix with it, and the next piece keeps its separator:
    // without CIDADE and CGC, "São Paulo - SP | CEP: 01000-000 | CNPJ: ..." becomes " - SP | CEP:
    // 01000-000".
    setCompany(
        {{"ENDERECO", ""}, {"CIDADE", ""}, {"CGC", ""}, {"FONE1", ""}, {"CELULAR", "(11) 99999-0000"}});
    const auto pages = preview();
    ASSERT_TRUE(pages);
    for (const QString& text : {QStringLiteral(" - Centro"), QStringLiteral(" - SP | CEP: 01000-000"),
                                QStringLiteral(" | Celular:(11) 99999-0000 | Email: contato@oficina.com.br")})
        EXPECT_EQ(textsEqual(*pages, text).size(), 1u) << text.toStdString();
}

TEST_F(ExampleReportTest, TitleBandTurnedIntoPageHeaderPrintsOnEveryPage) {
    // Built here rather than through preview(), because the band kind has to change after the form
    // exists and before the report runs.
    auto* form = createForm<TFImpVendasTeste>(nullptr);
    form->Qr.changeBandKind(BandKind::Title, BandKind::PageHeader);
    std::shared_ptr<const PageList> pages;
    runReport(form, [&](TFPreview* p) { pages = p->pages(); });
    ASSERT_TRUE(pages);
    const int count = pages->pageCount();
    ASSERT_GE(count, 3);
    for (int p = 0; p < count; ++p) {
        // Page numbers print from 1 while the page list is indexed from 0, so index 2 must show
        // "Pág.: 3".
        const auto page = textsEqual(*pages, QStringLiteral("Pág.: %1").arg(p + 1));
        ASSERT_EQ(page.size(), 1u) << p;
        EXPECT_EQ(page[0].page, p);
    }
    EXPECT_EQ(textsEqual(*pages, "Mecânica Modelo Ltda").size(), size_t(count));
    EXPECT_EQ(textsEqual(*pages, "End.: Rua das Flores, 100 - Centro").size(), size_t(count));
}
