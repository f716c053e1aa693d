/*
 * Prints stored sales through the one-copy and two-copy windows and checks the texts on the
 * resulting pages. print() creates a window by class name, gives it the sale and its options and
 * opens it inside previewed(), which captures the pages and the report's e-mail data while the
 * preview is up. count(), has() and top() then answer how often a text was drawn and where, and
 * the two-copy tests use the cut line and the issuer's heading to tell the copies apart. Two tests
 * start from the editor's print menu instead, and one checks the text rules without any window.
 */
#include "ImpVendaConsolid2viasU.h"
#include "ImpVendaConsolidU.h"
#include "PageRenderer.h"
#include "RealWorkshop.h"
#include "ReportSupport.h"
#include "SaleFixture.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>

namespace {

// Sale 1 (consolidated) of MARIA SOUZA DE ALBUQUERQUE E SILVA FERREIRA, a person with a CPF: a bare FILTRO DE
// OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX and a CHAPA cut to a width only. Sale 2 (a quote) of a company with
// a CNPJ.
class SalePrintTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        workshop::writeCompany();
        // real-length names
        exec("UPDATE TBL_CLIENTE SET NOME = 'MARIA SOUZA DE ALBUQUERQUE E SILVA FERREIRA' WHERE CODIGO = 1");
        exec("UPDATE TBL_PRODUTO SET NOME = 'FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX' WHERE CODIGO "
             "= 1");
        FormRegistry::add<TFImpVendaConsolid>(0);
        FormRegistry::add<TFImpVendaConsolid2vias>(0);
        // Contacts 1 and 5 both have a CPF and a CGC stored, so a print that picked the number by
        // which field is filled, and not by the kind of person, would be caught.
        exec("UPDATE TBL_CLIENTE SET CPF = '123.456.789-09', CGC = '11.111.111/0001-11', EMAIL = "
             "'maria@exemplo.com.br' WHERE CODIGO = 1");
        contact(5, "OFICINA LTDA", "", "", "'V', 0", "N");
        exec("UPDATE TBL_CLIENTE SET TIPOPESSOA = 'J', CGC = '22.222.222/0001-22', CPF = '999.999.999-99', "
             "EMAIL = 'compras@oficina.com.br' WHERE CODIGO = 5");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (2, 'CHAPA', 'C-2', 1)");
        sale(1, 2, "OBS = 'ENTREGAR NA OFICINA'");
        line(1, 1, "2", "25");
        // LARGURA is the one measure set, which gives the text "CHAPA x 1,5 (UN)". With the first
        // line the products come to 2 x 25 + 1 x 40 = 90,00.
        exec("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT, LARGURA) VALUES (2, 1, "
             "2, "
             "1, 40, 1.5)");
        sale(2, 1, "CHCLIENTE = 5");
        line(2, 3, "1", "10");
    }

    // Holds its own share of the pages and copies of the strings, so it can be read after the
    // preview is gone.
    struct Printed {
        std::shared_ptr<const report::PageList> pages;
        QString numero, assunto, email, cliente;
    };
    // Runs `open`, which brings up a print's preview, and keeps what the preview showed.
    static Printed previewed(const std::function<void()>& open,
                             const std::function<void(TFPreview*)>& work = {}) {
        // The pages stay null if no preview comes up, and count() then answers -1.
        Printed p;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* preview = qobject_cast<TFPreview*>(w);
            ASSERT_NE(preview, nullptr);
            // The four strings are shared report variables, which a later print can overwrite, so
            // they are copied at once.
            p = {preview->pages(), Numero_Relatorio, Assunto_Relatorio, Email_Relatorio, Cliente_Relatorio};
            // Runs before Escape, so the caller's work can still click in the open preview.
            if (work) work(preview);
            QTest::keyClick(preview, Qt::Key_Escape);
        });
        open();
        // Carries out deletions put off with deleteLater() now, because a test may print several
        // times and no earlier window should linger into the next print.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return p;
    }
    // Opens the print by name as the editor does.
    Printed print(const QString& cls, int codigo, int modo, bool autorizacao = false,
                  const QString& vendedor = {}, const std::function<void(TFPreview*)>& work = {}) {
        return previewed(
            [&] {
                // The values are set as properties during creation, so they are in place when
                // Abre_Form runs the print.
                TForm* f = FormRegistry::create(cls, nullptr, [&](TForm* w) {
                    w->setProperty("Cod_Venda", codigo);
                    w->setProperty("Modo_Venda", modo);
                    w->setProperty("Nome_Vendedor", vendedor);
                    w->setProperty("Imprime_Autorizacao", autorizacao);
                });
                ASSERT_NE(f, nullptr);
                Abre_Form(f, 3);
            },
            work);
    }
    static int count(const Printed& p, const QString& text) {
        // -1 keeps "nothing was printed" apart from 0, "the text is not on the pages". has() is
        // false for both, so a check that a text is absent needs the pages asserted or another
        // text found beside it.
        return p.pages ? int(textsEqual(*p.pages, text).size()) : -1;
    }
    static bool has(const Printed& p, const QString& text) { return count(p, text) > 0; }
    static qreal top(const Printed& p, const QString& text, int nth = 0) {
        // The pages must not be null here. nth counts from 0, and a match that does not exist
        // gives -1: asking for nth 1 of a text drawn once, for example. A smaller result means
        // higher on the page.
        const auto found = textsEqual(*p.pages, text);
        return nth < int(found.size()) ? found[nth].rect.top() : -1;
    }
    static void keep(const Printed& p, const char* name) {
        // The folder has to exist first, since saving an image does not create it. Just the first
        // page is kept.
        QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
        EXPECT_TRUE(report::PageRenderer::image(p.pages->page(0), 110)
                        .save(QString(VELK_BINARY_DIR "/test-artifacts/%1.png").arg(name)));
    }
};

