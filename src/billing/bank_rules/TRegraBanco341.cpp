/*
 * Builds the texts of a bank 341 slip, with the wallet deciding both the free-field layout and the
 * input of the nosso número digit. Wallets in the first list use the document number and the
 * CodigoCedente in the free field; the others use the agency and the account. ChecarDadosIniciais
 * enforces the three-character wallet that the list search depends on.
 */
#include "TRegraBanco341.h"

#include "BoletoDigitos.h"
#include "TGeradorBoleto.h"

namespace {

const QString kCarteirasEspeciais = "106 107 122 142 143 195 196 198";
const QString kCarteirasDigitoCurto = "126 131 146 150 168";

// This is a substring search, so it matches whole entries just because the wallet has three
// digits: "10" would also be found inside "106". The empty test is needed since contains is true
// for an empty text.
bool billing341Em(const QString& lista, const QString& carteira) {
    return !carteira.isEmpty() && lista.contains(carteira);
}

QString billing341Carteira(const TGeradorBoleto& boleto) {
    return PreencherEsquerda(TRegraClasseBanco::Digitos(boleto.Carteira, "Carteira"), 3, u'0');
}

QString billing341NossoNumero(const TGeradorBoleto& boleto) {
    return PreencherEsquerda(TRegraClasseBanco::Digitos(boleto.NossoNumero, "NossoNumero"), 8, u'0');
}

QString billing341Conta(const TGeradorBoleto& boleto) {
    return PreencherEsquerda(TRegraClasseBanco::Digitos(boleto.Cedente.ContaCorrente, "ContaCorrente"), 5,
                             u'0');
}

} // namespace

QString TRegraBanco341::GetCampoLivre(const TGeradorBoleto& boleto) {
    if (billing341Em(kCarteirasEspeciais, boleto.Carteira)) {
        // 3 + 8 + 7 + 5 = 23 digits, then the base's Modulo10 digit and a fixed "0" make 25. The
        // nosso número digit is not part of this layout, although GetNumeroBancario still prints
        // it.
        const QString base =
            billing341Carteira(boleto) + billing341NossoNumero(boleto) +
            PreencherEsquerda(Digitos(boleto.Documento, "Documento"), 7, u'0') +
            PreencherEsquerda(Digitos(boleto.Cedente.CodigoCedente.trimmed(), "CodigoCedente"), 5, u'0');
        return base + Modulo10(base) + "0";
    }
    // 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25 digits.
    return billing341Carteira(boleto) + billing341NossoNumero(boleto) + GetDigitoNossoNum(boleto) +
           NumeroAgencia(boleto, 4) + billing341Conta(boleto) +
           Digitos(boleto.Cedente.DigitoContaTexto(), "DigitoContaCorrente") + "000";
}

QString TRegraBanco341::GetCodigoBanco() {
    return "341";
}

QString TRegraBanco341::GetCodigoBancoComDigito() {
    return "341-7";
}

QString TRegraBanco341::FormataAgencCodigoCedente(const TGeradorBoleto& boleto) {
    return boleto.Cedente.Agencia + "/" + boleto.Cedente.ContaCorrente + "-" +
           boleto.Cedente.DigitoContaTexto();
}

QString TRegraBanco341::GetDigitoNossoNum(const TGeradorBoleto& boleto) {
    // For these wallets the digit covers wallet and number alone; for the rest the agency and
    // account come in front, so a change of account changes the digit.
    if (billing341Em(kCarteirasDigitoCurto, boleto.Carteira))
        return Modulo10(billing341Carteira(boleto) + billing341NossoNumero(boleto));
    return Modulo10(NumeroAgencia(boleto, 4) + billing341Conta(boleto) + billing341Carteira(boleto) +
                    billing341NossoNumero(boleto));
}

QString TRegraBanco341::GetNumeroBancario(const TGeradorBoleto& boleto) {
    return boleto.Carteira + "/" + billing341NossoNumero(boleto) + "-" + GetDigitoNossoNum(boleto);
}

QString TRegraBanco341::GetNomeBanco() {
    return "Itau";
}

void TRegraBanco341::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    TRegraClasseBanco::ChecarDadosIniciais(boleto);
    const TCedente& cedente = boleto.Cedente;
    LimitarNossoNumero(boleto, 8);
    if (cedente.ContaCorrente.size() != 5) Recusar("A conta corrente deve ter 5 caracteres!");
    // A null character means no digit was set, and a blank one counts as missing too.
    if (cedente.DigitoContaCorrente.isNull() || cedente.DigitoContaCorrente.isSpace())
        Recusar("Especifique o dígito da ContaCorrente!");
    ExigirAgencia(boleto);
    if (boleto.Carteira.size() != 3) Recusar("A carteira deve ter 3 caracteres!");
    // The code is a free-field part just for the wallets of the first list, so it is demanded for
    // those alone.
    if (billing341Em(kCarteirasEspeciais, boleto.Carteira) && cedente.CodigoCedente.trimmed().isEmpty())
        Recusar("Para a carteira " + boleto.Carteira + " é necessário definir o código do cedente!");
}

void TRegraBanco341::InicializaDadosPadroes(TGeradorBoleto& boleto) {
    Padrao(boleto.Especie, "R$");
    Padrao(boleto.EspecieDoc, "DP");
    Padrao(boleto.Aceite, "N");
}
