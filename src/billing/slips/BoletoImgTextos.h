#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TGeradorBoleto;
namespace db {
class Query;
} // namespace db

// One slip as its print and its editor read it: configuration and bank, the slip, the payer.
struct DadosBoleto {
    QString agencia, numBanco, cedente, codCedente, digitoConta, contaCorrente, carteira, modalidadeConta,
        convenio;
    QString aceite, especieDoc, localPagamento;

    int codigo = 0;
    QDate dataDoc, dataVenc;
    QString numDoc;
    db::Money total; // VALOR - DESCONTO + VL_ACRESCIMO
    db::Money porcMulta, porcJuro;
    QString observacao;

    QString nome, endereco, bairro, cep, estado, cidade, tipoPessoa, cpf, cgc;

    // The configuration's and bank's columns of a row (AGENCIA, NUM_BANCO, CEDENTE, ...); the print-only
    // ones (ACEITE, ESPECIE_DOC, LOCAL_PAGAMENTO) only when the row has them.
    void leConfiguracao(db::Query& q);
    // The payer's columns of a row (NOME, ENDERECO, ..., TIPOPESSOA, CPF, CGC).
    void leSacado(db::Query& q);
};

// The fine and interest line when either is above zero, then `mensagem` (empty: none) as one entry.
QStringList Instrucoes_Boleto(db::Money porcMulta, db::Money porcJuro, const QString& mensagem);

// Beneficiary, slip and payer of a generation: the slip key is the nosso número, currency "9".
// Instructions are left to the caller.
void Preenche_Gerador(TGeradorBoleto& g, const DadosBoleto& d);

// The texts of the printed slip, computed before the page is laid out.
struct TextosBoletoImg {
    static const QString kLocalPadrao; // "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"

    QString cedente, vencimento, agenciaCodigoCedente, documento, dataProcessamento, nossoNumero, valor;
    QString instrucoes; // one line each
    QString sacado, enderecoSacado, cepSacado, cpfCnpj;
    QString numBanco, codigoBancoComDigito, linhaDigitavel, codigoBarras;
    QString localPagamento, dataDocumento, especieDoc, aceite, carteira, especie;

    // Fills a fresh generator from the slip and generates it; raises EGeradorBoleto on a refusal.
    static TextosBoletoImg Monta(TGeradorBoleto& g, const DadosBoleto& d, const QDate& hoje);
};
