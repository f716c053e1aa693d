/*
 * Exercises the base report form through an example report, from the text it composes to the
 * preview it opens. Except for the table of company lines, which needs no form, the tests build
 * the form with createForm. Most of them then hand it to runReport, whose callback works on the
 * open preview and its recorded page items. Settings, permission rows and company data are stored
 * first, because the form is built and run against them. The refusal and failure tests call
 * Abre_Form directly and check that a message appears and FPreview stays null.
 */
#include "ReportSupport.h"

#include "ConfiguracaoU.h"
#include "IniFile.h"
#include "RealWorkshop.h"
#include "ReportLayoutCheck.h"
#include "ReportPages.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace report;

namespace {

using ImpModeloTest = ReportTest;

// The data is filled by position: address, district, city, state, postal code, tax number, two
// phones, mobile, e-mail. Pieces left out at the end stay empty, so a case lists values only up to
// the last one it needs.
struct LinesCase {
    const char* name;
    TFImpModelo::CompanyData data;
    std::array<QString, 3> expected;
};

} // namespace

// A separator belongs to the piece that follows it and is kept even when nothing stands before it.
// A state without a city therefore gives " - SP | CEP: 13000-000", and a lone tax number starts
// with " | ". The label "End.: " comes only with the address, so a district alone reads " -
// Centro".
TEST(CompanyLines, EachPieceOnlyWithItsField) {
    const LinesCase cases[] = {
        {"everything",
         {"Rua A, 1", "Centro", "Campinas", "SP", "13000-000", "12.345.678/0001-90", "(19) 3333-0000",
          "(19) 3333-0001", "(19) 99999-0000", "a@b.com"},
         {"End.: Rua A, 1 - Centro", "Campinas - SP | CEP: 13000-000 | CNPJ: 12.345.678/0001-90",
          "Fone:(19) 3333-0000 | Fone2:(19) 3333-0001 | Celular:(19) 99999-0000 | Email: a@b.com"}},
        {"nothing", {}, {"", "", ""}},
        {"district without address", {"", "Centro"}, {" - Centro", "", ""}},
        {"state without city", {"", "", "", "SP", "13000-000"}, {"", " - SP | CEP: 13000-000", ""}},
        {"tax number alone",
         {"", "", "", "", "", "12.345.678/0001-90"},
         {"", " | CNPJ: 12.345.678/0001-90", ""}},
        {"second phone and e-mail",
         {"", "", "", "", "", "", "", "(19) 3333-0001", "", "a@b.com"},
         {"", "", " | Fone2:(19) 3333-0001 | Email: a@b.com"}},
        {"address without district", {"Rua A, 1"}, {"End.: Rua A, 1", "", ""}},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(TFImpModelo::companyLines(c.data), c.expected) << c.name;
}

TEST_F(ImpModeloTest, DesignDefaultsOfTheBase) {
    auto* form = createForm<TFImpVendasTeste>(nullptr);
    const PageSetup& page = form->Qr.pageSetup();
    // The paper kind is held apart from the measurements: the page is Custom although its size is
    // 210 x 297 mm.
    EXPECT_EQ(page.paper(), Paper::Custom);
    EXPECT_EQ(page.pageSize(), QSizeF(210, 297));
    EXPECT_EQ(page.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(page.margins(), QMarginsF(10, 10, 10, 10));
    EXPECT_EQ(page.copies(), 1);
    EXPECT_TRUE(form->Qr.firstPageHeader());
    EXPECT_TRUE(form->Qr.lastPageFooter());
    EXPECT_TRUE(form->Qr.printIfEmpty());

    EXPECT_EQ(form->Qr.band(BandKind::Title), form->TitleBand1);
    EXPECT_EQ(form->Qr.band(BandKind::PageFooter), form->PageFooterBand1);
    EXPECT_EQ(form->lbTitulo->caption(), "Título do Relatório");
    EXPECT_EQ(form->lbRodape->caption(), "Texto Rodapé");
    EXPECT_EQ(form->qr_nomemp->fieldName(), "RAZAOSOCIAL");
    EXPECT_EQ(form->qr_nomemp->font().pointSize(), 12);
    EXPECT_TRUE(form->qr_nomemp->font().bold());
    EXPECT_EQ(form->qr_dadosemp_2->font().pointSize(), 7);
    EXPECT_EQ(form->lbTitulo->font().pointSize(), 14);
    EXPECT_FALSE(form->lbEmpresa->isEnabled());
    EXPECT_EQ(form->QRXDBImage1->fieldName(), "LOGOTIPO");
    EXPECT_EQ(form->QRXShape5->penWidth(), 2);
    EXPECT_EQ(form->QRSysData1->prefix(), "Data: ");
    EXPECT_EQ(form->QRSysData2->prefix(), "Hora: ");
    EXPECT_EQ(form->QRSysData3->prefix(), "Pág.: ");
    // The query must point at this form's own transaction object, so the addresses are compared,
    // not the contents.
    EXPECT_EQ(form->qryDados.transaction(), &form->ibtPrincipal);
    EXPECT_TRUE(form->qryDados.SQL().contains("tbl_Dados"));
    EXPECT_TRUE(form->Perm_Visualiza) << "screen 0 has every right";
    // This form is never run, so the test destroys it itself.
    delete form;
}

TEST_F(ImpModeloTest, TheHeaderReachesTheRightEdgeOfPortraitAndLandscapePages) {
    // Every phone and the e-mail: the third company line runs under the date block to the edge.
    setCompany({{"FONE1", "(41) 3333-0000"},
                {"FONE2", "(41) 3333-0001"},
                {"CELULAR", "(41) 99999-0000"},
                {"EMAIL", "contato@oficina.com.br"}});
    for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
        auto* form = createForm<TFImpVendasTeste>(nullptr);
        form->Qr.pageSetup().setOrientation(orientation);
        runReport(form, [&](TFPreview* p) {
            const QRectF content = p->report()->pageSetup().contentRect();
            // The right margin is 10 mm: on a page 210 mm wide the edge lies at 200 and the
            // content is 190 wide. The width is read from the generated page, so the same sum
            // serves both orientations.
            const qreal right = p->pages()->page(0).sizeMm.width() - 10;
            ASSERT_NEAR(content.width(), right - 10, 0.01);
            int found = 0;
            for (const TextAt& at : textsOnPage(*p->pages(), 0)) {
                const bool system = at.text.startsWith("Data: ") || at.text.startsWith("Hora: ") ||
                                    at.text.startsWith("Pág.: ");
                // Only the date, time and page items and the third company line are measured. That
                // line starts with "Fone:" because the first phone is filled in.
                if (!system && !at.text.startsWith("Fone:")) continue;
                ++found;
                EXPECT_NEAR(at.rect.right(), right, 0.01) << at.text.toStdString();
                // The item's rectangle may end at the margin while its glyphs run past it, so the
                // drawn extent is measured as well. It is looked up by text, which takes the first
                // item with the same words.
                const QRectF ink =
                    inkOf(*std::find_if(p->pages()->page(0).items.begin(), p->pages()->page(0).items.end(),
                                        [&](const DisplayItem& item) { return item.text == at.text; }));
                EXPECT_LE(ink.right(), right + 0.05) << at.text.toStdString();
            }
            // Three system items and one phone line. Without the count, an item missing from the
            // page would skip its checks unnoticed.
            EXPECT_EQ(found, 4);
        });
    }
}

// A real workshop's name and address, each at the longest the company window takes: whole in the title band
// beside the date block, smaller where they must, on portrait and landscape pages (the layout check sees
// them cut or overlapping).
TEST_F(ImpModeloTest, ARealWorkshopsNameAndAddressPrintWholeInTheHeader) {
    // The company is stored before either form is created, so both orientations print the same
    // data.
    workshop::writeCompany();
    for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
        auto* form = createForm<TFImpVendasTeste>(nullptr);
        form->Qr.pageSetup().setOrientation(orientation);
        runReport(form, [&](TFPreview* p) {
            // Each line is searched for as one complete string and must occur exactly once, so a
            // text split over two items or printed twice fails too.
            for (const QString& text :
                 {workshop::kFantasia, "End.: " + workshop::kEndereco + " - " + workshop::kBairro,
                  workshop::kCidade + " - " + workshop::kUf + " | CEP: " + workshop::kCep +
                      " | CNPJ: " + workshop::kCnpj})
                EXPECT_EQ(textsEqual(*p->pages(), text).size(), 1u) << text.toStdString();
        });
    }
}

