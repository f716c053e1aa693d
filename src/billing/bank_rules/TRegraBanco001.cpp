/*
 * Builds the number fields of a slip for bank 001: the free field, the printed bank number and
 * their check digits. The length of the convênio selects the layout, so ChecarDadosIniciais tests
 * that length and the size of NossoNumero that goes with it. The helpers above the methods reduce
 * both values to digits and pad them, which keeps the methods consistent.
 */
#include "TRegraBanco001.h"

#include "BoletoDigitos.h"
#include "TGeradorBoleto.h"

namespace {

// Remainder 10 has no single digit and is written as "X"; otherwise the first character of the
// Modulo11 result is used.
QString billing001Digit(const QString& digitos) {
    int resto = 0;
    const QString resultado = Modulo11(digitos, 9, resto);
    return resto == 10 ? QString("X") : resultado.left(1);
}

QString billing001Convenio(const TGeradorBoleto& boleto) {
    return TRegraClasseBanco::Digitos(boleto.Cedente.Banco001.Convenio, "Convenio");
}

QString billing001NossoNumero(const TGeradorBoleto& boleto, int largura) {
    return PreencherEsquerda(TRegraClasseBanco::Digitos(boleto.NossoNumero, "NossoNumero"), largura, u'0');
}

} // namespace

// The free field of a slip has 25 positions. Convênio 123456 with number 789 gives 6 digits, then
// 789 padded to 17, then "21". With 7 digits it is 6 zeros + 7 + 10 + a two-digit wallet. Other
// lengths return an empty string.
QString TRegraBanco001::GetCampoLivre(const TGeradorBoleto& boleto) {
    const QString convenio = billing001Convenio(boleto);
    const QString carteira = Digitos(boleto.Carteira, "Carteira");
    switch (convenio.size()) {
    case 4:
        return convenio + billing001NossoNumero(boleto, 7) + Digitos(boleto.Cedente.Agencia, "Agencia") +
               Digitos(boleto.Cedente.CodigoCedente, "CodigoCedente") + carteira;
    case 6:
        return convenio + billing001NossoNumero(boleto, 17) + "21";
    case 7:
        return "000000" + convenio + billing001NossoNumero(boleto, 10) + carteira;
    default:
        return {};
    }
}

QString TRegraBanco001::GetCodigoBanco() {
    return "001";
}

QString TRegraBanco001::GetCodigoBancoComDigito() {
    return "001-9";
}

QString TRegraBanco001::FormataAgencCodigoCedente(const TGeradorBoleto& boleto) {
    const QString codigo = Digitos(boleto.Cedente.CodigoCedente, "CodigoCedente");
    return boleto.Cedente.Agencia.left(4) + "/" + codigo + "-" + billing001Digit(codigo);
}

QString TRegraBanco001::GetDigitoNossoNum(const TGeradorBoleto& boleto) {
    return billing001Digit(PreencherEsquerda(billing001Convenio(boleto), 6, u'0') +
                           billing001NossoNumero(boleto, 5));
}

// A six-digit convênio is printed without a check digit. Otherwise convênio 1234 and number 56
// give "00123400056-" followed by the digit taken over those same 11 digits.
QString TRegraBanco001::GetNumeroBancario(const TGeradorBoleto& boleto) {
    const QString convenio = billing001Convenio(boleto);
    if (convenio.size() == 6) return convenio + billing001NossoNumero(boleto, 11);
    return PreencherEsquerda(convenio, 6, u'0') + billing001NossoNumero(boleto, 5) + "-" +
           GetDigitoNossoNum(boleto);
}

QString TRegraBanco001::GetNomeBanco() {
    return "Banco Brasil";
}

void TRegraBanco001::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    TRegraClasseBanco::ChecarDadosIniciais(boleto);
    const QString& convenio = boleto.Cedente.Banco001.Convenio;
    // An empty convênio has size 0, passes the two size tests and is refused by its own message
    // below.
    const qsizetype c = convenio.size();
    if (c == 4 && boleto.NossoNumero.size() > 7)
        Recusar("O tamanho do NossoNúmero não pode ser maior que 7 caracteres!");
    if ((c == 6 || c == 7) && boleto.NossoNumero.size() > 10)
        Recusar("O tamanho do NossoNúmero não pode ser maior que 10 caracteres!");
    if (convenio.isEmpty()) Recusar("É necessário informar o convênio!");
    if (c >= 8) Recusar("UNIT preparada apenas para convenios de até 7 dígitos!");
}

void TRegraBanco001::InicializaDadosPadroes(TGeradorBoleto& boleto) {
    Padrao(boleto.Especie, "R$");
    Padrao(boleto.Aceite, "N");
    // Two digits, as the seven-digit layout needs to reach 25 positions.
    Padrao(boleto.Carteira, "18");
}
