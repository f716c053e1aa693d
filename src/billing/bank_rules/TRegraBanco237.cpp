/*
 * Builds the texts of a bank 237 slip by joining the slip's fields as they stand. The free field
 * and the printed number add no padding themselves, so they depend on ChecarDadosIniciais having
 * brought the agency, account and nosso número to fixed widths in place.
 */
#include "TRegraBanco237.h"

#include "BoletoDigitos.h"
#include "TGeradorBoleto.h"

QString TRegraBanco237::GetCampoLivre(const TGeradorBoleto& boleto) {
    // 4 + 2 + 11 + 7 + 1 = 25 digits, given the widths set by the checks.
    return Digitos(boleto.Cedente.Agencia, "Agencia") + Digitos(boleto.Carteira, "Carteira") +
           Digitos(boleto.NossoNumero, "NossoNumero") +
           Digitos(boleto.Cedente.ContaCorrente, "ContaCorrente") + "0";
}

QString TRegraBanco237::GetCodigoBanco() {
    return "237";
}

QString TRegraBanco237::GetCodigoBancoComDigito() {
    return "237-2";
}

QString TRegraBanco237::FormataAgencCodigoCedente(const TGeradorBoleto& boleto) {
    return boleto.Cedente.Agencia.left(4) + "/" + boleto.Cedente.ContaCorrente + "-" +
           boleto.Cedente.DigitoContaTexto();
}

QString TRegraBanco237::GetDigitoNossoNum(const TGeradorBoleto& boleto) {
    int resto = 0;
    // Works from the remainder and ignores the returned text, because this bank has its own
    // writing for the remainder 1: 11 - 1 would be 10, so "P" is used. A remainder of 5 gives "6".
    Modulo11(Digitos(boleto.Carteira, "Carteira") + Digitos(boleto.NossoNumero, "NossoNumero"), 7, resto);
    if (resto == 1) return "P";
    if (resto == 0) return "0";
    return QString::number(11 - resto);
}

QString TRegraBanco237::GetNumeroBancario(const TGeradorBoleto& boleto) {
    return boleto.Carteira + "/" + boleto.NossoNumero + "-" + GetDigitoNossoNum(boleto);
}

QString TRegraBanco237::GetNomeBanco() {
    return "Bradesco";
}

void TRegraBanco237::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    TRegraClasseBanco::ChecarDadosIniciais(boleto);
    TCedente& cedente = boleto.Cedente;
    LimitarNossoNumero(boleto, 11);
    LimitarTamanho(cedente.ContaCorrente, 7, "A conta corrente não pode ter mais que 7 dígitos!");
    LimitarTamanho(cedente.Agencia, 4, "A agência deve ter 4 dígitos!");
    // The wallet is neither padded nor given a default here, so the caller has to supply both
    // characters.
    if (boleto.Carteira.size() != 2) Recusar("A carteira deve possuir 2 dígitos!");
}

void TRegraBanco237::InicializaDadosPadroes(TGeradorBoleto& boleto) {
    Padrao(boleto.Especie, "R$");
    Padrao(boleto.EspecieDoc, "DM");
    Padrao(boleto.Aceite, "N");
}
