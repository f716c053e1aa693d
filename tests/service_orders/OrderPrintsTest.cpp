/*
 * Checks what the printed service-order forms contain and where it lands on the page, and then the
 * windows that start prints by number. The fixture prepares one order with lines and one company
 * order without; form() builds a report for an order, and the preview helpers turn it into pages
 * whose texts, positions and lines the tests examine. Observations and settings are stored before
 * the form is previewed, because they decide which blocks appear. Most tests compare whole texts
 * and their number, which tells one copy from two and a printed block from an omitted one.
 */
#include "ImpFichaExecucaoU.h"
#include "ImpMatricialU.h"
#include "ImpOSCPSU.h"
#include "ImpOSCPS_DupU.h"
#include "ImpOSSPSU.h"
#include "ModalScript.h"
#include "PreviewMatricialU.h"
#include "PrintFixture.h"
#include "RadioChoice.h"
#include "RelImpOSU.h"
#include "RelPlanilhaOSU.h"
#include "ReportLayoutCheck.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Five lines, with both kinds of quote in them; a text pasted into SQL would break at the
// apostrophe, which is why setObs() passes it as a parameter.
const QString kObsCinco = "TROCAR OLEO\nVER FREIOS\nCLIENTE AGUARDA\nLAVAR \"MOTOR\"\nD'AGUA";

// Order 1: customer 1 (a person), mechanic 4, two part lines, one service line, two seller rows; the
// seller of the header (7) differs from the first seller row (6). Order 2: a company's order without lines.
class OrderPrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        exec(
            "UPDATE TBL_CLIENTE SET CPF = '123.456.789-09', EMAIL = 'maria@exemplo.com.br' WHERE CODIGO = 1");
        exec("UPDATE TBL_CLIENTE SET NOME_FANTASIA = 'CARLAO' WHERE CODIGO = 4");
        contact(5, "AUTO PECAS LTDA", "", "", "'V', 0, 0", "N");
        // The company gets a CPF as well, one that must not print: a form choosing the document by
        // which field is filled, instead of by the type of person, would show it.
        exec("UPDATE TBL_CLIENTE SET TIPOPESSOA = 'J', CGC = '12.345.678/0001-90', CPF = '999.999.999-99' "
             "WHERE CODIGO = 5");
        vehicle(5, "EMP-5555", 5, "VW", "SAVEIRO");
        contact(6, workshop::kVendedor, "", "", "'V', 0, 0", "N");
        contact(7, "BETO VENDEDOR", "", "", "'V', 0, 0", "N");
        exec("UPDATE TBL_CLIENTE SET NOME_FANTASIA = 'BETO' WHERE CODIGO = 7");
        exec(
            "INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (2, 'PASTILHA', 'P-2', 1)");

        order(1, "CHMECANICO = 4, CHVENDEDOR = 7, KM = '12345', DATAIN = '2024-05-20'");
        // The amounts checked throughout come from these lines: 2 x 15,50 = 31,00, plus 80,00
        // makes 111,00 in parts, and the service's 40,00 brings the order to 151,00.
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 2, 15.5)");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 2, 1, 80)");
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO, CHMECANICO, QTD_DESC) "
             "VALUES (1, 1, 1, 40, 4, 'HORA')");
        // Row 20 goes in before row 10 on purpose. By CODIGO the first seller is 6, by order of
        // insertion it would be 7, so a form that does not sort prints the wrong name.
        exec("INSERT INTO TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR) VALUES (20, 1, 7)");
        exec("INSERT INTO TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR) VALUES (10, 1, 6)");
        // Replaces the customer and vehicle that order() fills in, which makes this the company's
        // order.
        order(2, "CHCLIENTE = 5, CHVEICULO = 5");
    }

    void setObs(int code, const QString& obs) {
        // Works in a transaction of its own and commits it at the end, so the form created
        // afterwards can read the text.
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("UPDATE TBL_OS SET OBS = :OBS WHERE CODIGO = :COD");
        q.ParamByName("OBS").setValue(obs);
        q.ParamByName("COD").setValue(code);
        q.ExecSQL();
        t.Commit();
    }

    template <class T> T* form(int code, const QString& title = {}) {
        auto* f = createForm<T>(nullptr);
        f->Cod_OS = code;
        // Without a title the form keeps the one it has by itself.
        if (!title.isEmpty()) f->setTitulo(title);
        return f;
    }

    static bool has(const report::PageList& pages, const QString& text) {
        return !textsEqual(pages, text).empty();
    }
};

} // namespace

