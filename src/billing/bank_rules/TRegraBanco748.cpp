/*
 * Builds the texts of a bank 748 slip, whose nosso número includes the two-digit year of
 * generation. GetDigitoNossoNum and GetNumeroBancario share the cached year, and GetCampoLivre
 * reuses the printed number with its separators removed. The year, the "2" after it and the
 * 5-digit padding therefore have to stay the same in the digit and in the printed text.
 */
#include "TRegraBanco748.h"

#include "BoletoDigitos.h"
#include "Clock.h"
#include "TGeradorBoleto.h"

QString TRegraBanco748::ano() {
    // Keeping the first reading stops the number and its digit from using different years when the
    // date changes during a generation. Padding turns year 7 into "07".
    if (ano_.isEmpty()) ano_ = QString::number(os::Clock::today().year() % 100).rightJustified(2, u'0');
    return ano_;
}

QString TRegraBanco748::GetCampoLivre(const TGeradorBoleto& boleto) {
    QString numero = GetNumeroBancario(boleto);
    // "yy/2nnnnn-D" becomes nine digits. With the leading "31", the closing "10" and the final
    // digit that makes 14, so the agency and CodigoCedente have to fill 11 positions together for
    // a field of 25.
    numero.remove(u',').remove(u'-').remove(u'.').remove(u'/');
    const QString base = "3" + QString("1") + numero + Digitos(boleto.Cedente.Agencia, "Agencia") +
                         Digitos(boleto.Cedente.CodigoCedente, "CodigoCedente") + "1" + "0";
    int resto = 0;
    Modulo11(base, 9, resto);
    // Remainders 0 and 1 would give 11 and 10, which do not fit one position, so both become "0";
    // a remainder of 4 gives 7.
    return base + (resto == 0 || resto == 1 ? QString("0") : QString::number(11 - resto));
}

QString TRegraBanco748::GetCodigoBanco() {
    return "748";
}

QString TRegraBanco748::GetCodigoBancoComDigito() {
    return "748-X";
}

QString TRegraBanco748::FormataAgencCodigoCedente(const TGeradorBoleto& boleto) {
    const QString& agencia = boleto.Cedente.Agencia;
    // Splits the agency after its fourth character: "123456" is printed as "1234.56", followed by
    // the code.
    return agencia.mid(0, 4) + "." + agencia.mid(4, 2) + "." + boleto.Cedente.CodigoCedente;
}

QString TRegraBanco748::GetDigitoNossoNum(const TGeradorBoleto& boleto) {
    int resto = 0;
    const QString resultado = Modulo11(
        Digitos(boleto.Cedente.Agencia, "Agencia") + Digitos(boleto.Cedente.CodigoCedente, "CodigoCedente") +
            ano() + "2" + PreencherEsquerda(Digitos(boleto.NossoNumero, "NossoNumero"), 5, u'0'),
        9, resto);
    return resultado == "10" ? QString("0") : resultado;
}

QString TRegraBanco748::GetNumeroBancario(const TGeradorBoleto& boleto) {
    return ano() + "/2" + PreencherEsquerda(Digitos(boleto.NossoNumero, "NossoNumero"), 5, u'0') + "-" +
           GetDigitoNossoNum(boleto);
}

QString TRegraBanco748::GetNomeBanco() {
    return "SICREDI";
}

void TRegraBanco748::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    TRegraClasseBanco::ChecarDadosIniciais(boleto);
}

void TRegraBanco748::InicializaDadosPadroes(TGeradorBoleto& boleto) {
    Padrao(boleto.Especie, "R$");
    Padrao(boleto.EspecieDoc, "DI");
    Padrao(boleto.Aceite, "N");
    Padrao(boleto.LocalPagamento, "PAGÁVEL PREFERENCIALMENTE NAS COOP. DE CREDITO DO SICREDI");
}
