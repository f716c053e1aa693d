/*
 * Compares the complete strings generated for banks 341, 353, 356, 409 and 748, so that a shifted
 * column or a wrong check digit shows at once. A test sets fields on a slip from billingSlip, then
 * calls GerarDados or walks billingExpectChain, whose entries pair a refusal with the change that
 * uncovers the next one. Results come from CampoLivre and DadosGerados, while padded or defaulted
 * fields are read from the slip itself. Slips are often reused after a refusal, so the order of
 * statements inside a test matters.
 */
#include "BillingSlips.h"
#include "FixedClock.h"
#include "RegrasBanco.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

const QString kBillingSemAgencia = "Defina a agência bancária!";

// Gives a slip that already meets the bank 341 checks. The account digit 6 is copied as given and
// appears after 12345 in the results.
std::unique_ptr<TGeradorBoleto> billingSlip341() {
    auto g = billingSlip("341");
    g->Carteira = "109";
    g->NossoNumero = "12345678";
    g->Cedente.Agencia = "1234";
    g->Cedente.ContaCorrente = "12345";
    g->Cedente.DigitoContaCorrente = u'6';
    return g;
}

} // namespace

TEST(BillingRules341To748, Bank341CommonLayout) {
    auto g = billingSlip341();
    g->GerarDados();
    const TDadosGerados& d = g->DadosGerados();
    // Wallet, number, check digit 4, agency, account, account digit and 000 make 3+8+1+4+5+1+3 =
    // 25. The 4 is Modulo10 over agency, account, wallet and number: 12341234510912345678 sums to
    // 86, and 4 more reach 90.
    EXPECT_EQ(g->CampoLivre(), "1091234567841234123456000");
    EXPECT_EQ(d.CodigoBarras, "34193448300000150001091234567841234123456000");
    EXPECT_EQ(d.LinhaDigitavel, "34191.09123 34567.841233 41234.560005 3 44830000015000");
    EXPECT_EQ(d.NumeroBancario, "109/12345678-4");
    EXPECT_EQ(d.AgenciaCodigoCedente, "1234/12345-6");
    EXPECT_EQ(d.NomeBanco, "Itau");
    EXPECT_EQ(d.CodigoBancoComDigito, "341-7");
    EXPECT_EQ(g->EspecieDoc, "DP");

    // The short digit: Modulo10 of wallet and nosso número only (12600000123: 27 -> 3).
    g = billingSlip341();
    g->Carteira = "126";
    g->NossoNumero = "123";
    g->GerarDados();
    EXPECT_EQ(g->NossoNumero, "00000123");
    // Read through g, because d was taken from the slip that the reassignment above replaced.
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "126/00000123-3");
    EXPECT_EQ(g->CampoLivre(), "1260000012331234123456000");
}

TEST(BillingRules341To748, Bank341ChecksInOrderAndSpecialLayout) {
    auto g = billingSlip("341");
    g->NossoNumero = "123456789";
    g->Cedente.ContaCorrente = "1234";
    g->Cedente.DigitoContaCorrente = u' ';
    g->Carteira = "19";
    // The number is already stored as 00000123 when the account is refused, so padding happens
    // check by check and survives a later refusal. The assertions after the chain call no
    // GerarDados; they rely on the chain ending in a generated slip.
    billingExpectChain(
        *g, {
                {"O tamanho do NossoNúmero não pode ser maior que 8 caracteres!", "", "", "",
                 [](auto& b) { b.NossoNumero = "123"; }},
                {"A conta corrente deve ter 5 caracteres!", "00000123", "", "",
                 [](auto& b) { b.Cedente.ContaCorrente = "12345"; }},
                {"Especifique o dígito da ContaCorrente!", "", "", "",
                 [](auto& b) { b.Cedente.DigitoContaCorrente = u'6'; }},
                {kBillingSemAgencia, "", "", "", [](auto& b) { b.Cedente.Agencia = "1234"; }},
                {"A carteira deve ter 3 caracteres!", "", "", "", [](auto& b) { b.Carteira = "198"; }},
                {"Para a carteira 198 é necessário definir o código do cedente!", "", "", "",
                 [](auto& b) {
                     // Wallet 198 has a layout of its own with document and assignor code, padded
                     // to 7 and 5 digits: 0004567 and 00089.
                     b.Cedente.CodigoCedente = "89";
                     b.Documento = "4567";
                 }},
            });
    // After 3+8+7+5 digits come their Modulo10 and a 0. 19800000123000456700089 sums to 68, hence
    // the 2.
    EXPECT_EQ(g->CampoLivre(), "1980000012300045670008920");
    // Unlike wallet 126, the printed digit covers agency and account too: 12341234519800000123
    // sums to 65, hence 5.
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "198/00000123-5");

    // Padding does not cut: eight digits stay eight, one more than the layout has room for.
    g->Documento = "12345678";
    EXPECT_EQ(billingRefusal(*g),
              "Não foi possível gerar o código de barras: o campo livre do banco 341 tem 26 "
              "dígitos e deveria ter 25. Verifique a configuração do boleto!");
    g->Documento = "12A";
    EXPECT_EQ(billingRefusal(*g), "O campo Documento deve conter somente dígitos!");

    g = billingSlip341();
    // A null QChar counts as missing, just like the space in the chain above.
    g->Cedente.DigitoContaCorrente = QChar();
    EXPECT_EQ(billingRefusal(*g), "Especifique o dígito da ContaCorrente!");
}