TEST_F(SalePrintTest, ThePrintShowsTheCustomerTheLinesAndTheEmailData) {
    const Printed p = print("TFImpVendaConsolid", 1, 2, false, workshop::kVendedor);
    ASSERT_TRUE(p.pages);
    for (const QString& t : QStringList{
             "Venda Consolidada", "Núm.:", workshop::kVendedor, "MARIA SOUZA DE ALBUQUERQUE E SILVA FERREIRA",
             "Relação de Produtos", "FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX", "CHAPA x 1,5 (UN)",
             "T. Prod.:", "90,00", "Total:", "** NÃO VÁLIDO COMO DOCUMENTO FISCAL **",
             "Observações:", "ENTREGAR NA OFICINA", "Confirmo o Recebimento:"})
        EXPECT_TRUE(has(p, t)) << t.toStdString();
    // A person: the CPF, not the CNPJ.
    EXPECT_TRUE(has(p, "CPF........:"));
    EXPECT_TRUE(has(p, "123.456.789-09"));
    EXPECT_FALSE(has(p, "CNPJ......:"));
    EXPECT_FALSE(has(p, "11.111.111/0001-11"));
    // Lines by group, then key: the bare product before the cut one.
    EXPECT_LT(top(p, "FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX"), top(p, "CHAPA x 1,5 (UN)"));
    EXPECT_EQ(p.numero, "1");
    EXPECT_EQ(p.assunto, "Venda Consolidada");
    EXPECT_EQ(p.email, "maria@exemplo.com.br");
    EXPECT_EQ(p.cliente, "MARIA SOUZA DE ALBUQUERQUE E SILVA FERREIRA");
    keep(p, "sales_venda_consolidada");
}

