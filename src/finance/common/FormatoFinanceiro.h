#pragma once

#include "Money.h"

#include <QString>

// An amount in the "#.00" format of the financial windows: rounded to cents, comma, no digit before the
// comma for an amount under one (",50", "-,50").
QString Formato_Ponto00(db::Money valor);
