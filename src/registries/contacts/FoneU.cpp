/*
 * Strips blanks and punctuation from phone text and lays out ten digits as a landline: 1133334444
 * becomes "(11) 3333-4444".
 */
#include "FoneU.h"

QString Digitos_Fone(const QString& fone) {
    QString out;
    for (QChar c : fone)
        if (c != ' ' && c != '(' && c != ')' && c != '-') out += c;
    return out;
}

std::optional<QString> Fone_Fixo(const QString& fone) {
    const QString d = Digitos_Fone(fone);
    if (d.size() != 10) return std::nullopt;
    return "(" + d.left(2) + ") " + d.mid(2, 4) + "-" + d.mid(6, 4);
}