TEST_F(SalePrintTest, TheTwoCopyPrintOnPaper) {
    ReportDialogs dialogs;
    TempDir dir;
    // Set before print() is called, because the click on Btn_Imprimir happens inside that call.
    dialogs.printToPdf = dir.file("venda.pdf");
    print("TFImpVendaConsolid2vias", 1, 2, false, "ANA",
          [](TFPreview* p) { QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton); });
    // Reads the text back from the PDF, so this test covers what reaches the paper and not just
    // the preview's pages. The final "-" sends the text to standard output.
    const QString text = runProgram("pdftotext", {"-layout", dir.file("venda.pdf"), "-"});
    for (const char* t : {"Via do Cliente", "Via do Emitente", "Corte aqui", "CPF........:", "123.456.789-09",
                          "CHAPA x 1,5 (UN)", "NÃO VÁLIDO COMO DOCUMENTO FISCAL", "Recebimento:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
    // The ligature of "fi" in the PDF text: the rest of the line.
    EXPECT_EQ(text.count("o Recebimento:"), 1) << "the issuer's copy only";
    // Once on each copy. This counts plain substrings, so no other text on the sheet may contain
    // "ANA".
    EXPECT_EQ(text.count("ANA"), 2);
}

TEST_F(SalePrintTest, ACompanyPrintsItsCnpjAndTheKindComesFromTheRowWithoutAMode) {
    // With mode 0 the window is told no kind and has to take it from the stored sale, so both
    // rounds must give the same title.
    for (int modo : {1, 0}) {
        const Printed p = print("TFImpVendaConsolid", 2, modo);
        EXPECT_TRUE(has(p, "CNPJ......:")) << modo;
        EXPECT_TRUE(has(p, "22.222.222/0001-22")) << modo;
        EXPECT_FALSE(has(p, "999.999.999-99")) << modo;
        EXPECT_TRUE(has(p, "Orçamento de Venda")) << modo;
        EXPECT_FALSE(has(p, "Título do Relatório")) << modo;
        EXPECT_EQ(p.assunto, "Orçamento de Venda") << modo;
        EXPECT_EQ(p.email, "compras@oficina.com.br");
    }
}

TEST_F(SalePrintTest, TheSloganIsLeftOutWhenEmptyAndBreaksAtEachMark) {
    // Printed before the slogan is configured, to have a page to compare with.
    const Printed sem = print("TFImpVendaConsolid", 1, 2);
    config("SLOGAN_ORC", "QUALIDADE#13E CONFIANCA");
    const Printed com = print("TFImpVendaConsolid", 1, 2);
    const auto texts = allTexts(*com.pages);
    const auto slogan = std::find_if(texts.begin(), texts.end(),
                                     [](const TextAt& t) { return t.text.startsWith("QUALIDADE"); });
    ASSERT_NE(slogan, texts.end());
    // The mark turns into a line break inside one drawn text, which is why the page gains a single
    // text and not two.
    EXPECT_EQ(slogan->text, "QUALIDADE\nE CONFIANCA");
    EXPECT_GT(slogan->rect.height(), 8) << "two lines";
    // Without a slogan nothing is drawn there and the customer block starts higher.
    EXPECT_EQ(allTexts(*sem.pages).size() + 1, texts.size());
    EXPECT_LT(top(sem, "Cliente....:"), top(com, "Cliente....:"));
}

TEST_F(SalePrintTest, TheConfirmationBlockOfEachCopy) {
    const char* confirmo = "Confirmo o Recebimento:";
    // The one-copy print has one confirmation block whether the flag is set or not; the flag
    // matters in the two-copy print below.
    EXPECT_EQ(count(print("TFImpVendaConsolid", 1, 2, false), confirmo), 1);
    EXPECT_EQ(count(print("TFImpVendaConsolid", 1, 2, true), confirmo), 1);

    const Printed sem = print("TFImpVendaConsolid2vias", 1, 2, false);
    ASSERT_TRUE(sem.pages);
    EXPECT_EQ(count(sem, confirmo), 1);
    EXPECT_GT(top(sem, confirmo), top(sem, "Via do Emitente")) << "the issuer's copy";

    const Printed com = print("TFImpVendaConsolid2vias", 1, 2, true);
    EXPECT_EQ(count(com, confirmo), 2);
    // Match 0 must lie above the cut line and match 1 below the issuer's heading, which shows one
    // block on each copy and not two on the same one.
    EXPECT_LT(top(com, confirmo, 0), top(com, "Corte aqui")) << "the customer's copy";
    EXPECT_GT(top(com, confirmo, 1), top(com, "Via do Emitente"));
    keep(com, "sales_venda_2vias");
}

TEST_F(SalePrintTest, TheTwoCopySheetAlwaysHasItsCutLineAndTheFooterTextOnlyWhenSet) {
    Printed p = print("TFImpVendaConsolid2vias", 2, 1);
    for (const char* t : {"Via do Cliente", "Corte aqui", "Via do Emitente", "Núm.:"})
        EXPECT_TRUE(has(p, QString::fromUtf8(t))) << t;
    EXPECT_EQ(count(p, "Orçamento de Venda"), 2) << "the title and the issuer's title";
    EXPECT_EQ(count(p, "OFICINA LTDA"), 2);
    EXPECT_EQ(count(p, "Relação de Produtos"), 2);
    EXPECT_EQ(count(p, "FILTRO DE OLEO DO MOTOR FIAT UNO FIRE 1.0 8V FLEX"), 2);
    // Both copies have to share one sheet, or there would be nothing to cut.
    EXPECT_EQ(p.pages->pageCount(), 1);

    config("TEXTO_RODAPE", "OBRIGADO PELA PREFERENCIA");
    // Printed again after the setting changes, as the earlier result keeps its old pages.
    p = print("TFImpVendaConsolid2vias", 2, 1);
    EXPECT_EQ(count(p, "OBRIGADO PELA PREFERENCIA"), 1);
    // One match, above the cut line and below the notice, places the footer text on the customer's
    // copy alone.
    EXPECT_LT(top(p, "OBRIGADO PELA PREFERENCIA"), top(p, "Corte aqui"));
    EXPECT_GT(top(p, "OBRIGADO PELA PREFERENCIA"), top(p, "** NÃO VÁLIDO COMO DOCUMENTO FISCAL **"));
}

TEST_F(SalePrintTest, ASaleDeletedMeanwhilePrintsEmptyFields) {
    const QStringList antes = rows("select count(*) from TBL_VENDA");
    // No sale 99 is stored. The print must still come up with its fixed headings, an empty number
    // and no customer, and the count below shows that it adds no sale.
    const Printed p = print("TFImpVendaConsolid", 99, 2);
    ASSERT_TRUE(p.pages);
    EXPECT_TRUE(has(p, "Relação de Produtos"));
    EXPECT_FALSE(has(p, "MARIA SOUZA DE ALBUQUERQUE E SILVA FERREIRA"));
    EXPECT_EQ(p.numero, "");
    EXPECT_EQ(rows("select count(*) from TBL_VENDA"), antes);
}

TEST_F(SalePrintTest, TheEditorsMenuOpensThePrintsWithTheRowsKindAndTheFlag) {
    TFCadVenda* f = open(false, 2);
    f->chk_autorizacao->setFocus();
    QTest::keyClick(f->chk_autorizacao, Qt::Key_Space);
    ASSERT_TRUE(f->chk_autorizacao->isChecked());
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    // Matched by the full text, because the one-copy entry's text is the beginning of this one and
    // a prefix search would find both.
    QAction* duas = nullptr;
    for (QAction* a : f->pmImprimir->actions())
        if (a->text() == "Impressora a Jato de tinta / Laser (2 vias)") duas = a;
    ASSERT_TRUE(duas && duas->isEnabled());
    // The menu entry is clicked inside previewed(), since that click is what opens the preview and
    // the script must be waiting by then.
    const Printed p = previewed([&] {
        QTest::mouseClick(f->pmImprimir, Qt::LeftButton, {}, f->pmImprimir->actionGeometry(duas).center());
    });
    ASSERT_TRUE(p.pages);
    EXPECT_EQ(p.assunto, "Orçamento de Venda");
    EXPECT_EQ(p.numero, "2");
    // Two blocks prove that the ticked box reached the print; without it the two-copy sheet has
    // one.
    EXPECT_EQ(count(p, "Confirmo o Recebimento:"), 2);
}

TEST_F(SalePrintTest, ThePrintFromTheEditorShowsTheFirstSalesperson) {
    contact(7, workshop::kVendedor, "", "", "'V', 0", "N");
    contact(8, "BEATRIZ VENDEDORA", "", "", "'V', 0", "N");
    // Row 4 comes before row 9, so contact 7 is the first salesperson and the one whose name must
    // appear.
    exec("INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR) VALUES (4, 1, 7)");
    exec("INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR) VALUES (9, 1, 8)");
    TFCadVenda* f = open(false, 1);
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    QAction* uma = nullptr;
    for (QAction* a : f->pmImprimir->actions())
        if (a->text() == "Impressora a Jato de tinta / Laser") uma = a;
    ASSERT_TRUE(uma && uma->isEnabled());
    const Printed p = previewed([&] {
        QTest::mouseClick(f->pmImprimir, Qt::LeftButton, {}, f->pmImprimir->actionGeometry(uma).center());
    });
    ASSERT_TRUE(p.pages);
    EXPECT_TRUE(has(p, workshop::kVendedor));
    EXPECT_FALSE(has(p, "BEATRIZ VENDEDORA"));
}

// Calls static functions alone, so it needs neither the fixture nor a database.
TEST(SalePrintRules, ProductTextWithItsMeasures) {
    const QVariant nada;
    const struct {
        // The measures come in the order c, l, a, and a null QVariant means one that was not
        // given. With none the name stands alone, without the unit. A missing first measure still
        // leaves the "x" before the second. Decimals are kept as far as needed: 0.003 gives
        // "0,003" and 3.1 gives "3,1".
        QVariant c, l, a;
        const char* texto;
    } casos[] = {{nada, nada, nada, "CHAPA"},
                 {nada, 1.5, nada, "CHAPA x 1,5 (M2)"},
                 {2, 1.25, 0.003, "CHAPA 2 x 1,25 x 0,003 (M2)"},
                 {3.1, nada, nada, "CHAPA 3,1 (M2)"}};
    for (const auto& c : casos)
        EXPECT_EQ(SaleDocumentPrint::CProduto("CHAPA", c.c, c.l, c.a, "M2"), QString::fromUtf8(c.texto));
    EXPECT_EQ(SaleDocumentPrint::slogan("A#13B#13C"), "A\nB\nC");
}

} // namespace