TEST(BillingRules341To748, Bank353) {
    auto g = billingSlip("353");
    g->NossoNumero = "12345678";
    g->Cedente.CodigoCedente = "123456";
    billingExpectChain(*g, {
                               {"O tamanho do NossoNúmero não pode ser maior que 7 caracteres!", "", "", "",
                                [](auto& b) { b.NossoNumero = "2"; }},
                               {"O Código do Cedente deve ter 7 caracteres!", "0000002", "", "",
                                [](auto& b) { b.Cedente.CodigoCedente = "1234567"; }},
                               {kBillingSemAgencia, "", "", "", [](auto& b) { b.Cedente.Agencia = "1234"; }},
                           });
    const TDadosGerados& d = g->DadosGerados();
    // 2 at the twelfth place weighs 5: remainder 10, written "01".
    EXPECT_EQ(d.NumeroBancario, "000000000002-01");
    EXPECT_EQ(g->CampoLivre(), "9123456700000000000020102");
    EXPECT_EQ(d.AgenciaCodigoCedente, "1234 / 1234567");
    EXPECT_EQ(d.CodigoBancoComDigito, "353-0");
    EXPECT_EQ(g->Carteira, "COB");
    EXPECT_EQ(g->EspecieDoc, "DM - CI");

    // Weights 2 to 9 run from the left over the twelve printed digits and start again at the
    // ninth: 000001234567 gives 7+16+27+8+15+24+35 = 132.
    struct Case {
        const char* nossoNumero;
        const char* impresso;
    } cases[] = {
        {"9", "000000000009-1"},       // 45: remainder 1 kept
        {"1234567", "000001234567-0"}, // 132: remainder 0
        {"1", "000000000001-6"},       // 5: 11 - 5
    };
    for (const Case& c : cases) {
        g->NossoNumero = c.nossoNumero;
        g->GerarDados();
        EXPECT_EQ(g->DadosGerados().NumeroBancario, c.impresso);
    }
}

TEST(BillingRules341To748, Bank356) {
    auto g = billingSlip("356");
    g->NossoNumero = "12345678901234";
    g->Cedente.ContaCorrente = "123456";
    // An account of six digits is refused, not padded, whereas agency 123 is accepted and stored
    // as 0123.
    billingExpectChain(*g, {
                               {"O tamanho do NossoNúmero não pode ser maior que 13 caracteres!", "", "", "",
                                [](auto& b) { b.NossoNumero = "123"; }},
                               {"A conta corrente deve ter 7 caracteres!", "0000000000123", "", "",
                                [](auto& b) { b.Cedente.ContaCorrente = "1234567"; }},
                               {kBillingSemAgencia, "", "", "", [](auto& b) { b.Cedente.Agencia = "12345"; }},
                               {"O número da agência não pode ser maior que 4 dígitos!", "", "", "12345",
                                [](auto& b) { b.Cedente.Agencia = "123"; }},
                           });
    const TDadosGerados& d = g->DadosGerados();
    EXPECT_EQ(g->Cedente.Agencia, "0123");
    // Agency, account, check digit and number: 4+7+1+13. The 8 is Modulo10 over number, agency and
    // account in that order, 42 in sum; another order would shift the weights.
    EXPECT_EQ(g->CampoLivre(), "0123123456780000000000123");
    EXPECT_EQ(d.NumeroBancario, "0000000000123");
    EXPECT_EQ(d.AgenciaCodigoCedente, "0123/1234567/8");
    EXPECT_EQ(d.NomeBanco, "Real");
    EXPECT_EQ(g->EspecieDoc, "57");
    EXPECT_EQ(g->Aceite, "A");
    EXPECT_EQ(g->Carteira, "20");
}

