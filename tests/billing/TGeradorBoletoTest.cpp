/*
 * Covers the steps of generation that banks share: barcode and typed-line assembly, the due-date
 * factor, the amount in cents, refusals, the rule factory and the clearing calls. Where a full
 * slip is needed, billingSlip or billingSlip237 supplies it and GerarDados or billingRefusal runs
 * it; the factor and the template rule are called directly. A refused slip must hold no barcode,
 * even when an earlier generation succeeded, so several tests read DadosGerados after the refusal.
 */
#include "BillingSlips.h"
#include "RegrasBanco.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

TEST(BillingGenerator, WorkedExampleOfBank237) {
    auto g = billingSlip237();
    g->GerarDados();
    const TDadosGerados& d = g->DadosGerados();
    // Agency, wallet 09, the 11-digit number, the 7-digit account and a closing 0: 4+2+11+7+1 =
    // 25.
    EXPECT_EQ(g->CampoLivre(), "1234090000000012300123450");
    // Bank 237, currency 9, check digit 3, factor 4483, ten digits of cents, free field. The check
    // digit covers the other 43 digits by 2..9 from the right: sum 470, remainder 8, 11 - 8 = 3.
    EXPECT_EQ(d.CodigoBarras, "23793448300000150001234090000000012300123450");
    // The free field is cut into 5, 10 and 10 digits, the first led by 2379, and each group ends
    // in its own Modulo10 digit. The barcode's check digit, factor and amount follow.
    EXPECT_EQ(d.LinhaDigitavel, "23791.23405 90000.000019 23001.234501 3 44830000015000");
    // 47 digits, three dots and four spaces.
    EXPECT_EQ(d.LinhaDigitavel.size(), 54);
    EXPECT_EQ(d.NumeroBancario, "09/00000000123-9");
    EXPECT_EQ(d.AgenciaCodigoCedente, "1234/0012345-6");
    EXPECT_EQ(d.NomeBanco, "Bradesco");
    EXPECT_EQ(d.CodigoBancoComDigito, "237-2");
    // Padded by the checks, completed by the defaults.
    EXPECT_EQ(g->NossoNumero, "00000000123");
    EXPECT_EQ(g->Cedente.ContaCorrente, "0012345");
    EXPECT_EQ(g->Especie, "R$");
    EXPECT_EQ(g->EspecieDoc, "DM");
    EXPECT_EQ(g->Aceite, "N");
}

TEST(BillingGenerator, Bank001WithASevenDigitAgreement) {
    for (const char* codigo : {"001", "1"}) {
        auto g = billingSlip(codigo);
        g->Cedente.Banco001.Convenio = "1234567";
        g->NossoNumero = "123";
        g->GerarDados();
        const TDadosGerados& d = g->DadosGerados();
        // Six zeros, the agreement, the number in ten digits and wallet 18: 6+7+10+2 = 25.
        EXPECT_EQ(g->CampoLivre(), "0000001234567000000012318") << codigo;
        // Starts with the three-digit number the rule was found by, also for a code of "1".
        EXPECT_EQ(d.CodigoBarras, "00197448300000150000000001234567000000012318") << codigo;
        EXPECT_EQ(d.LinhaDigitavel, "00190.00009 01234.567004 00000.123182 7 44830000015000") << codigo;
        EXPECT_EQ(d.NumeroBancario, "123456700123-1") << codigo;
        EXPECT_EQ(d.CodigoBancoComDigito, "001-9");
        EXPECT_EQ(g->Carteira, "18");
    }
}

TEST(BillingGenerator, Bank033DoubleDigit) {
    auto g = billingSlip("033");
    g->Cedente.CodigoCedente = "12345678901";
    g->Cedente.Agencia = "123";
    g->NossoNumero = "1234";
    g->GerarDados();
    EXPECT_EQ(g->NossoNumero, "0001234");
    // Code, 7-digit number, 00, 033 and two check digits. The first 23 digits have a Modulo10 sum
    // of 68, so D1 is 2; with it, weights 2..7 from the right give 277, remainder 2, so D2 is 9.
    EXPECT_EQ(g->CampoLivre(), "1234567890100012340003329");
    // The free field starts at index 19, after 3+1+1+4+10 digits.
    EXPECT_EQ(g->DadosGerados().CodigoBarras.mid(19), "1234567890100012340003329");
    EXPECT_EQ(g->DadosGerados().AgenciaCodigoCedente, "123.45.67890.1");
    // 1230001234 by 7, 3, 1, 9...: 68 -> 2
    EXPECT_EQ(g->DadosGerados().NumeroBancario, "123 0001234-2");
    EXPECT_EQ(g->Carteira, "COB");
}