// The customer's real-length name stays on the "Nome:" half of its signature line and the seller's on
// the "Vendedor:" line: whole, not past the underline's end, close above it.
TEST_F(OrderPrintTest, RealLengthNamesStayOnTheirSignatureLines) {
    // Changed before the form is built, so the long name is what the report loads.
    exec("UPDATE TBL_CLIENTE SET NOME = 'COMERCIAL DE VEICULOS SAO JOAO BATISTA LTDA ME' WHERE CODIGO = 1");
    const auto pages = preview(form<TFImpOSCPS>(1, "O.S com Produtos e Serviços Realizados"));
    ASSERT_TRUE(pages);
    // The underlines are written out in full because the texts are looked up whole; one underscore
    // more or less and the line is not found.
    const struct {
        const char* qual;
        QString linha;
        QString nome;
    } linhas[] = {{"customer",
                   "Ass:_________________________________________   Nome: "
                   "________________________________________",
                   "COMERCIAL DE VEICULOS SAO JOAO BATISTA LTDA ME"},
                  {"seller", "Vendedor: _______________________________________", "BETO"}};
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.qual);
        // the lowest: the customer's name is in the block above too
        const report::DisplayItem* linha = lowestText(*pages, l.linha);
        const report::DisplayItem* nome = lowestText(*pages, l.nome);
        ASSERT_NE(linha, nullptr);
        ASSERT_NE(nome, nullptr);
        // Compares the ink actually drawn and not the text boxes, which may be larger than the
        // letters in them.
        const QRectF tintaLinha = inkOf(*linha);
        const QRectF tintaNome = inkOf(*nome);
        EXPECT_LE(tintaNome.right(), tintaLinha.right()) << "not past the line's end";
        EXPECT_LE(tintaNome.bottom(), tintaLinha.bottom()) << "on the line, not below it";
        // Sets a limit on the other side: the name may not float more than 10 units above the line
        // either.
        EXPECT_GT(tintaNome.bottom(), tintaLinha.top() - 10) << "close above the line";
        // "Ass:" and "Nome:" share one text, so the customer's name has to begin right of its
        // centre to sit on the second half. The seller's line has a single caption, and there it
        // is enough to begin some way in from the left.
        EXPECT_GT(tintaNome.left(), l.nome == "BETO" ? tintaLinha.left() + 10 : tintaLinha.center().x());
    }
}