TEST(BillingRules341To748, Bank409) {
    auto g = billingSlip("409");
    g->NossoNumero = "12345678901";
    g->Cedente.ContaCorrente = "1234567";
    g->Cedente.Agencia = "12345";
    billingExpectChain(
        *g,
        {
            {"O tamanho do NossoNúmero não pode ser maior que 10 caracteres!", "", "", "",
             [](auto& b) { b.NossoNumero = "123"; }},
            {"A conta corrente não pode ter mais que 6 dígitos!", "0000000123", "", "",
             [](auto& b) { b.Cedente.ContaCorrente = "123"; }},
            {"A agência deve ter 4 dígitos!", "", "000123", "", [](auto& b) { b.Cedente.Agencia = "1234"; }},
            {"A carteira deve possuir 1 dígito!", "", "", "1234", [](auto& b) { b.Carteira = "4"; }},
        });
    // Wallet 4 carries the due date as yymmdd.
    EXPECT_EQ(g->CampoLivre(), "0410011512343000000012365");
    // Both digits are modulo 11 by 2..9 from the right. 0000000123 gives 16, remainder 5, digit 6;
    // then 1, the number and that 6, as 100000001236, give 39, remainder 6, digit 5.
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "1/0000000123-6/5");
    EXPECT_EQ(g->DadosGerados().AgenciaCodigoCedente, "1234/000123-");
    EXPECT_EQ(g->EspecieDoc, "RC");

    // Wallet 1 puts the assignor code in place of agency and due date, and its free field carries
    // the number without the check digit.
    g->Carteira = "1";
    g->Cedente.CodigoCedente = "1234567";
    g->GerarDados();
    EXPECT_EQ(g->CampoLivre(), "5123456700000000000000123");
    // 0000000123 by 2..9: 16, remainder 5.
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "0000000123-6");

    g->Cedente.CodigoCedente = "123456";
    EXPECT_EQ(billingRefusal(*g),
              "Não foi possível gerar o código de barras: o campo livre do banco 409 tem 24 "
              "dígitos e deveria ter 25. Verifique a configuração do boleto!");
    // Wallet 2 has no layout, so the free field comes back empty and generation stops on its
    // length.
    g->Carteira = "2";
    EXPECT_EQ(billingRefusal(*g),
              "Não foi possível gerar o código de barras: o campo livre do banco 409 tem 0 "
              "dígitos e deveria ter 25. Verifique a configuração do boleto!");
    EXPECT_TRUE(g->DadosGerados().NumeroBancario.isEmpty());
    EXPECT_TRUE(g->DadosGerados().CodigoBarras.isEmpty());
    // Asking the rule directly shows that it has no number for wallet 2, whatever the refusal did
    // to the stored results.
    EXPECT_TRUE(CriarRegraBanco("TRegraBanco409")->GetNumeroBancario(*g).isEmpty());
}

TEST(BillingRules341To748, Bank748TakesTheYearOfGeneration) {
    // GerarDados must run inside the lambda, while relogio is alive, because the printed number
    // starts with the two-digit year of the clock.
    auto gerar = [](int ano, const QString& local) {
        os::FixedClock relogio(QDateTime(QDate(ano, 6, 1), QTime(10, 0)));
        auto g = billingSlip("748");
        g->NossoNumero = "123";
        g->Cedente.Agencia = "071001";
        g->Cedente.CodigoCedente = "12345";
        g->LocalPagamento = local;
        g->GerarDados();
        return g;
    };
    auto g = gerar(2010, "");
    // Agency, code, year and 200123 joined, by 2..9 from the right, give 119: remainder 9, digit
    // 2. Year 11 raises the sum to 127, remainder 6, digit 5.
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "10/200123-2");
    // The last digit covers the 24 before it: sum 241, remainder 10, digit 1.
    EXPECT_EQ(g->CampoLivre(), "3110200123207100112345101");
    EXPECT_EQ(g->DadosGerados().AgenciaCodigoCedente, "0710.01.12345");
    EXPECT_EQ(g->DadosGerados().CodigoBancoComDigito, "748-X");
    EXPECT_EQ(g->LocalPagamento, "PAGÁVEL PREFERENCIALMENTE NAS COOP. DE CREDITO DO SICREDI");
    EXPECT_EQ(g->EspecieDoc, "DI");

    g = gerar(2011, "Em qualquer banco");
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "11/200123-5");
    EXPECT_EQ(g->CampoLivre(), "3111200123507100112345107");
    EXPECT_EQ(g->LocalPagamento, "Em qualquer banco");

    // Only the generic checks: widths the layout needs end in the free-field refusal.
    os::FixedClock relogio(QDateTime(QDate(2010, 6, 1), QTime(10, 0)));
    g = billingSlip("748");
    g->NossoNumero = "123";
    g->Cedente.Agencia = "07100";
    g->Cedente.CodigoCedente = "12345";
    EXPECT_EQ(billingRefusal(*g),
              "Não foi possível gerar o código de barras: o campo livre do banco 748 tem 24 "
              "dígitos e deveria ter 25. Verifique a configuração do boleto!");
    g->Cedente.Agencia = "071001";
    g->Cedente.CodigoCedente = "123456";
    EXPECT_EQ(billingRefusal(*g),
              "Não foi possível gerar o código de barras: o campo livre do banco 748 tem 26 "
              "dígitos e deveria ter 25. Verifique a configuração do boleto!");
}
