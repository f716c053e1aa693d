/*
 * Builds the slip fields for bank 033 in two layouts, chosen by the length of the client code: 11
 * characters for the long one, 7 for the other. That one test decides the padding of the number,
 * the check digit method, the free field and the printed code, so the parts must change together.
 * ChecarDadosIniciais refuses other lengths.
 */
#include "TRegraBanco033.h"

#include "BoletoDigitos.h"
#include "TGeradorBoleto.h"

namespace {

bool billing033Longo(const TGeradorBoleto& boleto) {
    return boleto.Cedente.CodigoCedente.size() == 11;
}

QString billing033NossoNumero(const TGeradorBoleto& boleto) {
    return PreencherEsquerda(TRegraClasseBanco::Digitos(boleto.NossoNumero, "NossoNumero"),
                             billing033Longo(boleto) ? 7 : 12, u'0');
}

} // namespace

// Both layouts fill 25 positions. Long: 11 + 7 + 2 + 3 = 23, plus two check digits over those 23.
// Short: "9", 7 for the code, 13 for the number with its digit, "0" and a three-digit wallet.
QString TRegraBanco033::GetCampoLivre(const TGeradorBoleto& boleto) {
    const QString codigo = Digitos(boleto.Cedente.CodigoCedente, "CodigoCedente");
    if (billing033Longo(boleto)) {
        const QString base = codigo + billing033NossoNumero(boleto) + "00" + GetCodigoBanco();
        return base + DigitoDuplo(base);
    }
    return "9" + codigo +
           PreencherEsquerda(billing033NossoNumero(boleto) + GetDigitoNossoNum(boleto), 13, u'0') + "0" +
           Digitos(boleto.Carteira, "Carteira");
}

QString TRegraBanco033::GetCodigoBanco() {
    return "033";
}

QString TRegraBanco033::GetCodigoBancoComDigito() {
    return "033-7";
}

QString TRegraBanco033::FormataAgencCodigoCedente(const TGeradorBoleto& boleto) {
    const QString& codigo = boleto.Cedente.CodigoCedente;
    // Code 12345678901 is printed as 123.45.67890.1.
    if (billing033Longo(boleto))
        return codigo.mid(0, 3) + "." + codigo.mid(3, 2) + "." + codigo.mid(5, 5) + "." + codigo.mid(10, 1);
    return boleto.Cedente.Agencia + " " + codigo;
}

QString TRegraBanco033::GetDigitoNossoNum(const TGeradorBoleto& boleto) {
    if (billing033Longo(boleto)) {
        // Weights 7, 3, 1, 9 from the left, repeated.
        const QString digitos = NumeroAgencia(boleto, 3) + billing033NossoNumero(boleto);
        // Agency 123 and number 0000001 give 7 + 6 + 3 + 3 = 19, so the digit is 10 - 9 = 1. A sum
        // ending in 0 gives 0, since 10 would take two places.
        static const int pesos[] = {7, 3, 1, 9};
        int soma = 0;
        for (qsizetype i = 0; i < digitos.size(); ++i)
            soma += (digitos.at(i).unicode() - u'0') * pesos[i % 4];
        return QString::number(soma % 10 == 0 ? 0 : 10 - soma % 10);
    }
    int resto = 0;
    // Just the remainder is used here. Remainder 4 gives 7; 0 and 1 would give 11 and 10, so they
    // become 0, and 10 gives 1.
    Modulo11(billing033NossoNumero(boleto), 9, resto);
    if (resto == 10) return "1";
    if (resto == 0 || resto == 1) return "0";
    return QString::number(11 - resto);
}

QString TRegraBanco033::GetNumeroBancario(const TGeradorBoleto& boleto) {
    return NumeroAgencia(boleto, 3) + " " + billing033NossoNumero(boleto) + "-" + GetDigitoNossoNum(boleto);
}

QString TRegraBanco033::GetNomeBanco() {
    return "Santander";
}

void TRegraBanco033::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    TRegraClasseBanco::ChecarDadosIniciais(boleto);
    const qsizetype tamanho = boleto.Cedente.CodigoCedente.size();
    if (tamanho != 7 && tamanho != 11) Recusar("O código do cedente deve ter 7 ou 11 dígitos!");
    // The wallet is checked for the short layout alone, because the long free field does not
    // contain it.
    if (tamanho == 11) {
        LimitarNossoNumero(boleto, 7);
    } else {
        LimitarNossoNumero(boleto, 12);
        if (boleto.Carteira != "101" && boleto.Carteira != "102" && boleto.Carteira != "201")
            Recusar("A carteira deve ser 101 (Cobrança Simples Rápida COM Registro),\r"
                    "102 (Cobrança simples SEM Registro) ou 201 (Penhor)");
        if (boleto.Cedente.DigitoContaCorrente.isNull()) Recusar("Informe o dígito da conta corrente.");
    }
    // Both layouts need the agency, which starts the printed bank number.
    ExigirAgencia(boleto);
}

void TRegraBanco033::InicializaDadosPadroes(TGeradorBoleto& boleto) {
    Padrao(boleto.Especie, "R$");
    Padrao(boleto.EspecieDoc, "DM - CI");
    Padrao(boleto.Aceite, "N");
    Padrao(boleto.Carteira, "COB");
}
