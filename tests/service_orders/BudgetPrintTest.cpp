/*
 * Prints saved budgets through the report form and checks the laid-out pages: which texts and
 * bands appear, what the sums come to and where things stand. SetUp writes two budgets straight
 * into the tables, and a test that needs other data changes those rows before it prints, because
 * the form is given nothing but the budget's code. form() creates the report, pdf() or preview()
 * runs it, and has(), textsEqual() and lowestText() search the resulting pages. The regional date
 * format is shared state, so SetUp overrides it and TearDown resets it.
 */
#include "BudgetRowsFixture.h"
#include "ImpOrcamentoU.h"
#include "RegionalDateFormat.h"
#include "RegistraOSU.h"
#include "ReportLayoutCheck.h"

namespace {

// Holds double quotes, line breaks and an apostrophe. It reaches the table through setBudgetText,
// which binds it as a parameter; pasted into an SQL literal, the apostrophe of D'AGUA would end
// the literal early.
const QString kObsTres = "TROCAR OLEO\nLAVAR \"MOTOR\"\nD'AGUA";

// Budget 1: customer 1 (a person) with seller 6, two part lines, two service lines, a validity. Budget 2: a
// company's budget without lines.
class BudgetPrintTest : public BudgetRowsTest {
protected:
    void SetUp() override {
        BudgetRowsTest::SetUp();
        Registra_OS();
        // The tests expect dates such as 25/05/2024, so the format is fixed here instead of
        // following the machine's settings.
        os::RegionalDateFormat::setOverride("dd/MM/yyyy");
        // Customer 1 has both document numbers filled. A person prints the CPF alone, so the CGC
        // stored beside it shows up at once if the wrong column is chosen.
        exec("UPDATE TBL_CLIENTE SET CPF = '123.456.789-09', CGC = '11.111.111/1111-11', EMAIL = "
             "'maria@exemplo.com.br' WHERE CODIGO = 1");
        contact(5, "AUTO PECAS LTDA", "", "", "'V', 0, 0", "N");
        // The reverse of customer 1: with TIPOPESSOA 'J' the CGC prints under "CNPJ:", and the CPF
        // must stay off the page.
        exec("UPDATE TBL_CLIENTE SET TIPOPESSOA = 'J', CGC = '12.345.678/0001-90', CPF = '999.999.999-99' "
             "WHERE CODIGO = 5");
        vehicle(5, "EMP-5555", 5, "VW", "SAVEIRO");
        contact(6, "ANA VENDEDORA", "", "", "'V', 0, 0", "N");
        // The print names the seller by NOME_FANTASIA, not by NOME, which is why the tests look
        // for kVendedor and not for ANA VENDEDORA.
        exec("UPDATE TBL_CLIENTE SET NOME_FANTASIA = '" + workshop::kVendedor + "' WHERE CODIGO = 6");
        // A condition with an empty description: budget 2 can point to a row that exists and still
        // have no condition worth printing.
        exec("INSERT INTO TBL_CONDPAG (CODIGO, DESCRICAO, TIPO) VALUES (90, '', 'N')");

        budget(1, "CH_COD_VENDEDOR = 6, VALIDADE = '2024-05-25', DESCRICAO = 'REVISAO 10 MIL', KM = '10000'");
        partLine(1, 1, "2", "15.5", "VL_FRETE = 3");
        partLine(1, 2, "1", "80");
        serviceLine(1, 1, "1", "40");
        serviceLine(1, 2, "2", "60", "VL_DESC = 10");
        budget(2, "CHCLIENTE = 5, CHVEICULO = 5, CHCONDPAG = 90");
    }
    void TearDown() override {
        os::RegionalDateFormat::reset();
        BudgetRowsTest::TearDown();
    }

    // The code travels as a property set in the registry's callback, so the form already has it
    // when pdf() or preview() runs. The cast gives null if the registry returns another class,
    // which the expectation reports.
    TFImpOrcamento* form(int code) {
        auto* f = qobject_cast<TFImpOrcamento*>(FormRegistry::create(
            "TFImpOrcamento", nullptr, [code](TForm* w) { w->setProperty("Cod_Orcamento", code); }));
        EXPECT_NE(f, nullptr);
        return f;
    }
    static bool has(const report::PageList& pages, const QString& text) {
        return !textsEqual(pages, text).empty();
    }
};

} // namespace

