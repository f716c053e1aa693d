#pragma once

#include <QString>
#include <QStringList>

// The value panels of one page of the ICMS tax-group editor and the columns its CST or CSOSN requires.
namespace PaineisCstIcms {

// The page's value panels and columns, one bit each.
enum Valor : unsigned {
    ModBC = 1u << 0,       // base mode
    AliqICMS = 1u << 1,    // ICMS rate
    RedBC = 1u << 2,       // base reduction
    ModBCST = 1u << 3,     // ST base mode
    MargemST = 1u << 4,    // ST margin
    RedBCST = 1u << 5,     // ST base reduction
    AliqST = 1u << 6,      // ST rate
    BCOperacao = 1u << 7,  // own-operation base share
    CreditoSN = 1u << 8,   // Simples Nacional credit rate
    AliqOutraUF = 1u << 9, // the other state's rate, on the other-state page only
};

struct Regra {
    unsigned paineis = 0;      // panels shown
    unsigned obrigatorios = 0; // columns required
};

// The choices of the base mode and of the ST base mode, in code order ("0 - ..."), as the tax groups and
// the NF-e items show them.
const QStringList& ModosBC();
const QStringList& ModosBCST();
// The codes of those choices: each one's first character.
QStringList Codigos(const QStringList& modos);

// What a code shows and requires on a page; `foraEstado` for the other-state page. A code the table does
// not know shows and requires nothing.
Regra Para(const QString& cst, bool foraEstado);

} // namespace PaineisCstIcms
