/*
 * Builds the texts of a bank 353 slip around a seven-character CodigoCedente and a nosso número
 * padded to different widths: 13 in the free field, 12 in the printed number and in its digit. The
 * checks refuse a code of another length, which keeps the free field at 25 digits.
 */
#include "TRegraBanco353.h"

#include "BoletoDigitos.h"
#include "TGeradorBoleto.h"

QString TRegraBanco353::GetCampoLivre(const TGeradorBoleto& boleto) {
    // 1 + 7 + 13 + 1 + 3 = 25 digits.
    return "9" + Digitos(boleto.Cedente.CodigoCedente.left(7), "CodigoCedente") +
           PreencherEsquerda(Digitos(boleto.NossoNumero, "NossoNumero"), 13, u'0') + "0" + "102";
}

QString TRegraBanco353::GetCodigoBanco() {
    return "353";
}

QString TRegraBanco353::GetCodigoBancoComDigito() {
    return "353-0";
}

QString TRegraBanco353::FormataAgencCodigoCedente(const TGeradorBoleto& boleto) {
    return boleto.Cedente.Agencia + " / " + boleto.Cedente.CodigoCedente;
}

QString TRegraBanco353::GetDigitoNossoNum(const TGeradorBoleto& boleto) {
    // Weights 2 to 9, then 2 to 5, from the left.
    const QString digitos = PreencherEsquerda(Digitos(boleto.NossoNumero, "NossoNumero"), 12, u'0');
    // For the number 123 the last three of the twelve positions have weights 3, 4 and 5, so the
    // sum is 3 + 8 + 15 = 26, the remainder is 4 and the digit is 7.
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i)
        soma += (digitos.at(i).unicode() - u'0') * (2 + i % 8);
    int digito = soma % 11;
    // Remainders 0 and 1 are written unchanged and 10 goes on to become "01"; the others, 2 to 9,
    // are subtracted from 11 and stay within one character.
    if (digito != 0 && digito != 1 && digito != 10) digito = 11 - digito;
    return digito == 10 ? QString("01") : QString::number(digito);
}

QString TRegraBanco353::GetNumeroBancario(const TGeradorBoleto& boleto) {
    return PreencherEsquerda(Digitos(boleto.NossoNumero, "NossoNumero"), 12, u'0') + "-" +
           GetDigitoNossoNum(boleto);
}

QString TRegraBanco353::GetNomeBanco() {
    return "Santander";
}

void TRegraBanco353::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    TRegraClasseBanco::ChecarDadosIniciais(boleto);
    LimitarNossoNumero(boleto, 7);
    if (boleto.Cedente.CodigoCedente.size() != 7) Recusar("O Código do Cedente deve ter 7 caracteres!");
    ExigirAgencia(boleto);
}

void TRegraBanco353::InicializaDadosPadroes(TGeradorBoleto& boleto) {
    Padrao(boleto.Especie, "R$");
    Padrao(boleto.EspecieDoc, "DM - CI");
    Padrao(boleto.Aceite, "N");
    Padrao(boleto.Carteira, "COB");
}
