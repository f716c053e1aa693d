/*
 * Fills a fresh TGeradorBoleto with one configuration's beneficiary data and fixed sample values
 * for the rest of the slip, then runs a whole generation. The generated texts are dropped with the
 * generator; a normal return means that the bank's rules accepted the configuration, and an
 * exception from GerarDados goes on to the caller.
 */
#include "TesteConfBoleto.h"

#include "Money.h"
#include "TGeradorBoleto.h"

#include <memory>

void Testa_Configuracao_Boleto(const DadosConfBoleto& conf, const QDate& hoje) {
    auto gerador = std::make_unique<TGeradorBoleto>();
    gerador->LimparTudo();
    gerador->Cedente.Agencia = conf.Agencia;
    gerador->Cedente.CodigoBanco = conf.NumBanco;
    gerador->Moeda = "9";
    gerador->Cedente.Nome = conf.Cedente;
    gerador->DataDocumento = hoje;
    gerador->Documento = "20";
    gerador->Vencimento = hoje;
    gerador->Cedente.CodigoCedente = conf.CodigoCedente;
    // An empty string has no first character to read, so it becomes the null character that stands
    // for no digit.
    gerador->Cedente.DigitoContaCorrente =
        conf.DigitoContaCorrente.isEmpty() ? QChar() : conf.DigitoContaCorrente.at(0);
    gerador->Valor = db::Money::fromScaled(215, 2);
    gerador->NossoNumero = "10";
    gerador->Cedente.ContaCorrente = conf.ContaCorrente;
    gerador->Carteira = conf.Carteira;
    gerador->Cedente.Banco151.ModalidadeConta = conf.ModalidadeConta;
    gerador->Cedente.Banco001.Convenio = conf.Convenio;
    gerador->Instrucoes = QStringList{"Sr. Caixa, cobrar multa de"};
    // A payer valid for every bank rule; the rules do not read it.
    gerador->Sacado.Nome = "CLIENTE TESTE DE BOLETO";
    gerador->Sacado.Endereco = "RUA DO TESTE, 100";
    gerador->Sacado.Bairro = "CENTRO";
    gerador->Sacado.Cep = "01001-000";
    gerador->Sacado.Estado = "SP";
    gerador->Sacado.Cidade = "SAO PAULO";
    gerador->Sacado.CNPJ_CPF = "11144477735";
    gerador->GerarDados();
}