TEST(BillingGenerator, DueDateFactor) {
    // The factor counts days from 7 October 1997, itself accepted as 0000. After 9999 it goes back
    // to 1000, so days 10000 (22 February 2025) and 19000 (14 October 2049) get the same factor:
    // it repeats every 9000 days.
    struct Case {
        QDate vencimento;
        const char* fator;
    } cases[] = {
        {QDate(1997, 10, 7), "0000"},  {QDate(2010, 1, 15), "4483"},  {QDate(2025, 2, 21), "9999"},
        {QDate(2025, 2, 22), "1000"},  {QDate(2025, 2, 23), "1001"},  {QDate(2026, 12, 10), "1656"},
        {QDate(2049, 10, 13), "9999"}, {QDate(2049, 10, 14), "1000"},
    };
    TGeradorBoleto g;
    for (const Case& c : cases) {
        g.Vencimento = c.vencimento;
        EXPECT_EQ(g.CalcularFatorVencimento(), c.fator) << c.vencimento.toString(Qt::ISODate).toStdString();
    }
    for (const QDate& recusada : {QDate(1997, 10, 6), QDate()}) {
        g.Vencimento = recusada;
        try {
            g.CalcularFatorVencimento();
            // ADD_FAILURE does not end the test, so the invalid date is still tried after the
            // first one.
            ADD_FAILURE() << "accepted " << recusada.toString(Qt::ISODate).toStdString();
        } catch (const EGeradorBoleto& e) {
            EXPECT_EQ(e.mensagem(), "O vencimento do boleto deve ser superior à 7-Outubro-1997");
        }
    }
}

TEST(BillingGenerator, AmountInCentsTruncatedAndBoundedByTheBarcode) {
    // A unit is a hundredth of a cent: 199 units are one cent and 99 left over, which are dropped,
    // not rounded. The last row fills the ten digits exactly.
    struct Case {
        qint64 units;
        const char* centavos;
    } cases[] = {
        {100, "0000000001"},
        {12345600, "0000123456"},
        {199, "0000000001"},
        {999999999900, "9999999999"},
    };
    for (const Case& c : cases) {
        auto g = billingSlip237();
        g->Valor = db::Money::fromUnits(c.units);
        g->GerarDados();
        EXPECT_EQ(g->DadosGerados().CodigoBarras.mid(9, 10), c.centavos) << c.units;
    }
    auto g = billingSlip237();
    // 10000000000 cents have eleven digits, one more than the amount's place in the barcode.
    g->Valor = db::Money::fromInt(100000000);
    EXPECT_EQ(billingRefusal(*g),
              "Não foi possível gerar o código de barras: ele tem 45 dígitos e deveria ter 44. "
              "Verifique os dados do boleto!");
    EXPECT_TRUE(g->DadosGerados().CodigoBarras.isEmpty());
    g = billingSlip237();
    // A successful generation comes first, so that the refusal has earlier results to clear.
    g->GerarDados();
    g->Valor = db::Money::fromInt(-150);
    EXPECT_EQ(billingRefusal(*g), "O valor do boleto não pode ser negativo!");
    // Nothing of the earlier generation is left to print.
    EXPECT_TRUE(g->DadosGerados().CodigoBarras.isEmpty());
    EXPECT_TRUE(g->DadosGerados().LinhaDigitavel.isEmpty());
}

TEST(BillingGenerator, FreeFieldOfAnotherLengthIsRefused) {
    // An agreement of 5 characters has no layout; an agency of 5 makes the 4-character layout longer.
    auto g = billingSlip("001");
    g->Cedente.Banco001.Convenio = "12345";
    g->NossoNumero = "123";
    EXPECT_EQ(billingRefusal(*g),
              "Não foi possível gerar o código de barras: o campo livre do banco 001 tem 0 "
              "dígitos e deveria ter 25. Verifique a configuração do boleto!");
    g = billingSlip("001");
    g->Cedente.Banco001.Convenio = "1234";
    g->Cedente.Agencia = "12345";
    g->Cedente.CodigoCedente = "12345678";
    g->NossoNumero = "123";
    EXPECT_EQ(billingRefusal(*g),
              "Não foi possível gerar o código de barras: o campo livre do banco 001 tem 26 "
              "dígitos e deveria ter 25. Verifique a configuração do boleto!");
    // Changing the agency is enough to generate the refused slip: 1234, 0000123, 1234, 12345678
    // and 18 make 25.
    g->Cedente.Agencia = "1234";
    EXPECT_EQ(billingRefusal(*g), "");
    EXPECT_EQ(g->CampoLivre(), "1234000012312341234567818");
}

TEST(BillingGenerator, NonDigitsAreRefusedNamingTheField) {
    struct Case {
        // Captureless lambdas convert to this plain function pointer. The values they set keep an
        // accepted length, so it is the digit check that has to refuse them.
        void (*estraga)(TGeradorBoleto&);
        const char* mensagem;
    } cases[] = {
        {[](TGeradorBoleto& g) { g.NossoNumero = "12A"; },
         "O campo NossoNumero deve conter somente dígitos!"},
        {[](TGeradorBoleto& g) { g.Cedente.Agencia = "12B4"; },
         "O campo Agencia deve conter somente dígitos!"},
        {[](TGeradorBoleto& g) { g.Cedente.ContaCorrente = "12-45"; },
         "O campo ContaCorrente deve conter somente dígitos!"},
        {[](TGeradorBoleto& g) { g.Carteira = "0X"; }, "O campo Carteira deve conter somente dígitos!"},
        {[](TGeradorBoleto& g) { g.Moeda = "R"; }, "O campo Moeda deve conter somente dígitos!"},
    };
    for (const Case& c : cases) {
        // A fresh slip per row, since a spoiled field would carry over to the next.
        auto g = billingSlip237();
        c.estraga(*g);
        EXPECT_EQ(billingRefusal(*g), c.mensagem);
        EXPECT_TRUE(g->DadosGerados().CodigoBarras.isEmpty()) << c.mensagem;
    }
}

