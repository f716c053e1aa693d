#pragma once

#include "Money.h"

#include <QString>

// Amounts and numbers in words as the receipts, trade bills and promissory notes print them.

// The amount in words closed by ".", e.g. "Um Real."; 0 gives an empty text. An amount below 0 or
// above 999.999,99 tells the user in a plain message box and gives an empty text.
QString valor_extenso(db::Money amount);

// A whole number (a day, a year) in words, followed by one blank unless its last three digits are
// "000": 15 is "Quinze ", 2000 is "Dois Mil". Outside 0..999.999 the text is empty.
QString num_extenso(int number);
