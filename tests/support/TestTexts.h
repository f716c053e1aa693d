#pragma once

#include "Money.h"

#include <QString>

// An exact amount from its text, for the tables of cases.
inline db::Money m(const QString& text) {
    return *db::Money::fromStoredText(text);
}

// The editors' message for an empty required field.
inline QString requiredMessage(const QString& label) {
    return "O campo \"" + label + "\" é de preenchimento obrigatório!";
}