TEST(BillingGenerator, BankWithoutRuleIsRefused) {
    auto g = billingSlip237();
    g->Cedente.CodigoBanco = "999";
    EXPECT_EQ(billingRefusal(*g), "Classe não definida para o banco \"999\"");
    // The refusal quotes the code as given, without padding.
    g->Cedente.CodigoBanco = "99";
    EXPECT_EQ(billingRefusal(*g), "Classe não definida para o banco \"99\"");
    // An unknown class name yields a null pointer, not an exception, so a direct caller has to
    // test for it.
    EXPECT_EQ(CriarRegraBanco("TRegraBanco999"), nullptr);
}

TEST(BillingGenerator, TemplateRuleHasOnlyTheGenericChecks) {
    auto regra = CriarRegraBanco("TRegraBancoBASE");
    ASSERT_NE(regra, nullptr);
    auto g = billingSlip237();
    regra->ChecarDadosIniciais(*g);
    regra->InicializaDadosPadroes(*g);
    // The template leaves the number unpadded, where the bank 237 rule makes it 00000000123.
    EXPECT_EQ(g->NossoNumero, "123");
    EXPECT_TRUE(g->Especie.isEmpty());
    EXPECT_TRUE(regra->GetCampoLivre(*g).isEmpty());
    EXPECT_TRUE(regra->GetNumeroBancario(*g).isEmpty());
    EXPECT_TRUE(regra->GetNomeBanco().isEmpty());
    g->NossoNumero.clear();
    EXPECT_THROW(regra->ChecarDadosIniciais(*g), EGeradorBoleto);
}

TEST(BillingGenerator, ClearingKeepsMessagePlaceAndBankUse) {
    auto g = billingSlip237();
    g->Mensagem = QStringList{"Obrigado"};
    g->LocalPagamento = "Em qualquer banco";
    g->UsoDoBanco = "X";
    g->Instrucoes = QStringList{"Não receber após o vencimento"};
    g->Documento = "55";
    g->DataDocumento = QDate(2010, 1, 1);
    g->Sacado.Nome = "Oficina";
    g->Sacado.Pessoa = TPessoa::pFisica;
    g->Cedente.Banco001.Convenio = "1234";
    g->Cedente.Banco151.ModalidadeConta = "04";
    g->GerarDados();
    // Changed after generating, so that the return to 9 below can only come from LimparDados.
    g->Moeda = "8";

    g->LimparDados();
    EXPECT_EQ(g->Mensagem, QStringList{"Obrigado"});
    EXPECT_EQ(g->LocalPagamento, "Em qualquer banco");
    EXPECT_EQ(g->UsoDoBanco, "X");
    EXPECT_TRUE(g->Instrucoes.isEmpty());
    EXPECT_TRUE(g->DadosGerados().CodigoBarras.isEmpty());
    EXPECT_TRUE(g->DadosGerados().NumeroBancario.isEmpty());
    EXPECT_TRUE(g->CampoLivre().isEmpty());
    EXPECT_FALSE(g->Vencimento.isValid());
    EXPECT_FALSE(g->DataDocumento.isValid());
    EXPECT_EQ(g->Valor, db::Money());
    EXPECT_EQ(g->Moeda, "9");
    EXPECT_TRUE(g->NossoNumero.isEmpty() && g->Documento.isEmpty() && g->Especie.isEmpty() &&
                g->EspecieDoc.isEmpty() && g->Aceite.isEmpty() && g->Carteira.isEmpty());
    // Assignor and payer survive LimparDados; LimparTudo below empties them as well.
    EXPECT_EQ(g->Cedente.Agencia, "1234");
    EXPECT_EQ(g->Sacado.Nome, "Oficina");

    g->LimparTudo();
    EXPECT_TRUE(g->Cedente.Agencia.isEmpty() && g->Cedente.CodigoBanco.isEmpty() &&
                g->Cedente.ContaCorrente.isEmpty() && g->Cedente.Banco001.Convenio.isEmpty() &&
                g->Cedente.Banco151.ModalidadeConta.isEmpty());
    EXPECT_TRUE(g->Cedente.DigitoContaCorrente.isNull());
    EXPECT_TRUE(g->Sacado.Nome.isEmpty());
    EXPECT_EQ(g->Sacado.Pessoa, TPessoa::pJuridica);
    EXPECT_EQ(g->Mensagem, QStringList{"Obrigado"});
}
