/*
 * Exercises banks 001, 033, 104, 151 and 237, largely through the order in which their checks
 * refuse a slip. A slip starts with several faults, and a chain entry gives the expected refusal,
 * field values at that moment and the change that uncovers the next refusal. After a chain the
 * slip stands generated, so free field and printed numbers can be compared directly. Agreement
 * length, assignor-code length or wallet decides which limits and which layout apply, which is why
 * some tests start a new slip for another variant.
 */
#include "RegrasBanco.h"
#include "BillingSlips.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

const QString kNossoNumero7 = "O tamanho do NossoNúmero não pode ser maior que 7 caracteres!";
const QString kAgencia = "Defina a agência bancária!";

} // namespace

TEST(BillingRules, GenericChecksThenBank237InOrder) {
    auto g = billingSlip("237");
    g->Vencimento = QDate();
    g->Valor = db::Money();
    // Eight lines are one over the limit; removing the last one in the chain leaves seven, which
    // pass.
    g->Instrucoes = QStringList{"1", "2", "3", "4", "5", "6", "7", "8"};
    g->Cedente.ContaCorrente = "12345678";
    g->Cedente.Agencia = "12345";
    // The wallet is not padded as the agency is: 9 is refused and 09 has to be given.
    g->Carteira = "9";
    // Two blanks count as no number at all.
    g->NossoNumero = "  ";
    // The filled cells after a message follow nosso número, account and agency. A check that
    // passed has already stored its padded value, 123 as 00000000123, while a value that is too
    // long stays as given.
    billingExpectChain(
        *g, {
                {"Nosso Número não informado!", "", "", "", [](auto& b) { b.NossoNumero = "123456789012"; }},
                {"Data de vencimento não informada!", "", "", "",
                 [](auto& b) { b.Vencimento = QDate(2010, 1, 15); }},
                {"Valor do boleto não informado!", "", "", "",
                 [](auto& b) { b.Valor = db::Money::fromInt(150); }},
                {"Instruções não pode ter mais de 7 linhas", "", "", "",
                 [](auto& b) { b.Instrucoes.removeLast(); }},
                {"O tamanho do NossoNúmero não pode ser maior que 11 caracteres!", "123456789012", "", "",
                 [](auto& b) { b.NossoNumero = "123"; }},
                {"A conta corrente não pode ter mais que 7 dígitos!", "00000000123", "12345678", "",
                 [](auto& b) { b.Cedente.ContaCorrente = "123"; }},
                {"A agência deve ter 4 dígitos!", "", "0000123", "12345",
                 [](auto& b) { b.Cedente.Agencia = "12"; }},
                {"A carteira deve possuir 2 dígitos!", "", "", "0012", [](auto& b) { b.Carteira = "09"; }},
            });
}

TEST(BillingRules, Bank001ChecksInOrder) {
    auto g = billingSlip("001");
    g->Cedente.Banco001.Convenio = "1234";
    g->NossoNumero = "12345678";
    // The limit follows the agreement length: 7 characters of number for an agreement of 4, and 10
    // for one of 6 or 7. The two equal refusals in a row are therefore separate cases. The
    // 11-character number is still in place when the missing and the 8-character agreement are
    // refused.
    billingExpectChain(*g,
                       {
                           {kNossoNumero7, "", "", "",
                            [](auto& b) {
                                // Both fields change together, since the old eight-character
                                // number would pass the limit of 10.
                                b.Cedente.Banco001.Convenio = "123456";
                                b.NossoNumero = "12345678901";
                            }},
                           {"O tamanho do NossoNúmero não pode ser maior que 10 caracteres!", "", "", "",
                            [](auto& b) { b.Cedente.Banco001.Convenio = "1234567"; }},
                           {"O tamanho do NossoNúmero não pode ser maior que 10 caracteres!", "", "", "",
                            [](auto& b) { b.Cedente.Banco001.Convenio = ""; }},
                           {"É necessário informar o convênio!", "", "", "",
                            [](auto& b) { b.Cedente.Banco001.Convenio = "12345678"; }},
                           {"UNIT preparada apenas para convenios de até 7 dígitos!", "12345678901", "", "",
                            [](auto& b) {
                                b.Cedente.Banco001.Convenio = "1234567";
                                b.NossoNumero = "123";
                            }},
                       });
}

TEST(BillingRules, Bank001DigitsAndLayouts) {
    // Remainder 10 gives "X": 123456700007 sums 186 by the weights 2..9.
    auto g = billingSlip("001");
    g->Cedente.Banco001.Convenio = "1234567";
    // Five characters pass because the layout for a seven-character agreement has no agency in it;
    // the printed text shows the first four.
    g->Cedente.Agencia = "12345";
    g->Cedente.CodigoCedente = "6";
    g->NossoNumero = "7";
    g->GerarDados();
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "123456700007-X");
    // 6 * 2 = 12: remainder 1 gives "1".
    EXPECT_EQ(g->DadosGerados().AgenciaCodigoCedente, "1234/6-1");
    EXPECT_EQ(g->DadosGerados().NomeBanco, "Banco Brasil");

    // A 6-character agreement prints 17 digits with no check digit.
    g = billingSlip("001");
    g->Cedente.Banco001.Convenio = "123456";
    g->NossoNumero = "123";
    g->GerarDados();
    // Agreement 123456, the number in 17 digits and 21: 6+17+2 = 25.
    EXPECT_EQ(g->CampoLivre(), "1234560000000000000012321");
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "12345600000000123");
}

