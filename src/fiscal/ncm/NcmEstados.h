#pragma once

#include "Transaction.h"

#include "Money.h"

#include <QString>
#include <QVector>

namespace db {
class Database;
}

// The rules of an NCM/SH code and of its rows per state, apart from any window.
namespace ncm {

// Digits only, 2 or 8 of them.
bool codigoValido(const QString& codigo);
inline const QString kCodigoInvalido = QStringLiteral("O NCM/SH deve ser de 2 ou 8 dígitos !!!");

// One state row as the editor shows it; a group key of 0 is no group.
struct LinhaEstado {
    QString estado;
    QString st = "N";
    db::Money aliquota;
    db::Money iva;
    int grupoDistribuidor = 0;
    int grupoConsumidorFinal = 0;
    int grupoDevolucao = 0;
    bool operator==(const LinhaEstado&) const = default;
};

// A rate or margin as stored: two decimals, halves away from zero.
inline db::Money arredonda(db::Money valor) {
    return valor.rounded(2);
}

// The first row's marker, rate and margin on every row, and each of its groups only where it has one.
void copiaPrimeira(QVector<LinhaEstado>& linhas);

// Inserts, on one transaction of its own, a row ("N", 0, 0, no groups) for every state of the
// municipality table the NCM lacks, "EX" included, in the states' order: all of them or none. Returns
// how many were inserted.
int geraLinhasEstado(db::Database* database, int ncm, db::WriteKind tipo);

} // namespace ncm