// Each case writes a new Config.ini, loads it and previews a form whose designed page is 200 x 280
// mm. A known paper name replaces that size, while "2" or a missing key leaves the designed page
// as it is, with paper kind Custom.
TEST_F(ImpModeloTest, PaperComesFromConfigIni) {
    // The designed page below is narrower than the example's columns.
    ReportLayoutCheckOff noLayoutCheck;
    const QString config = copy.file("Config.ini");
    struct Case {
        const char* papel; // null: no PAPEL key
        Paper paper;
        QSizeF size;
    };
    // The paper name decides the size, not the figures in brackets: both spellings of "Ofício"
    // give Legal at 216 x 329 mm.
    const Case cases[] = {
        {"A4 (210 x 297 mm)", Paper::A4, {210, 297}},
        {"Carta", Paper::Letter, {216, 279}},
        {"Ofício", Paper::Legal, {216, 329}},
        {"Ofício (216 x 356 mm)", Paper::Legal, {216, 329}},
        {"2", Paper::Custom, {200, 280}},
        {nullptr, Paper::Custom, {200, 280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.papel ? c.papel : "(no key)");
        // Starting from no file keeps the PAPEL key of the previous case from surviving into the
        // case that has none.
        QFile::remove(config);
        os::IniFile ini(config);
        // The database path went with the deleted file and has to be written again before the
        // settings are loaded.
        ini.writeString("DATABASE", "PATH", copy.mainPath());
        if (c.papel) ini.writeString("IMPRESSAO", "PAPEL", QString::fromUtf8(c.papel));
        ASSERT_TRUE(Le_Arquivo_Config(config));
        // This global outlives the case. It is cleared after the settings are loaded, so the value
        // compared at the end must have been set while the form was created or run.
        Papel_Padrao.clear();

        auto* form = createForm<TFImpVendasTeste>(nullptr);
        // Set after creation and before the run, so a size other than 200 x 280 in the preview
        // shows that the run itself applied the configured paper.
        form->Qr.pageSetup().setPaperSize(200, 280); // the designed page
        runReport(form, [&](TFPreview* p) {
            const PageSetup& page = p->report()->pageSetup();
            EXPECT_EQ(page.paper(), c.paper);
            EXPECT_EQ(page.pageSize(), c.size);
            EXPECT_EQ(page.margins(), QMarginsF(10, 10, 10, 10)) << "margins are not touched";
            EXPECT_EQ(p->pages()->page(0).sizeMm, c.size);
        });
        // The global keeps the text exactly as written in the file, even the unknown "2"; a
        // missing key leaves the word "ERROR" in it.
        EXPECT_EQ(Papel_Padrao, c.papel ? QString::fromUtf8(c.papel) : QStringLiteral("ERROR"));
    }
}

// The order of the cases matters: the first needs a group with no row for screen 179, the second
// inserts that row, and the last part changes the same row to grant the view right.
TEST_F(ImpModeloTest, RefusedRightsShowWhyAndOpenNoPreview) {
    exec("insert into TBL_GRUPO (CODIGO, DESCRICAO, TIPO) values (2, 'BALCAO', 'F')");
    loginAs(5, 2, "F", "BALCAO");

    struct Case {
        const char* name;
        const char* permissionRow; // null: the group has no row for the screen
        QString message;
    };
    const Case cases[] = {
        {"no row", nullptr,
         "Tela não gerada para este grupo de usuário, para gerar a tela acesse o menu \"Sistema - Permissões "
         "Grupo "
         "de Usuários\" selecione o grupo de usuário desejado e clique em \"Gerar Telas\" !"},
        {"row without view",
         "insert into TBL_PERMISSAO (COD_PERMISSAO, NUM_TELA, VISUALIZA, INCLUI, MODIFICA, EXCLUI, "
         "CH_COD_GRUPO) "
         "values (9001, 179, '', 'X', 'X', 'X', 2)",
         "Usuário sem acesso de \"Visualização\" desta tela, para gerar a permissão é necessário logar no "
         "sistema "
         "como administrador e acessar o menu \"Sistema - Permissões Grupo de Usuários\" selecione o grupo "
         "de "
         "usuário desejado e libere o acesso a esta tela!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.permissionRow) exec(c.permissionRow);
        // Shown messages pile up over the cases, so both lists are emptied to make entry 0 belong
        // to this form.
        prompter.shown.clear();
        prompter.titles.clear();
        prompter.expect(c.message);
        ModalScript modal; // no window may be shown
        auto* form = createForm<TFImpVendasTeste>(nullptr, 179);
        EXPECT_TRUE(form->Refused());
        EXPECT_FALSE(form->Perm_Visualiza);
        // A refused form is turned away before generation: no preview is returned and the
        // before-print handler has not run.
        EXPECT_EQ(Abre_Form(form, 3), nullptr);
        EXPECT_TRUE(FPreview.isNull());
        EXPECT_EQ(form->beforePrintCalls, 0);
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0], c.message);
        EXPECT_EQ(prompter.titles[0], "Alerta");
        // Abre_Form leaves a refused form alive, so the caller still has to delete it.
        delete form;
    }

    // With the view right the same screen previews.
    exec("update TBL_PERMISSAO set VISUALIZA = 'X' where COD_PERMISSAO = 9001");
    auto* form = createForm<TFImpVendasTeste>(nullptr, 179);
    EXPECT_FALSE(form->Refused());
    // An 'X' in the row grants a right and an empty text withholds it; INCLUI has been 'X' since
    // the insert.
    EXPECT_TRUE(form->Perm_Visualiza && form->Perm_Inclui && form->Perm_Existe);
    runReport(form, [](TFPreview*) {});
}

TEST_F(ImpModeloTest, FailingGenerationIsShownAndNoPreviewOpens) {
    // The example report reads this table, so generation fails once the preview is requested.
    exec("drop table TBL_VENDAS_TESTE");
    prompter.expect("TBL_VENDAS_TESTE");
    ModalScript modal;
    auto* form = createForm<TFImpVendasTeste>(nullptr);
    // Becomes null when the form is destroyed, so the form's end can be checked without touching a
    // dangling pointer.
    QPointer<TFImpModelo> guard(form);
    Abre_Form(form, 3);
    EXPECT_EQ(prompter.titles.value(0), "Erro");
    EXPECT_FALSE(TFPreview::lastPrinted());
    // The form is released through a deferred delete, which waits for an event loop. No loop runs
    // here, so the pending deletions are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
    EXPECT_TRUE(FPreview.isNull());
}