TEST(BillingRules, Bank033ChecksInOrder) {
    // An assignor code of 7 digits allows 12 characters of number and needs wallet 101, 102 or 201
    // and an account digit. The code of 11 digits further down allows 7 characters and accepts COB
    // without asking for that digit.
    auto g = billingSlip("033");
    g->Cedente.CodigoCedente = "123456789";
    g->NossoNumero = "1234567890123";
    g->Carteira = "COB";
    billingExpectChain(
        *g, {
                {"O código do cedente deve ter 7 ou 11 dígitos!", "", "", "",
                 [](auto& b) { b.Cedente.CodigoCedente = "1234567"; }},
                {"O tamanho do NossoNúmero não pode ser maior que 12 caracteres!", "", "", "",
                 [](auto& b) { b.NossoNumero = "123"; }},
                {"A carteira deve ser 101 (Cobrança Simples Rápida COM Registro),\r102 (Cobrança simples SEM "
                 "Registro) ou 201 (Penhor)",
                 "000000000123", "", "", [](auto& b) { b.Carteira = "102"; }},
                {"Informe o dígito da conta corrente.", "", "", "",
                 [](auto& b) { b.Cedente.DigitoContaCorrente = u'5'; }},
                {kAgencia, "", "", "", [](auto& b) { b.Cedente.Agencia = "1234"; }},
            });
    // 000000000123 by 2, 3, 4 from the right: 16, remainder 5, digit 6.
    EXPECT_EQ(g->CampoLivre(), "9123456700000000012360102");
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "1234 000000000123-6");
    EXPECT_EQ(g->DadosGerados().AgenciaCodigoCedente, "1234 1234567");

    g = billingSlip("033");
    g->Cedente.CodigoCedente = "12345678901";
    g->NossoNumero = "12345678";
    g->Carteira = "COB";
    billingExpectChain(*g, {
                               {kNossoNumero7, "", "", "", [](auto& b) { b.NossoNumero = "1234"; }},
                               {kAgencia, "0001234", "", "", [](auto& b) { b.Cedente.Agencia = "123"; }},
                           });
}

TEST(BillingRules, Bank104ChecksInOrder) {
    auto g = billingSlip("104");
    // The wallet picks the limits: SR1 takes 17 characters of number and a 6-character code, SR2
    // takes 9 and 6, and wallet 8 takes 14 and 5.
    g->Carteira = "SR3";
    g->NossoNumero = "123456789012345678";
    g->Cedente.CodigoCedente = "1234567";
    billingExpectChain(*g, {
                               {"Somente as carteiras SR1 (MODO SINCO) ou SR2 (MODO SIGCB) são suportadas!",
                                "", "", "", [](auto& b) { b.Carteira = "SR1"; }},
                               {"O tamanho do NossoNúmero não pode ser maior que 17 caracteres!", "", "", "",
                                [](auto& b) { b.NossoNumero = "123"; }},
                               {"O Código do Cedente deve ter 6 caracteres!", "00000000000000123", "", "",
                                [](auto& b) { b.Cedente.CodigoCedente = "123456"; }},
                               {kAgencia, "", "", "", [](auto& b) { b.Cedente.Agencia = "1234"; }},
                           });
    EXPECT_EQ(g->CampoLivre(), "1123456900000000000000123");
    // 900000000000000123 by 2..9 from the right gives 16 + 27 = 43: remainder 10, digit 1.
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "900000000000000123-1");
    // 123456 by 2..7 from the right gives 77, a multiple of 11, hence 0.
    EXPECT_EQ(g->DadosGerados().AgenciaCodigoCedente, "1234/123456-0");

    g = billingSlip("104");
    g->Carteira = "8";
    g->NossoNumero = "123456789012345";
    g->Cedente.CodigoCedente = "123456";
    billingExpectChain(*g, {
                               {"O tamanho do NossoNúmero não pode ser maior que 14 caracteres!", "", "", "",
                                [](auto& b) { b.NossoNumero = "123"; }},
                               {"O Código do Cedente deve ter 5 caracteres!", "00000000000123", "", "",
                                [](auto& b) { b.Cedente.CodigoCedente = "12345"; }},
                               {kAgencia, "", "", "", [](auto& b) { b.Cedente.Agencia = "1234"; }},
                           });

    g = billingSlip("104");
    g->Carteira = "SR2";
    g->NossoNumero = "1234567890";
    g->Cedente.CodigoCedente = "12345";
    billingExpectChain(*g, {
                               {"O tamanho do NossoNúmero não pode ser maior que 9 caracteres!", "", "", "",
                                [](auto& b) { b.NossoNumero = "123"; }},
                               {"O Código do Cedente deve ter 6 caracteres!", "000000123", "", "",
                                [](auto& b) { b.Cedente.CodigoCedente = "123456"; }},
                               {kAgencia, "", "", "", [](auto& b) { b.Cedente.Agencia = "1234"; }},
                           });
    // Code 123456 and its digit 0 are followed by 000, 2, 000, 4 and 000000123, so the 24 that
    // heads the printed number is split in two. These 24 digits by 2..9 give 161, remainder 7, and
    // the last digit is 4.
    EXPECT_EQ(g->CampoLivre(), "1234560000200040000001234");
    // The sum is 56, remainder 1; 11 - 1 has two digits and is written 0.
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "24000000000000123-0");
    EXPECT_EQ(g->DadosGerados().AgenciaCodigoCedente, "1234/123456-0");
}

