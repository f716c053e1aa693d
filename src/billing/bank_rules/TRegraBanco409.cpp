/*
 * Builds the texts of a bank 409 slip for two wallets with separate layouts: "1" uses the
 * CodigoCedente, "4" uses the due date, the agency and a nosso número protected by two chained
 * digits. Another wallet gets an empty free field and an empty printed number. The agency is
 * joined unpadded, so ChecarDadosIniciais has to fix its width first.
 */
#include "TRegraBanco409.h"

#include "BoletoDigitos.h"
#include "TGeradorBoleto.h"

namespace {

// Weights 2 to 9 from the right; (sum * 10) mod 11, with 10 written "0".
QString billing409Digit(const QString& digitos) {
    // For "123" the sum is 3*2 + 2*3 + 1*4 = 16, and 160 mod 11 gives the digit 6.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos.at(i).unicode() - u'0') * peso;
        peso = peso >= 9 ? 2 : peso + 1;
    }
    const int n = soma * 10 % 11;
    return QString::number(n == 10 ? 0 : n);
}

QString billing409NossoNumero(const TGeradorBoleto& boleto) {
    return PreencherEsquerda(TRegraClasseBanco::Digitos(boleto.NossoNumero, "NossoNumero"), 10, u'0');
}

// The nosso número with its digit, 11 characters.
QString billing409ComDigito(const TGeradorBoleto& boleto) {
    const QString nossoNumero = billing409NossoNumero(boleto);
    return nossoNumero + billing409Digit(nossoNumero);
}

QString billing409SuperDigito(const TGeradorBoleto& boleto) {
    // A second digit over "1", the number and its first digit. Number 123 gives "00000001236", the
    // sum over "100000001236" is 39, and 390 mod 11 gives 5.
    return billing409Digit("1" + billing409ComDigito(boleto));
}

} // namespace

QString TRegraBanco409::GetCampoLivre(const TGeradorBoleto& boleto) {
    // 1 + 7 + 2 + 15 = 25 digits when the CodigoCedente has 7.
    if (boleto.Carteira == "1")
        return "5" + Digitos(boleto.Cedente.CodigoCedente, "CodigoCedente") + "00" +
               PreencherEsquerda(Digitos(boleto.NossoNumero, "NossoNumero"), 15, u'0');
    if (boleto.Carteira == "4") {
        const QString agencia = Digitos(boleto.Cedente.Agencia, "Agencia");
        // 2 + 6 + 4 + 1 + 11 + 1 = 25 digits; the due date is written as year, month and day of
        // two digits each.
        return "04" + boleto.Vencimento.toString("yyMMdd") + agencia + billing409Digit(agencia) +
               billing409ComDigito(boleto) + billing409SuperDigito(boleto);
    }
    return {};
}

QString TRegraBanco409::GetCodigoBanco() {
    return "409";
}

QString TRegraBanco409::GetCodigoBancoComDigito() {
    return "409-0";
}

QString TRegraBanco409::FormataAgencCodigoCedente(const TGeradorBoleto& boleto) {
    return boleto.Cedente.Agencia + "/" + boleto.Cedente.ContaCorrente + "-" +
           boleto.Cedente.DigitoContaTexto();
}

// Used in the printed number of wallet 1. Wallet 4 takes its digits from billing409ComDigito and
// billing409SuperDigito.
QString TRegraBanco409::GetDigitoNossoNum(const TGeradorBoleto& boleto) {
    int resto = 0;
    const QString resultado = Modulo11(Digitos(boleto.NossoNumero, "NossoNumero"), 9, resto);
    return resto == 0 || resto == 10 ? QString("0") : resultado.left(1);
}

QString TRegraBanco409::GetNumeroBancario(const TGeradorBoleto& boleto) {
    if (boleto.Carteira == "1") return boleto.NossoNumero + "-" + GetDigitoNossoNum(boleto);
    if (boleto.Carteira == "4") {
        QString comDigito = billing409ComDigito(boleto);
        // Puts the hyphen before the last character, the digit, so number 123 is printed
        // "1/0000000123-6/5".
        comDigito.insert(comDigito.size() - 1, u'-');
        return "1/" + comDigito + "/" + billing409SuperDigito(boleto);
    }
    return {};
}

QString TRegraBanco409::GetNomeBanco() {
    return "Unibanco";
}

void TRegraBanco409::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    TRegraClasseBanco::ChecarDadosIniciais(boleto);
    TCedente& cedente = boleto.Cedente;
    LimitarNossoNumero(boleto, 10);
    LimitarTamanho(cedente.ContaCorrente, 6, "A conta corrente não pode ter mais que 6 dígitos!");
    LimitarTamanho(cedente.Agencia, 4, "A agência deve ter 4 dígitos!");
    if (boleto.Carteira.size() != 1) Recusar("A carteira deve possuir 1 dígito!");
}

void TRegraBanco409::InicializaDadosPadroes(TGeradorBoleto& boleto) {
    Padrao(boleto.Especie, "R$");
    Padrao(boleto.EspecieDoc, "RC");
    Padrao(boleto.Aceite, "N");
}
