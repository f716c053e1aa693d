/*
 * Builds the texts of a bank 151 slip, whose free field is a 23-digit base closed by the two
 * digits of DigitoDuplo. Two preparation steps feed the later calls: InicializaDadosPadroes
 * derives the modality character used in the free field, and ChecarDadosIniciais pads the nosso
 * número to 7 digits. Both have to run before the texts are requested.
 */
#include "TRegraBanco151.h"

#include "BoletoDigitos.h"
#include "TGeradorBoleto.h"

namespace {

// "99" and the 7-digit nosso número.
QString billing151N9(const TGeradorBoleto& boleto) {
    // Relies on the nosso número being padded to 7 already. "0000123" gives "990000123", but an
    // unpadded "123" would give "000099123", with the zeros ahead of the "99".
    return PreencherEsquerda("99" + TRegraClasseBanco::Digitos(boleto.NossoNumero, "NossoNumero"), 9, u'0');
}

QString billing151Agencia(const TGeradorBoleto& boleto) {
    return PreencherEsquerda(TRegraClasseBanco::Digitos(boleto.Cedente.Agencia, "Agencia"), 4, u'0');
}

QString billing151Conta(const TGeradorBoleto& boleto, int largura) {
    return PreencherEsquerda(TRegraClasseBanco::Digitos(boleto.Cedente.ContaCorrente, "ContaCorrente"),
                             largura, u'0');
}

} // namespace

QString TRegraBanco151::GetCampoLivre(const TGeradorBoleto& boleto) {
    // 1 + 8 + 4 + 1 + 6 + 3 = 23 digits. The mid call drops the first "9" of the nine-digit
    // number, which the literal "9" puts back. The account takes 6 positions here and 7 in the
    // nosso número digit.
    const QString base = "9" + billing151N9(boleto).mid(1, 8) + billing151Agencia(boleto) +
                         digitoModalidade_ + billing151Conta(boleto, 6) + GetCodigoBanco();
    return base + DigitoDuplo(base);
}

QString TRegraBanco151::GetCodigoBanco() {
    return "151";
}

QString TRegraBanco151::GetCodigoBancoComDigito() {
    return "151-1";
}

QString TRegraBanco151::FormataAgencCodigoCedente(const TGeradorBoleto& boleto) {
    return NumeroAgencia(boleto, 4) + " " + boleto.Cedente.Banco151.ModalidadeConta + " " +
           billing151Conta(boleto, 7) + " " + boleto.Cedente.DigitoContaTexto();
}

QString TRegraBanco151::GetDigitoNossoNum(const TGeradorBoleto& boleto) {
    const QString digitos =
        billing151Agencia(boleto) + Digitos(boleto.Cedente.Banco151.ModalidadeConta, "ModalidadeConta") +
        billing151Conta(boleto, 7) + Digitos(boleto.Cedente.DigitoContaTexto(), "DigitoContaCorrente") +
        billing151N9(boleto);
    // One weight for each of the 23 digits: agency 4, modality 2, account 7, account digit 1 and
    // number 9. The sequence is not a plain repetition of 3197, so the order and widths of the
    // parts must stay as they are.
    static const QString pesos = "31973197319731319731973";
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i)
        soma += (digitos.at(i).unicode() - u'0') * (pesos.at(i % pesos.size()).unicode() - u'0');
    // The distance to the next multiple of ten: a sum of 123 gives 7, and 120 gives 0 instead of
    // 10.
    return QString::number(soma % 10 == 0 ? 0 : 10 - soma % 10);
}

QString TRegraBanco151::GetNumeroBancario(const TGeradorBoleto& boleto) {
    return billing151N9(boleto) + "-" + GetDigitoNossoNum(boleto);
}

QString TRegraBanco151::GetNomeBanco() {
    return "NossaCaixa";
}

void TRegraBanco151::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    TRegraClasseBanco::ChecarDadosIniciais(boleto);
    const TCedente& cedente = boleto.Cedente;
    if (cedente.Banco151.ModalidadeConta.size() != 2)
        Recusar("Para Nossa Caixa, é necessário informar a Modalidade da Conta com 2 caracteres!");
    if (cedente.ContaCorrente.trimmed().isEmpty())
        Recusar("Para Nossa Caixa, é necessário informar a conta corrente!");
    if (cedente.DigitoContaCorrente.isNull())
        Recusar("Para Nossa Caixa, é necessário informar o dígito da conta corrente!");
    LimitarTamanho(boleto.NossoNumero, 7, "O tamanho do NossoNúmero deve ter no máximo 7 caracteres!");
    ExigirAgencia(boleto);
}

void TRegraBanco151::InicializaDadosPadroes(TGeradorBoleto& boleto) {
    Padrao(boleto.Especie, "R$");
    Padrao(boleto.Carteira, "CIDENT");
    Padrao(boleto.Aceite, "N");
    const QString& modalidade = boleto.Cedente.Banco151.ModalidadeConta;
    // Takes the second character of the modality, so "01" gives "1"; a one-character modality
    // gives that character. An empty one leaves the field null and is refused by
    // ChecarDadosIniciais.
    if (!modalidade.isEmpty()) digitoModalidade_ = modalidade.at(modalidade.size() >= 2 ? 1 : 0);
}
