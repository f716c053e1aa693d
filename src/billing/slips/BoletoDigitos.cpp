/*
 * Computes the check digits of slips and barcodes and pads or tests digit strings. The three check
 * digit functions walk from right to left and read through billingDigitValue, which throws on a
 * non-digit.
 */
#include "BoletoDigitos.h"

#include "EGeradorBoleto.h"

namespace {

int billingDigitValue(const QString& texto, qsizetype i) {
    const QChar c = texto.at(i);
    if (c < u'0' || c > u'9')
        throw EGeradorBoleto(QString("O texto \"%1\" deve conter somente dígitos!").arg(texto));
    return c.unicode() - u'0';
}

} // namespace

QString PreencherEsquerda(const QString& texto, int largura, QChar preenchimento) {
    const QString limpo = texto.trimmed();
    if (limpo.size() >= largura) return limpo;
    return QString(largura - limpo.size(), preenchimento) + limpo;
}

QString Modulo10(const QString& digitos) {
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        int produto = billingDigitValue(digitos, i) * peso;
        // Same as adding the two digits: 18 becomes 9. For "79" the sum is 9 + 7 = 16, so the
        // digit is 4.
        if (produto >= 10) produto -= 9;
        soma += produto;
        peso = peso == 2 ? 1 : 2;
    }
    return soma % 10 == 0 ? QString("0") : QString::number(10 - soma % 10);
}

QString Modulo11(const QString& digitos, int pesoBase, int& resto) {
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += billingDigitValue(digitos, i) * peso;
        peso = peso >= pesoBase ? 2 : peso + 1;
    }
    resto = soma % 11;
    // "123" with base 9 sums 6 + 6 + 4 = 16, remainder 5, digit 6. Remainder 1 gives "10", two
    // characters, which the caller can recognise by `resto`.
    return resto == 0 ? QString("0") : QString::number(11 - resto);
}

QChar DigitoCodigoBarras(const QString& codigoBarras) {
    int soma = 0;
    int peso = 2;
    for (qsizetype i = codigoBarras.size() - 1; i >= 0; --i) {
        // The check digit's own place: skipped without advancing the weight.
        if (i == 4) continue;
        soma += billingDigitValue(codigoBarras, i) * peso;
        peso = peso >= 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    if (r == 0 || r == 1 || r == 10) return u'1';
    return QChar(u'0' + (11 - r));
}

bool SomenteDigitos(const QString& texto) {
    if (texto.isEmpty()) return false;
    for (QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}
