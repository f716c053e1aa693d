/*
 * Builds the texts of a bank 356 slip, in which one Modulo10 digit covers the nosso número, agency
 * and account together. That digit goes into the free field and is printed with the agency and
 * account, while the printed nosso número carries none. ChecarDadosIniciais fixes the widths in
 * place, so it has to run before the texts are built.
 */
#include "TRegraBanco356.h"

#include "BoletoDigitos.h"
#include "TGeradorBoleto.h"

QString TRegraBanco356::GetCampoLivre(const TGeradorBoleto& boleto) {
    // 4 + 7 + 1 + 13 = 25 digits, with the digit ahead of the number it helps to check.
    return Digitos(boleto.Cedente.Agencia, "Agencia") +
           Digitos(boleto.Cedente.ContaCorrente, "ContaCorrente") + GetDigitoNossoNum(boleto) +
           Digitos(boleto.NossoNumero, "NossoNumero");
}

QString TRegraBanco356::GetCodigoBanco() {
    return "356";
}

QString TRegraBanco356::GetCodigoBancoComDigito() {
    return "356-5";
}

QString TRegraBanco356::FormataAgencCodigoCedente(const TGeradorBoleto& boleto) {
    return boleto.Cedente.Agencia + "/" + boleto.Cedente.ContaCorrente + "/" + GetDigitoNossoNum(boleto);
}

QString TRegraBanco356::GetDigitoNossoNum(const TGeradorBoleto& boleto) {
    return Modulo10(Digitos(boleto.NossoNumero, "NossoNumero") + Digitos(boleto.Cedente.Agencia, "Agencia") +
                    Digitos(boleto.Cedente.ContaCorrente, "ContaCorrente"));
}

QString TRegraBanco356::GetNumeroBancario(const TGeradorBoleto& boleto) {
    return boleto.NossoNumero;
}

QString TRegraBanco356::GetNomeBanco() {
    return "Real";
}

void TRegraBanco356::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    TRegraClasseBanco::ChecarDadosIniciais(boleto);
    TCedente& cedente = boleto.Cedente;
    LimitarNossoNumero(boleto, 13);
    if (cedente.ContaCorrente.size() != 7) Recusar("A conta corrente deve ter 7 caracteres!");
    ExigirAgencia(boleto);
    // Runs after ExigirAgencia, so that an empty agency is refused and not turned into zeros. "12"
    // becomes "0012" in the slip itself, which the free field and digit then read.
    if (cedente.Agencia.size() < 4) cedente.Agencia = PreencherEsquerda(cedente.Agencia, 4, u'0');
    if (cedente.Agencia.size() > 4) Recusar("O número da agência não pode ser maior que 4 dígitos!");
}

void TRegraBanco356::InicializaDadosPadroes(TGeradorBoleto& boleto) {
    Padrao(boleto.Especie, "R$");
    Padrao(boleto.EspecieDoc, "57");
    Padrao(boleto.Aceite, "A");
    Padrao(boleto.Carteira, "20");
}