TEST(BillingRules, Bank104WalletEight) {
    auto g = billingSlip("104");
    g->Carteira = "8";
    g->NossoNumero = "123";
    g->Cedente.CodigoCedente = "12345";
    g->Cedente.Agencia = "1234";
    g->GerarDados();
    const TDadosGerados& d = g->DadosGerados();
    // Code 12345, agency 1234, 87 and the 14-digit number: 5+4+2+14 = 25.
    EXPECT_EQ(g->CampoLivre(), "1234512348700000000000123");
    EXPECT_EQ(d.LinhaDigitavel, "10491.23456 12348.700001 00000.001230 1 44830000015000");
    // The digit covers agency, 870 and the padded code: 123487000012345 gives 163, remainder 9,
    // digit 2.
    EXPECT_EQ(d.AgenciaCodigoCedente, "1234.870.00012345-2");
    // 8 and the 14 digits of the number give 16 + 64 = 80: remainder 3, digit 8.
    EXPECT_EQ(d.NumeroBancario, "800000000000123-8");
    EXPECT_EQ(d.NomeBanco, "Caixa");
    EXPECT_EQ(d.CodigoBancoComDigito, "104-0");
    // The free field takes the agency as stored: five characters do not fit.
    g->Cedente.Agencia = "01234";
    EXPECT_EQ(billingRefusal(*g),
              "Não foi possível gerar o código de barras: o campo livre do banco 104 tem 26 "
              "dígitos e deveria ter 25. Verifique a configuração do boleto!");
}

TEST(BillingRules, Bank151ChecksInOrderAndDoubleDigit) {
    auto g = billingSlip("151");
    g->Cedente.Banco151.ModalidadeConta = "4";
    g->Cedente.ContaCorrente = "  ";
    g->NossoNumero = "12345678";
    billingExpectChain(*g,
                       {
                           {"Para Nossa Caixa, é necessário informar a Modalidade da Conta com 2 caracteres!",
                            "", "", "", [](auto& b) { b.Cedente.Banco151.ModalidadeConta = "04"; }},
                           {"Para Nossa Caixa, é necessário informar a conta corrente!", "", "", "",
                            [](auto& b) { b.Cedente.ContaCorrente = "123456"; }},
                           {"Para Nossa Caixa, é necessário informar o dígito da conta corrente!", "", "", "",
                            [](auto& b) { b.Cedente.DigitoContaCorrente = u'7'; }},
                           {"O tamanho do NossoNúmero deve ter no máximo 7 caracteres!", "", "", "",
                            [](auto& b) { b.NossoNumero = "1234"; }},
                           {kAgencia, "0001234", "", "", [](auto& b) { b.Cedente.Agencia = "0123"; }},
                       });
    const TDadosGerados& d = g->DadosGerados();
    // 99, the 7-digit number, agency, the 4 of 04, account, 151 and two check digits. D1 is
    // Modulo10 over the first 23 digits: sum 78, digit 2. D2 weighs those and D1 by 2..7 from the
    // right: 356, remainder 4, digit 7.
    EXPECT_EQ(g->CampoLivre(), "9900012340123412345615127");
    EXPECT_EQ(d.NumeroBancario, "990001234-6");
    // Here the account is padded to seven digits; the free field holds six.
    EXPECT_EQ(d.AgenciaCodigoCedente, "0123 04 0123456 7");
    EXPECT_EQ(d.NomeBanco, "NossaCaixa");
    EXPECT_EQ(g->Carteira, "CIDENT");

    // D1 9 with remainder 1 becomes 0 and D2 is computed again.
    g->NossoNumero = "14";
    g->GerarDados();
    // The 23 digits now sum to 71, so D1 starts as 9 and the D2 sum is 342, remainder 1. With D1
    // at 0 the sum falls by 18 to 324, remainder 5, and D2 is 6.
    EXPECT_EQ(g->CampoLivre(), "9900000140123412345615106");
}

TEST(BillingRules, Bank237DigitP) {
    // 0900000000002 by 2..7 from the right: 2*2 + 9*7 = 67, remainder 1; with 7: 14 + 63 = 77, remainder 0.
    auto g = billingSlip237();
    g->NossoNumero = "2";
    g->GerarDados();
    // Remainder 1 would need the two-digit 10, so P is printed; remainder 0 prints 0.
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "09/00000000002-P");
    g = billingSlip237();
    g->NossoNumero = "7";
    g->GerarDados();
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "09/00000000007-0");
}
