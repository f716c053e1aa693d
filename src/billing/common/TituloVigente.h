#pragma once

#include <QString>

// The condition that a borderô title row (alias `bi`) still holds its title: no later row of the same
// title, which only a purchase made after the client bought it back creates.
inline QString Titulo_Vigente(const QString& bi = "BI") {
    return "not exists (select 1 from TBL_BORDERO_ITENS N where N.CHCHEQUE = " + bi +
           ".CHCHEQUE and N.CODIGO > " + bi + ".CODIGO)";
}
