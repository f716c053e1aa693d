/*
 * Holds the checks and text helpers shared by the bank rules. Refusals leave as EGeradorBoleto
 * exceptions, so code after a failed check does not run and callers need no result to test. The
 * length helpers change the slip in place, which is why the banks' texts can rely on fixed widths
 * once the checks have run.
 */
#include "TRegraClasseBanco.h"

#include "BoletoDigitos.h"
#include "EGeradorBoleto.h"
#include "TGeradorBoleto.h"

void TRegraClasseBanco::ChecarDadosIniciais(TGeradorBoleto& boleto) {
    if (boleto.NossoNumero.trimmed().isEmpty()) Recusar("Nosso Número não informado!");
    if (!boleto.Vencimento.isValid()) Recusar("Data de vencimento não informada!");
    // Compares with a zero amount, so this refuses a value that was left unset or set to zero.
    if (boleto.Valor == db::Money()) Recusar("Valor do boleto não informado!");
    if (boleto.Instrucoes.size() > kMaximoInstrucoes) Recusar(MsgInstrucoesDemais());
}

QString TRegraClasseBanco::MsgInstrucoesDemais() {
    return QString("Instruções não pode ter mais de %1 linhas").arg(kMaximoInstrucoes);
}

QString TRegraClasseBanco::Digitos(const QString& valor, const QString& propriedade) {
    // Compares with "0" to "9" directly, because QChar::isDigit also accepts decimal digits of
    // other scripts. An empty value passes and is returned empty.
    for (QChar c : valor)
        if (c < u'0' || c > u'9')
            throw EGeradorBoleto(QString("O campo %1 deve conter somente dígitos!").arg(propriedade));
    return valor;
}

QString TRegraClasseBanco::NumeroAgencia(const TGeradorBoleto& boleto, int largura) {
    const QString agencia = boleto.Cedente.Agencia.trimmed();
    if (!SomenteDigitos(agencia)) throw EGeradorBoleto("O campo Agencia deve conter somente dígitos!");
    qsizetype zeros = 0;
    // Stops before the last character, so "0000" keeps one zero and is padded back to "0000". With
    // a width of 4, "00123" becomes "0123".
    while (zeros < agencia.size() - 1 && agencia.at(zeros) == u'0')
        ++zeros;
    return PreencherEsquerda(agencia.mid(zeros), largura, u'0');
}

QString TRegraClasseBanco::DigitoDuplo(const QString& base) {
    int d1 = Modulo10(base).toInt();
    int resto = 0;
    QString d2 = Modulo11(base + QString::number(d1), 7, resto);
    // Raising D1 by one moves the remainder, so this ends at once.
    for (int tentativas = 0; resto == 1 && tentativas < 10; ++tentativas) {
        // With a remainder of 1 the second digit would be 10, so D1 moves on, from 9 back to 0.
        // Ten attempts cover the ten values D1 can have.
        d1 = d1 == 9 ? 0 : d1 + 1;
        d2 = Modulo11(base + QString::number(d1), 7, resto);
    }
    return QString::number(d1) + d2;
}

void TRegraClasseBanco::Padrao(QString& valor, const QString& padrao) {
    // A text made of blanks is not empty and keeps its value.
    if (valor.isEmpty()) valor = padrao;
}

void TRegraClasseBanco::LimitarTamanho(QString& valor, int tamanho, const QString& mensagem) {
    if (valor.size() > tamanho) Recusar(mensagem);
    // Reached just when the length is within the limit, since Recusar throws. With a size of 7,
    // "123" becomes "0000123" in the caller's own field.
    valor = PreencherEsquerda(valor, tamanho, u'0');
}

void TRegraClasseBanco::LimitarNossoNumero(TGeradorBoleto& boleto, int tamanho) {
    LimitarTamanho(boleto.NossoNumero, tamanho,
                   QString("O tamanho do NossoNúmero não pode ser maior que %1 caracteres!").arg(tamanho));
}

void TRegraClasseBanco::ExigirAgencia(const TGeradorBoleto& boleto) {
    if (boleto.Cedente.Agencia.isEmpty()) Recusar("Defina a agência bancária!");
}

void TRegraClasseBanco::Recusar(const QString& mensagem) {
    throw EGeradorBoleto(mensagem);
}
