/*
 * Rounds first, then cuts a lone zero before the comma, so 0,50 becomes ,50 while 10,50 stays
 * whole.
 */
#include "FormatoFinanceiro.h"

#include "RotinasU.h"

QString Formato_Ponto00(db::Money valor) {
    QString t = RoundN(valor, 2).toString(2);
    if (t.startsWith("0,")) t.remove(0, 1);
    if (t.startsWith("-0,")) t.remove(1, 1);
    return t;
}