TEST_F(OrderPrintTest, OneCopyWithPartsServicesTotalsObservationsAndSignature) {
    setObs(1, kObsCinco);
    std::shared_ptr<const report::PageList> pages;
    // Gives the text of the PDF and, through the second argument, the pages as well: the text
    // serves to look for contents, the pages for positions and for counting.
    const QString text = pdf(form<TFImpOSCPS>(1, "O.S com Produtos e Serviços Realizados"), &pages);
    ASSERT_TRUE(pages);
    keepPage(*pages, "service_orders_os_pecas_servicos");

    for (const QString& expected : {QString("O.S com Produtos e Serviços Realizados"),
                                    QString("O.S.:"),
                                    kNomeCliente,
                                    QString("123.456.789-09"),
                                    QString("ABC-1234"),
                                    QString("12345"),
                                    QString("20/05/2024"),
                                    QString("Produtos"),
                                    QString("FILTRO DE OLEO"),
                                    QString("PASTILHA"),
                                    QString("31,00"),
                                    QString("T.Prod.:"),
                                    QString("111,00"),
                                    QString("Serviços Realizados:"),
                                    kNomeServico,
                                    QString("T. Serv.:"),
                                    QString("Vl. Total Prod:"),
                                    QString("Vl. Total Serv:"),
                                    QString("151,00"),
                                    QString("Observações:"),
                                    QString("LAVAR \"MOTOR\""),
                                    QString("D'AGUA"),
                                    QString("Condição de Pagto:"),
                                    QString("A VISTA"),
                                    QString("Recebimento desta O.S.")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    // The mechanic whole, over two lines if he must.
    EXPECT_EQ(textsEqual(*pages, kNomeMecanico).size(), 1u);
    // "Vendedor:" of the block is the order's first seller row; the signature's is the header's seller.
    const auto vendedor = textsEqual(*pages, workshop::kVendedor);
    ASSERT_EQ(vendedor.size(), 1u);
    const auto rotulo = textsEqual(*pages, "Vendedor:");
    ASSERT_EQ(rotulo.size(), 1u);
    // on the caption's row: a name shrunk to fit sits on the caption's baseline, a little lower
    EXPECT_GE(vendedor[0].rect.top(), rotulo[0].rect.top() - 0.01);
    // Together with the check above this puts the name on the caption's row: at most 0.01 higher
    // and less than 1 lower.
    EXPECT_LT(vendedor[0].rect.top(), rotulo[0].rect.top() + 1);
    // BETO, the header's seller, appears once, on the signature line; a second one would mean the
    // block above had taken the header's seller too.
    EXPECT_EQ(textsEqual(*pages, "BETO").size(), 1u);
    EXPECT_EQ(textsEqual(*pages, "CPF:").size(), 1u);
    EXPECT_TRUE(textsEqual(*pages, "CNPJ:").empty());

    // Five lines of observations: the memo is five lines of 16 units tall, the condition below it.
    const auto obs = textsEqual(*pages, kObsCinco);
    // The observations are one text with line breaks in it, so a single match with the full string
    // proves that no line was lost.
    ASSERT_EQ(obs.size(), 1u);
    // The height follows the number of lines, here 5 times kObsLinha; a box of constant height
    // would either cut the text or leave a gap.
    EXPECT_NEAR(obs[0].rect.height(), 5 * TFImpOSCPS::kObsLinha, 0.01);
    const auto condicao = textsEqual(*pages, "Condição de Pagto:");
    ASSERT_EQ(condicao.size(), 1u);
    // The condition is pushed down by the observations, and the signature in turn has to start
    // below the condition.
    EXPECT_GE(condicao[0].rect.top(), obs[0].rect.bottom());
    const auto assinatura = textsEqual(*pages, "Confirmo o Recebimento desta O.S.");
    ASSERT_EQ(assinatura.size(), 1u);
    EXPECT_GT(assinatura[0].rect.top(), condicao[0].rect.bottom());

    // For the preview's e-mail.
    EXPECT_EQ(Numero_Relatorio, "1");
    EXPECT_EQ(Assunto_Relatorio, "O.S com Produtos e Serviços Realizados");
    EXPECT_EQ(Email_Relatorio, "maria@exemplo.com.br");
    EXPECT_EQ(Cliente_Relatorio, kNomeCliente);
}

TEST_F(OrderPrintTest, DocumentByPersonTypeAndObservationsOnlyWithText) {
    // Each case names an order, its two possible texts and what should follow from them. The two
    // texts are tried one at a time, since either of them alone must bring the block out.
    struct Case {
        const char* name;
        int order;
        const char* obs;
        const char* obsOS;
        const char* label;
        const char* document;
        bool observations;
    };
    const Case cases[] = {
        {"person, no texts", 1, "", "", "CPF:", "123.456.789-09", false},
        {"company, no texts", 2, "", "", "CNPJ:", "12.345.678/0001-90", false},
        {"configured text only", 2, "", "GARANTIA DE 90 DIAS", "CNPJ:", "12.345.678/0001-90", true},
        {"order text only", 1, "UMA LINHA", "", "CPF:", "123.456.789-09", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the setting left by the previous case, because config() inserts a row and does
        // not replace one.
        exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'OBS_OS'");
        // Tests the first character, so an empty string means that no setting is stored at all.
        if (*c.obsOS) config("OBS_OS", c.obsOS);
        setObs(c.order, c.obs);
        const auto pages = preview(form<TFImpOSCPS>(c.order));
        ASSERT_TRUE(pages);
        EXPECT_TRUE(has(*pages, c.label));
        EXPECT_TRUE(has(*pages, c.document));
        // The other type's caption must be absent, which catches a form that prints both and
        // leaves one without a number.
        EXPECT_FALSE(has(*pages, c.order == 1 ? "CNPJ:" : "CPF:"));
        EXPECT_FALSE(has(*pages, c.order == 1 ? "12.345.678/0001-90" : "999.999.999-99"));
        EXPECT_EQ(has(*pages, "Observações:"), c.observations);
        // The payment condition belongs to the same block, so it comes and goes with the
        // observations.
        EXPECT_EQ(has(*pages, "Condição de Pagto:"), c.observations);
        if (*c.obsOS) EXPECT_TRUE(has(*pages, c.obsOS));
        EXPECT_TRUE(has(*pages, "Confirmo o Recebimento desta O.S.")) << "the signature block always prints";
        // The signature block has a CPF line of its own, for the company too. It does not disturb
        // the check for "CPF:" above, because texts are compared whole.
        EXPECT_TRUE(has(*pages, "CPF: ________________________________________"));
    }
}

TEST_F(OrderPrintTest, ServicesOnlyLeavesOutThePartsButKeepsTheirTotal) {
    auto* f = form<TFImpOSCPS>(1, "O.S com Relação de Serviços Realizados");
    // Called before the preview, as it changes which blocks the form prints.
    f->Somente_Servicos();
    const auto pages = preview(f);
    ASSERT_TRUE(pages);
    for (const QString& gone : {QString("Produtos"), kNomeProduto, QString("PASTILHA"), QString("F-1"),
                                QString("T.Prod.:"), QString("Vl.Frete:")})
        EXPECT_FALSE(has(*pages, gone)) << gone.toStdString();
    // The 111,00 has to stay although none of the parts that make it up is printed; otherwise the
    // 151,00 could not be followed from the page.
    for (const QString& kept : {QString::fromUtf8("O.S com Relação de Serviços Realizados"),
                                QString::fromUtf8("Serviços Realizados:"), kNomeServico, QString("T. Serv.:"),
                                QString("Vl. Total Prod:"), QString("111,00"), QString("151,00")})
        EXPECT_TRUE(has(*pages, kept)) << kept.toStdString();
}

TEST_F(OrderPrintTest, TwoCopiesWithTheFooterTextBetweenThemOnlyWhenSet) {
    // The order's own observations are stored so that their absence can be checked; this form
    // prints just the configured text, once in each copy.
    setObs(1, "NAO IMPRIME NESTE FORMULARIO");
    config("OBS_OS", "GARANTIA DE 90 DIAS");
    for (const bool footer : {false, true}) {
        SCOPED_TRACE(footer ? "with footer text" : "without");
        // An empty text is stored in the first round so that both rounds start from a known value,
        // whatever the setting held before.
        Modulo->Grava_Config("TEXTO_RODAPE", footer ? "OBRIGADO PELA PREFERENCIA" : "");
        std::shared_ptr<const report::PageList> pages =
            preview(form<TFImpOSCPS_Dup>(1, "O.S com Produtos e Serviços Realizados"));
        ASSERT_TRUE(pages);
        if (footer) keepPage(*pages, "service_orders_os_duas_vias");
        // The base's page footer prints the text on every page; the form adds it once between the copies.
        EXPECT_EQ(int(textsEqual(*pages, "OBRIGADO PELA PREFERENCIA").size()),
                  footer ? pages->pageCount() + 1 : 0);
        EXPECT_EQ(textsEqual(*pages, "Via do Cliente").size(), 1u);
        EXPECT_EQ(textsEqual(*pages, "Via do Emitente").size(), 1u);
        EXPECT_EQ(textsEqual(*pages, "O.S com Produtos e Serviços Realizados").size(), 2u)
            << "also the issuer's";
        EXPECT_EQ(textsEqual(*pages, kNomeProduto).size(), 2u);
        EXPECT_EQ(textsEqual(*pages, kNomeServico).size(), 2u);
        EXPECT_EQ(textsEqual(*pages, "GARANTIA DE 90 DIAS").size(), 2u);
        EXPECT_EQ(textsEqual(*pages, "Data Ent:").size(), 2u);
        EXPECT_EQ(textsEqual(*pages, "151,00").size(), 2u);
        EXPECT_FALSE(has(*pages, "NAO IMPRIME NESTE FORMULARIO"));
        // The signature and the vehicle's colour belong to the single-copy form and must not come
        // along into this one.
        EXPECT_FALSE(has(*pages, "Confirmo o Recebimento desta O.S."));
        EXPECT_FALSE(has(*pages, "Cor:"));
        // The issuer's copy follows the customer's.
        const auto cliente = textsEqual(*pages, "Via do Cliente");
        const auto emitente = textsEqual(*pages, "Via do Emitente");
        // Depending on the length, the second copy may start on a later page or lower on the same
        // one; either counts as following.
        EXPECT_TRUE(emitente[0].page > cliente[0].page || emitente[0].rect.top() > cliente[0].rect.top());
    }

    auto* f = form<TFImpOSCPS_Dup>(1, "O.S com Relação de Serviços Realizados");
    // The choice has to reach both copies: no product anywhere, but the service and the title
    // twice.
    f->Somente_Servicos();
    const auto pages = preview(f);
    ASSERT_TRUE(pages);
    EXPECT_FALSE(has(*pages, kNomeProduto));
    EXPECT_FALSE(has(*pages, "Produtos"));
    EXPECT_EQ(textsEqual(*pages, kNomeServico).size(), 2u);
    EXPECT_EQ(textsEqual(*pages, "O.S com Relação de Serviços Realizados").size(), 2u);
}

TEST_F(OrderPrintTest, WorkSheetShowsWhatToDoAndWhoDoesItWithoutAmounts) {
    setObs(1, "CLIENTE AGUARDA");
    // The time is stored with seconds and expected as 16:30 on the sheet.
    exec("UPDATE TBL_OS SET DATA_PREV = '2024-05-21', HORA_PREV = '16:30:00' WHERE CODIGO = 1");
    std::shared_ptr<const report::PageList> pages;
    const QString text = pdf(form<TFImpFichaExecucao>(1), &pages);
    ASSERT_TRUE(pages);
    keepPage(*pages, "service_orders_ficha_execucao");
    for (const char* expected :
         {"Ficha execução - Ordem de Serviço", "Produtos:", "FILTRO",
          "Serviços:", "REVISAO DO SISTEMA DE FREIOS", "HORA", "Mecânico", "CARLAO",
          "Dt. Prev:", "21/05/2024", "Hr. Prev:", "16:30", "Observações:", "CLIENTE AGUARDA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Unit prices, line amounts and totals alike: the worker's sheet must not give away any of
    // them, while quantities and units may show.
    for (const char* amount : {"15,50", "31,00", "80,00", "40,00", "111,00", "151,00"})
        EXPECT_FALSE(text.contains(amount)) << amount;

    // Empty observations take their caption away as well.
    setObs(1, "");
    EXPECT_FALSE(has(*preview(form<TFImpFichaExecucao>(1)), "Observações:"));
}

// The two-copy form whose second copy's services begin at the foot of a page: their headings go to the next
// page with their first row, as every lines' headings do.
TEST_F(OrderPrintTest, TwoCopiesKeepEachLinesHeadingsWithTheirFirstRow) {
    // Nine more rows bring each copy to 11 part lines, enough to spread the form over several
    // pages and push the second copy's services towards a page end.
    for (int i = 0; i < 9; ++i)
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 2, 1, 80)");
    const auto pages = preview(form<TFImpOSCPS_Dup>(1, "O.S com Produtos e Serviços Realizados"));
    ASSERT_TRUE(pages);
    ASSERT_GT(pages->pageCount(), 1);
    const auto titulos = textsEqual(*pages, "Ref.");
    // Four headings in all also means that none is repeated after moving to the next page.
    EXPECT_EQ(titulos.size(), 4u) << "parts and services of both copies";
    for (const TextAt& titulo : titulos) {
        bool linha = false;
        // Looks on the heading's own page for the first row of its block: F-1 opens the parts and
        // S-1 is the service. The added rows carry P-2, so they cannot pass for a first row.
        for (const TextAt& t : textsOnPage(*pages, titulo.page))
            if ((t.text == "F-1" || t.text == "S-1") && t.rect.top() > titulo.rect.top() &&
                t.rect.top() < titulo.rect.top() + 10)
                linha = true;
        // Pages are numbered from 0 inside, hence the 1 added for the message.
        EXPECT_TRUE(linha) << "headings on page " << titulo.page + 1 << " at " << titulo.rect.top() << " mm";
    }
}

TEST_F(OrderPrintTest, HeaderOnlyFormLeavesRuledSpaceForHandwriting) {
    const auto pages = preview(form<TFImpOSSPS>(1));
    ASSERT_TRUE(pages);
    keepPage(*pages, "service_orders_os_sem_pecas");
    for (const char* expected :
         {"O.S sem produtos e serviços", "O.S.:", "MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA", "ABC-1234",
          "Mecânico:", "CARLOS ROBERTO DE ALMEIDA NASCIMENTO",
          "Peças e Serviços Realizados:", "Total........:"})
        EXPECT_TRUE(has(*pages, QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(has(*pages, kNomeProduto));
    EXPECT_FALSE(has(*pages, kNomeServico));
    // Counts the horizontal rules by their width of 190, with a small tolerance for rounding. At
    // least kLinhas are asked for, not exactly that many, as other lines of the form may be
    // equally wide.
    int ruled = 0;
    for (const auto& item : pages->page(0).items)
        if (item.kind == report::DisplayItem::Kind::Line && qAbs(item.rect.width() - 190) < 0.01) ++ruled;
    EXPECT_GE(ruled, TFImpOSSPS::kLinhas);
}

TEST_F(OrderPrintTest, PrintByNumberChecksTheNumberAndPrintsTheChosenForm) {
    setRights(TFRelImpOS::kScreen, "X", "X", "X", "X");
    auto* f = createForm<TFRelImpOS>(nullptr);
    ASSERT_FALSE(f->Refused());
    // The window deletes itself on closing, which leaves a plain pointer dangling. The guard turns
    // null instead, so the test can ask whether the window is still there.
    QPointer<TFRelImpOS> guard(f);
    f->show();
    (void)QTest::qWaitForWindowActive(f);
    EXPECT_EQ(f->rgImpressora->index(), 0) << "dot-matrix chosen at opening";
    EXPECT_EQ(f->rgRelatorio->index(), 0);

    prompter.expect("Informe o Número da O.S. !");
    // Blanks must count as no number at all and get the first message, not the one for an unknown
    // order.
    QTest::keyClicks(f->edNumero, "   ");
    QTest::keyClick(f->edNumero, Qt::Key_Return);
    EXPECT_TRUE(f->edNumero->hasFocus());
    f->edNumero->clear();
    prompter.expect("Número de O.S. inexistente !");
    QTest::keyClicks(f->edNumero, "999");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    // After a refusal the focus returns to the number, so the user can correct it straight away.
    EXPECT_TRUE(f->edNumero->hasFocus());
    f->edNumero->clear();
    // The letter and the apostrophe are dropped as they are typed, leaving 124.
    QTest::keyClicks(f->edNumero, "12a'4");
    EXPECT_EQ(f->edNumero->text(), "124") << "digits only";
    f->edNumero->clear();

    // Dot-matrix: the order layout with parts and services, or the check-in sheet without.
    QTest::keyClicks(f->edNumero, "1");
    for (int relatorio : {0, 1}) {
        // Clicks near the left edge, on the round mark itself, as the middle of a wide button may
        // lie outside the part that reacts.
        QTest::mouseClick(f->rgRelatorio->button(relatorio), Qt::LeftButton, {},
                          QPoint(6, f->rgRelatorio->button(relatorio)->height() / 2));
        ModalScript modal;
        // Counts the windows opened, so a print that shows no preview, or two of them, is noticed.
        int previews = 0;
        modal.then([&](QDialog* w) {
            ++previews;
            EXPECT_NE(qobject_cast<TFPreviewMatricial*>(w), nullptr);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_EQ(previews, 1);
        QFile page(printFilePath());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString text = Retira_Codigos_Impressora(pageFileLines(page.readAll())).join("\n");
        // FILTRO is a part, so it must appear with choice 0 and stay out with choice 1.
        EXPECT_EQ(text.contains("FILTRO"), relatorio == 0) << text.toStdString();
    }
    // The loop ended on the second report; going back to the first makes the laser print below
    // comparable with it.
    QTest::mouseClick(f->rgRelatorio->button(0), Qt::LeftButton, {},
                      QPoint(6, f->rgRelatorio->button(0)->height() / 2));
    QTest::mouseClick(f->rgImpressora->button(1), Qt::LeftButton, {},
                      QPoint(6, f->rgImpressora->button(1)->height() / 2));

    // With parts and services: the order's seller row, which the editor is not there to give.
    auto pages = previewOf([f] { QTest::mouseClick(f->spOk, Qt::LeftButton); });
    ASSERT_TRUE(pages);
    EXPECT_TRUE(has(*pages, "O.S com Produtos e Serviços Realizados"));
    EXPECT_TRUE(has(*pages, workshop::kVendedor));
    EXPECT_TRUE(has(*pages, kNomeProduto));
    ASSERT_TRUE(guard) << "the window stays open for another number";

    QTest::mouseClick(f->rgRelatorio->button(1), Qt::LeftButton, {},
                      QPoint(6, f->rgRelatorio->button(1)->height() / 2));
    // Return in the number field has to start the print just as the Ok button does.
    pages = previewOf([f] { QTest::keyClick(f->edNumero, Qt::Key_Return); });
    ASSERT_TRUE(pages);
    EXPECT_TRUE(has(*pages, "O.S sem produtos e serviços"));
    EXPECT_TRUE(has(*pages, "Total........:"));
    EXPECT_FALSE(has(*pages, kNomeProduto));
    // Several previews of order 1 have been shown by now, so any counting on this path would have
    // left a number here.
    EXPECT_EQ(scalar("SELECT COALESCE(QTD_IMPRESSAO, 0) FROM TBL_OS WHERE CODIGO = 1").toInt(), 0)
        << "printing by number counts nothing";
    QTest::keyClick(f, Qt::Key_Escape);
    // The closed window is deleted later, through the event queue; handling that now lets the
    // guard turn null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(OrderPrintTest, SheetForNotesOffersItsChoicesAndPrintsNothing) {
    setRights(TFRelPlanilhaOS::kScreen, "X", "X", "X", "X");
    auto* f = createForm<TFRelPlanilhaOS>(nullptr);
    f->show();
    (void)QTest::qWaitForWindowActive(f);
    EXPECT_EQ(f->rgImpressao->index(), 0);
    // The second way of printing is shown but cannot be chosen.
    EXPECT_FALSE(f->rgImpressao->button(1)->isEnabled());
    EXPECT_EQ(f->edCopias->value(), 1);
    {
        // A script without steps: no window is expected while it is in place, so any dialog the
        // click opened would be unplanned.
        ModalScript none; // no preview, no message
        QTest::mouseClick(f->spOk, Qt::LeftButton);
    }
    EXPECT_TRUE(f->isVisible());
    QTest::keyClick(f, Qt::Key_Escape);
}

// At the limits of what the windows take (a reference of 20 characters, a worker's name of 36, line amounts
// of 9.999.999,99 and totals past ten million) every order form keeps each reference, name and figure
// whole in its box (the layout check every preview passes), in both copies of the two-copy form.
TEST_F(OrderPrintTest, AtTheirLimitsEveryOrderFormKeepsItsReferencesNamesAndFiguresWhole) {
    const QString referencia = "ABCDEFGHIJ0123456789";
    const QString servico = "SRV-0123456789ABCDEF";
    const QString mecanico = "JOAO FRANCISCO DE ASSIS PEREIRA REIS";
    // These checks guard the test's own data: a text shortened by an edit would no longer try the
    // limit, and the test would pass without proving anything.
    ASSERT_EQ(referencia.size(), 20);
    ASSERT_EQ(servico.size(), 20);
    ASSERT_EQ(mecanico.size(), 36);
    exec(QString("UPDATE TBL_PRODUTO SET REFERENCIA = '%1' WHERE CODIGO = 1").arg(referencia));
    exec(QString("UPDATE TBL_SERVICOP SET REFERENCIA = '%1' WHERE CODIGO = 1").arg(servico));
    exec(QString("UPDATE TBL_CLIENTE SET NOME_FANTASIA = '%1' WHERE CODIGO = 4").arg(mecanico));
    // Price, discount and the three charges all take the widest amount. The discount cancels the
    // price and the charges add up to 29999999.97, which drives the totals past ten million.
    exec("UPDATE TBL_PECA SET QTD = 1, PRECO = 9999999.99, VL_DESC = 9999999.99, VL_FRETE = 9999999.99, "
         "VL_SEGURO = 9999999.99, VL_OUTRASDESPESAS = 9999999.99 WHERE CHOS = 1 AND CHPRODUTO = 1");
    // 9999999.99 less 9999.99 leaves 9990000.00, the service figure looked for on the single-copy
    // form.
    exec("UPDATE TBL_SERVICO SET QTD = 1, PRECO = 9999999.99, VL_DESC = 9999.99 WHERE CHOS = 1");
    const struct {
        const char* forma;
        // Holds a way to build the form and not the form itself, so each is created when its turn
        // comes, after the long values are stored.
        std::function<TFImpModelo*()> cria;
        QStringList inteiros;
    } formas[] = {
        {"one copy",
         [this] { return form<TFImpOSCPS>(1, "O.S com Produtos e Serviços Realizados"); },
         {referencia, servico, "9999999,99", "9990000,00"}},
        {"two copies",
         [this] { return form<TFImpOSCPS_Dup>(1, "O.S com Produtos e Serviços Realizados"); },
         {referencia, servico, "9999999,99"}},
        {"work sheet", [this] { return form<TFImpFichaExecucao>(1); }, {referencia, servico, mecanico}},
    };
    for (const auto& f : formas) {
        SCOPED_TRACE(f.forma);
        const auto pages = preview(f.cria());
        ASSERT_TRUE(pages);
        // Blanks become underscores for the file name: "one copy" gives
        // service_orders_limites_one_copy.
        keepPage(*pages, QString("service_orders_limites_%1").arg(QString(f.forma).replace(' ', '_')));
        // A reference or figure that was cut or broken into two texts would not equal the whole
        // one, so finding it is proof that it was printed complete.
        for (const QString& inteiro : f.inteiros)
            EXPECT_TRUE(has(*pages, inteiro)) << inteiro.toStdString();
    }
}