// At the limits of what the windows take (a reference of 20 characters, line amounts of 9.999.999,99 and a
// line total past ten million) both sale prints keep each reference and figure whole in its box.
TEST_F(SalePrintTest, AtTheirLimitsTheSalePrintsKeepTheirReferencesAndFiguresWhole) {
    exec("UPDATE TBL_PRODUTO SET REFERENCIA = 'ABCDEFGHIJ0123456789' WHERE CODIGO = 1");
    // The line total is 9999999.99 - 999999.99 + 3 x 9999999.99 = 38999999.97. The CHAPA line adds
    // 40 and brings the sale to 39000039.97. Both figures are looked for below.
    exec("UPDATE TBL_ITENS_VENDA SET QTD = 1, VL_UNIT = 9999999.99, VL_DESC = 999999.99, VL_FRETE = "
         "9999999.99, VL_SEGURO = 9999999.99, VL_OUTRASDESPESAS = 9999999.99 WHERE CHVENDA = 1 AND CHPRODUTO "
         "= 1");
    for (const char* impressao : {"TFImpVendaConsolid", "TFImpVendaConsolid2vias"}) {
        SCOPED_TRACE(impressao);
        const Printed p = print(impressao, 1, 2, false, workshop::kVendedor);
        ASSERT_TRUE(p.pages);
        for (const QString& inteiro :
             {"ABCDEFGHIJ0123456789", "9999999,99", "999999,99", "38999999,97", "39000039,97"})
            EXPECT_TRUE(has(p, inteiro)) << inteiro.toStdString();
        // QByteArray compares the characters; == on the two plain strings would compare their
        // addresses.
        if (QByteArray(impressao) == "TFImpVendaConsolid") keep(p, "sales_venda_consolidada_limites");
    }
}
