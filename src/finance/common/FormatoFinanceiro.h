#pragma once

#include "Money.h"

#include <QString>

#include <optional>

// An amount in the "#.00" format of the financial windows: rounded to cents, comma, no digit before the
// comma for an amount under one (",50", "-,50").
QString Formato_Ponto00(db::Money valor);

// The amount typed in an amount box, read as every amount input reads it: "1.500" is 1500, "6.5" is 6,5,
// "1.234,56" is 1234,56. Empty for a text without a number.
std::optional<db::Money> Valor_Digitado(const QString& texto);
