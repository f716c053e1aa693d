/*
 * Builds the texts of a bank 104 slip, such as the 25-digit free field and the printed numbers
 * with their digits, in one of three layouts chosen by the wallet. ChecarDadosIniciais has to run
 * first on the same object: it stores the wallet and, for SR2, the composed number that the other
 * methods read. Before that the stored wallet is empty, so the wallet-dependent methods return an
 * empty text.
 */
#include "TRegraBanco104.h"

#include "BoletoDigitos.h"
#include "TGeradorBoleto.h"

namespace {

const QString kSequencia1 = "000";
const QString kConstante1 = "2";
const QString kSequencia2 = "000";
const QString kConstante2 = "4";

// There is one position for the digit, so a Modulo11 result of "10" is written "0". The remainder
// is passed because the call needs it and is not used here.
QString billing104Digit(const QString& digitos) {
    int resto = 0;
    const QString resultado = Modulo11(digitos, 9, resto);
    return resultado == "10" ? QString("0") : resultado;
}

QString billing104Codigo(const TGeradorBoleto& boleto) {
    return TRegraClasseBanco::Digitos(boleto.Cedente.CodigoCedente, "CodigoCedente");
}

QString billing104NossoNumero(const TGeradorBoleto& boleto, int largura) {
    return PreencherEsquerda(TRegraClasseBanco::Digitos(boleto.NossoNumero, "NossoNumero"), largura, u'0');
}

} // namespace

QString TRegraBanco104::GetCampoLivre(const TGeradorBoleto& boleto) {
    const QString codigo = billing104Codigo(boleto);
    // 1 + 6 + 1 + 17 = 25 digits; the sum holds because the checks fix the code at 6 characters
    // for this wallet and at 5 for wallet 8, which adds up as 5 + 4 + 1 + 1 + 14.
    if (carteira_ == "SR1") return "1" + codigo + "9" + billing104NossoNumero(boleto, 17);
    if (carteira_ == "8")
        return codigo + PreencherEsquerda(Digitos(boleto.Cedente.Agencia, "Agencia"), 4, u'0') + "8" + "7" +
               billing104NossoNumero(boleto, 14);
    if (carteira_ == "SR2") {
        // The base has 6 + 1 + 3 + 1 + 3 + 1 + 9 = 24 digits, and the digit of the whole base
        // becomes the 25th.
        const QString base = codigo + billing104Digit(codigo) + kSequencia1 + kConstante1 + kSequencia2 +
                             kConstante2 + sequencia3_;
        return base + billing104Digit(base);
    }
    return {};
}

QString TRegraBanco104::GetCodigoBanco() {
    return "104";
}

QString TRegraBanco104::GetCodigoBancoComDigito() {
    return "104-0";
}

QString TRegraBanco104::FormataAgencCodigoCedente(const TGeradorBoleto& boleto) {
    const QString agencia = NumeroAgencia(boleto, 4);
    const QString codigo = billing104Codigo(boleto);
    if (carteira_ == "SR1") return agencia + "/" + codigo + "-" + billing104Digit(agencia + codigo);
    // The printed text has dots in ".870.000", while the digit is taken over the bare "870000".
    if (carteira_ == "8")
        return agencia + ".870.000" + codigo + "-" + billing104Digit(agencia + "870000" + codigo);
    if (carteira_ == "SR2") return agencia + "/" + codigo + "-" + billing104Digit(codigo);
    return {};
}

QString TRegraBanco104::GetDigitoNossoNum(const TGeradorBoleto& boleto) {
    // The leading "9" or "8" is part of the digit's input, and GetNumeroBancario prints the same
    // prefix.
    if (carteira_ == "SR1") return billing104Digit("9" + billing104NossoNumero(boleto, 17));
    if (carteira_ == "8") return billing104Digit("8" + billing104NossoNumero(boleto, 14));
    if (carteira_ == "SR2") return billing104Digit(numeroSigcb_);
    return {};
}

QString TRegraBanco104::GetNumeroBancario(const TGeradorBoleto& boleto) {
    if (carteira_ == "SR1") return "9" + billing104NossoNumero(boleto, 17) + "-" + GetDigitoNossoNum(boleto);
    if (carteira_ == "8") return "8" + billing104NossoNumero(boleto, 14) + "-" + GetDigitoNossoNum(boleto);
    if (carteira_ == "SR2") return numeroSigcb_ + "-" + GetDigitoNossoNum(boleto);
    return {};
}

QString TRegraBanco104::GetNomeBanco() {
    return "Caixa";
}

void TRegraBanco104::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    TRegraClasseBanco::ChecarDadosIniciais(boleto);
    carteira_ = boleto.Carteira;
    const qsizetype codigo = boleto.Cedente.CodigoCedente.size();
    if (carteira_ == "SR1") {
        LimitarNossoNumero(boleto, 17);
        if (codigo != 6) Recusar("O Código do Cedente deve ter 6 caracteres!");
        ExigirAgencia(boleto);
    } else if (carteira_ == "8") {
        LimitarNossoNumero(boleto, 14);
        if (codigo != 5) Recusar("O Código do Cedente deve ter 5 caracteres!");
        ExigirAgencia(boleto);
    } else if (carteira_ == "SR2") {
        LimitarNossoNumero(boleto, 9);
        if (codigo != 6) Recusar("O Código do Cedente deve ter 6 caracteres!");
        ExigirAgencia(boleto);
        // Must follow LimitarNossoNumero, which pads to 9 digits in place. "123" becomes
        // "000000123", and the composed number is "24" + "000000" + "000000123", 17 digits.
        sequencia3_ = Digitos(boleto.NossoNumero, "NossoNumero");
        numeroSigcb_ = kConstante1 + kConstante2 + kSequencia1 + kSequencia2 + sequencia3_;
    } else {
        Recusar("Somente as carteiras SR1 (MODO SINCO) ou SR2 (MODO SIGCB) são suportadas!");
    }
}

void TRegraBanco104::InicializaDadosPadroes(TGeradorBoleto& boleto) {
    Padrao(boleto.Especie, "R$");
    Padrao(boleto.Aceite, "N");
}
