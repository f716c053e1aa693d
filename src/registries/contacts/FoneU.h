#pragma once

#include <QString>
#include <optional>

// Phone masks of the contact boxes.
inline const QString Mascara_Celular = "(99) 99999-9999;1;_";
inline const QString Mascara_Fixo = "(99) 9999-9999;1;_";

// The digits of a phone text (blanks, "(", ")" and "-" removed).
QString Digitos_Fone(const QString& fone);
// A phone of exactly ten digits in the landline form "(dd) dddd-dddd"; nothing for any other phone.
std::optional<QString> Fone_Fixo(const QString& fone);
