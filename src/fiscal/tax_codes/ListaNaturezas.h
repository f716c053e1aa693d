#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

// The operation-nature lists of the fiscal windows' CFOP boxes: rows CODIGO and NUM_DESC (the CFOP, " - "
// and the description), ordered by CFOP.
namespace ListaNaturezas {

// The kinds of nature (TBL_NATUREZA_OP.TIPO).
inline constexpr const char* SaidaDentroEstado = "SDE";
inline constexpr const char* SaidaForaEstado = "SFE";
inline constexpr const char* SaidaExterior = "SEX";
inline constexpr const char* EntradaDentroEstado = "EDE";
inline constexpr const char* EntradaForaEstado = "EFE";
inline constexpr const char* EntradaExterior = "EEX";

// The CFOPs of the transport service.
const QStringList& CfopsTransporte();

// Opens `q` (closing it first) on the active natures of one kind.
void AbreTipo(db::Query& q, const QString& tipo);
// Closes `q` and gives it the statement of AbreTipo, to be opened later.
void PreparaTipo(db::Query& q, const QString& tipo);
// On every active nature.
void AbreAtivas(db::Query& q);
// On every nature, active or not.
void AbreTodas(db::Query& q);
// On the active natures of the transport service.
void AbreTransporte(db::Query& q);

} // namespace ListaNaturezas