TEST_F(BudgetPrintTest, CustomersCopyWithLinesTotalsValidityObservationsAndSignature) {
    config("OBS_ORC", "GARANTIA DE 90 DIAS");
    setBudgetText(1, "OBSERVACAO", kObsTres);
    std::shared_ptr<const report::PageList> pages;
    // One run supplies both views: the text for what is printed, the pages for how often and
    // where.
    const QString text = pdf(form(1), &pages);
    ASSERT_TRUE(pages);
    keepPage(*pages, "service_orders_orcamento");

    // The sums follow from SetUp. Part 1 is 2 x 15.50 + 3.00 freight = 34,00; with part 2 at 80.00
    // the parts come to 114,00. Service 2 is 2 x 60.00 - 10.00 discount = 110,00; with service 1
    // at 40.00 the services come to 150,00. The budget's total is 114 + 150 = 264,00.
    for (const char* expected : {"Orçamento",
                                 "ORÇ.:",
                                 "Dados do Veículo:",
                                 "ABC-1234",
                                 "UNO",
                                 "FIAT",
                                 "Descrição:",
                                 "REVISAO 10 MIL",
                                 "A/C...............:",
                                 "MARIA APARECIDA DOS SANTOS OLIVEIRA FERREIRA",
                                 "CPF:",
                                 "123.456.789-09",
                                 "Produtos",
                                 "FILTRO",
                                 "PASTILHA",
                                 "34,00",
                                 "Vl.Prod.:",
                                 "114,00",
                                 "Vl.Frete:",
                                 "3,00",
                                 "Serviços a serem Realizados:",
                                 "REVISAO DO SISTEMA DE FREIOS DIANTEIRO E TRASEIRO",
                                 "ALINHAMENTO",
                                 "110,00",
                                 "Vl. Serv.:",
                                 "150,00",
                                 "Vl. Total Serv:",
                                 "Vl. Total Prod:",
                                 "Total Orçamento:",
                                 "264,00",
                                 "Orçamento Válido até o dia 25/05/2024.",
                                 "Condição de Pagto:",
                                 "A VISTA",
                                 "GARANTIA DE 90 DIAS",
                                 "Observações:",
                                 "LAVAR \"MOTOR\"",
                                 "D'AGUA",
                                 "Autorizo a execução deste orçamento.",
                                 "Vendedor: ____"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(textsEqual(*pages, "CNPJ:").empty()) << "a person's CPF";
    EXPECT_FALSE(text.contains("11.111.111/1111-11"));
    EXPECT_FALSE(text.contains("S-1")) << "services print no reference";

    // The seller in the block and, centred, on the signature line; the customer's name on the name line.
    EXPECT_EQ(textsEqual(*pages, workshop::kVendedor).size(), 2u);
    EXPECT_EQ(textsEqual(*pages, kNomeCliente).size(), 2u);
    // Three lines of observations make the memo three lines of 16 units tall; the signature follows.
    const auto obs = textsEqual(*pages, kObsTres);
    // The observation must come out as one item with its line breaks inside, since obs[0] is
    // measured next: 3 lines x 16 units = 48.
    ASSERT_EQ(obs.size(), 1u);
    EXPECT_NEAR(obs[0].rect.height(), 3 * TFImpOrcamento::kObsLinha, 0.01);
    const auto assinatura = textsEqual(*pages, "Autorizo a execução deste orçamento.");
    ASSERT_EQ(assinatura.size(), 1u);
    // Vertical positions grow down the page, so a larger top means further down.
    EXPECT_GT(assinatura[0].rect.top(), obs[0].rect.bottom());
    // Totals, then validity, then observations.
    EXPECT_LT(textsEqual(*pages, "Total Orçamento:")[0].rect.top(),
              textsEqual(*pages, "Condição de Pagto:")[0].rect.top());
    EXPECT_LT(textsEqual(*pages, "Condição de Pagto:")[0].rect.top(),
              textsEqual(*pages, "Observações:")[0].rect.top());

    // For the preview's e-mail.
    EXPECT_EQ(Numero_Relatorio, "1");
    EXPECT_EQ(Assunto_Relatorio, "Orçamento");
    EXPECT_EQ(Email_Relatorio, "maria@exemplo.com.br");
    EXPECT_EQ(Cliente_Relatorio, kNomeCliente);
}

// Each case rewrites one of SetUp's two budgets and prints it again. The document label depends on
// the kind of customer, the validity sentence on VALIDADE, the condition label on either a
// validity or a described condition, and the observations on the budget's own text or the
// configured one.
TEST_F(BudgetPrintTest, DocumentValidityAndObservationBandsByWhatTheBudgetHas) {
    struct Case {
        const char* name;
        int budget;
        const char* validade; // SQL
        int condicao;
        const char* obs;
        const char* obsOrc;
        const char* label;
        const char* document;
        bool validity, condition, observations;
    };
    // In "company, validity only" the condition is 90, whose description is empty, yet the
    // "Condição de Pagto:" label is expected, because the validity alone brings up that band. With
    // neither of them, as in "company, nothing", the label is absent.
    const Case cases[] = {
        {"company, nothing", 2, "NULL", 90, "", "", "CNPJ:", "12.345.678/0001-90", false, false, false},
        {"company, validity only", 2, "'2024-06-01'", 90, "", "", "CNPJ:", "12.345.678/0001-90", true, true,
         false},
        {"person, condition only", 1, "NULL", 1, "", "", "CPF:", "123.456.789-09", false, true, false},
        {"configured text only", 2, "NULL", 90, "", "VALIDO SOMENTE COM ASSINATURA",
         "CNPJ:", "12.345.678/0001-90", false, false, true},
        {"observation only", 1, "NULL", 1, "UMA LINHA", "", "CPF:", "123.456.789-09", false, true, true},
        {"blank observation", 1, "NULL", 1, " \r\n ", "", "CPF:", "123.456.789-09", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A text configured by an earlier case would otherwise bring up the observations of the
        // later ones.
        exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'OBS_ORC'");
        if (*c.obsOrc) config("OBS_ORC", c.obsOrc);
        // The validity is pasted in as SQL, so a case gives either NULL or a date with its own
        // quotes.
        exec(QString("UPDATE TBL_ORCAMENTO SET VALIDADE = %1, CHCONDPAG = %2 WHERE CODIGO = %3")
                 .arg(c.validade)
                 .arg(c.condicao)
                 .arg(c.budget));
        setBudgetText(c.budget, "OBSERVACAO", c.obs);
        const auto pages = preview(form(c.budget));
        ASSERT_TRUE(pages);
        EXPECT_TRUE(has(*pages, c.label));
        EXPECT_TRUE(has(*pages, c.document));
        // The match is on the whole text: "CPF:" must be missing from a company's budget although
        // the signature block still carries "CPF: ____".
        EXPECT_FALSE(has(*pages, c.budget == 1 ? "CNPJ:" : "CPF:"));
        EXPECT_EQ(has(*pages, "Condição de Pagto:"), c.condition);
        EXPECT_EQ(has(*pages, "Orçamento Válido até o dia 01/06/2024."), c.validity);
        // An observation made only of spaces and line breaks counts as none, while the configured
        // text is enough on its own.
        EXPECT_EQ(has(*pages, "Observações:"), c.observations);
        if (*c.obsOrc) EXPECT_TRUE(has(*pages, c.obsOrc));
        EXPECT_TRUE(has(*pages, "Autorizo a execução deste orçamento."))
            << "the signature block always prints";
        EXPECT_TRUE(has(*pages, "CPF: ________________________________________"));
    }
}

// Budget 2 has no part or service rows, so headers, footers and totals must not depend on there
// being a line to print.
TEST_F(BudgetPrintTest, BudgetWithoutLinesPrintsBothBlocksWithHeadersAndFooters) {
    const auto pages = preview(form(2));
    ASSERT_TRUE(pages);
    for (const char* expected :
         {"Produtos", "Ref.", "Vl.Unit.", "Vl.Prod.:", "Vl. Outras Desp.", "Serviços a serem Realizados:",
          "Pr. Unit.", "Vl. Serv.:", "Vl. Desc:", "Total Orçamento:", "EMP-5555", "AUTO PECAS LTDA"})
        EXPECT_TRUE(has(*pages, QString::fromUtf8(expected))) << expected;
    // These names belong to the lines of budget 1; finding them here would mean the lines were not
    // limited to the printed budget.
    EXPECT_FALSE(has(*pages, kNomeProduto));
    EXPECT_FALSE(has(*pages, kNomeServico));
    EXPECT_EQ(Assunto_Relatorio, "Orçamento");
    EXPECT_EQ(Numero_Relatorio, "2");
}

// A real-length customer's or seller's name stays on the "Nome:" or "Vendedor:" half of its signature
// line: whole, never past the line's end nor onto the customer's signature, smaller or over two lines
// above the line when it must (the layout check sees it cut or overlapping).
TEST_F(BudgetPrintTest, RealLengthNamesStayOnTheirSignatureLines) {
    const struct {
        const char* caso;
        QString cliente;
        QString vendedor;
    } casos[] = {
        {"short", "MARIA SOUZA", "ANA"},
        {"a company's usual name", "COMERCIAL DE VEICULOS SAO JOAO BATISTA LTDA ME", "CARLOS EDUARDO SANTOS"},
        {"a workshop's seller", kNomeCliente, workshop::kVendedor}};
    // The signature and the name share a single text, so the middle of that text serves below as
    // the border between the two halves.
    const QString linhaNome = "Ass:_________________________________________   Nome: "
                              "________________________________________";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The name goes between SQL quotes as it is, so a name added to the table above must not
        // contain an apostrophe.
        exec(QString("UPDATE TBL_CLIENTE SET NOME = '%1' WHERE CODIGO = 1").arg(c.cliente));
        exec(QString("UPDATE TBL_CLIENTE SET NOME_FANTASIA = '%1' WHERE CODIGO = 6").arg(c.vendedor));
        const auto pages = preview(form(1));
        ASSERT_TRUE(pages);
        const struct {
            const char* qual;
            QString linha;
            QString nome;
        } linhas[] = {{"customer", linhaNome, c.cliente},
                      {"seller", "Vendedor: _______________________________________", c.vendedor}};
        for (const auto& l : linhas) {
            SCOPED_TRACE(l.qual);
            // The names also print in the blocks higher up; the lowest occurrence is the one on
            // the signature line.
            const report::DisplayItem* linha = lowestText(*pages, l.linha);
            const report::DisplayItem* nome = lowestText(*pages, l.nome);
            ASSERT_NE(linha, nullptr);
            ASSERT_NE(nome, nullptr) << "the whole name";
            // The drawn ink is compared, not the item's box, which can be wider than its text.
            const QRectF tintaLinha = inkOf(*linha);
            const QRectF tintaNome = inkOf(*nome);
            EXPECT_LE(tintaNome.right(), tintaLinha.right()) << "not past the line's end";
            EXPECT_LE(tintaNome.bottom(), tintaLinha.bottom()) << "on the line, not below it";
            EXPECT_GT(tintaNome.bottom(), tintaLinha.top() - 10) << "close above the line";
            if (l.linha == linhaNome)
                EXPECT_GT(tintaNome.left(), tintaLinha.center().x()) << "clear of the signature";
            else
                EXPECT_GT(tintaNome.left(), tintaLinha.left() + 10) << "clear of \"Vendedor:\"";
        }
    }
}

// At the limits of what the windows take (a reference of 20 characters, line amounts of 9.999.999,99 and
// totals past ten million) the budget keeps each reference and figure whole in its box.
TEST_F(BudgetPrintTest, AtTheirLimitsTheBudgetKeepsItsReferencesAndFiguresWhole) {
    exec("UPDATE TBL_PRODUTO SET REFERENCIA = 'ABCDEFGHIJ0123456789' WHERE CODIGO = 1");
    // Added to the lines SetUp wrote. The net value is 9999999.99 - 9999999.99 discount + 3 x
    // 9999999.99 for freight, insurance and other expenses = 29999999,97.
    partLine(1, 1, "1", "9999999.99",
             "VL_DESC = 9999999.99, VL_FRETE = 9999999.99, VL_SEGURO = 9999999.99, "
             "VL_OUTRASDESPESAS = 9999999.99");
    // 9999999.99 - 9999.99 = 9990000,00, the largest service figure looked for below.
    serviceLine(1, 1, "1", "9999999.99", "VL_DESC = 9999.99");
    const auto pages = preview(form(1));
    ASSERT_TRUE(pages);
    keepPage(*pages, "service_orders_orcamento_limites");
    // Figures print with a decimal comma and no thousands separator, so these are their full
    // widths.
    for (const QString& inteiro : {"ABCDEFGHIJ0123456789", "9999999,99", "29999999,97", "9990000,00"})
        EXPECT_TRUE(has(*pages, inteiro)) << inteiro.toStdString();
}
