#pragma once

#include <QChar>
#include <QString>

// Check-digit helpers of the bank slips. Their texts must hold decimal digits only; another
// character raises EGeradorBoleto (the bank rules refuse such values first, naming the field).

// The trimmed text with pad characters in front up to `largura`; a longer text is returned whole.
QString PreencherEsquerda(const QString& texto, int largura, QChar preenchimento = u'0');

// Weights 2, 1, 2, 1... from the right, products of 10 or more less 9; "0" for a sum multiple of 10,
// else 10 - sum mod 10.
QString Modulo10(const QString& digitos);

// Weights 2 to pesoBase from the right, cycling; resto = sum mod 11. "0" when resto is 0, else the
// text of 11 - resto ("10" when resto is 1).
QString Modulo11(const QString& digitos, int pesoBase, int& resto);

// The general check digit of a 44-digit barcode: weights 2 to 9 from the right over every character
// but the fifth; "1" when sum mod 11 is 0, 1 or 10, else 11 - (sum mod 11).
QChar DigitoCodigoBarras(const QString& codigoBarras);

// Whether the text is non-empty and made of decimal digits only.
bool SomenteDigitos(const QString& texto);
