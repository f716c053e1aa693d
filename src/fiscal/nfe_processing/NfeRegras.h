#pragma once

#include "Money.h"

#include <QString>
#include <QStringList>

#include <optional>

// The NF-e editor's rules that need no window: what each state shows and allows, the transport fields a
// filled transport field makes required, the retained transport ICMS and the volumes' quantity.
namespace NfeRegras {

// Only notes awaiting validation ("N") or sending ("G") may be changed or deleted.
bool alteravel(const QString& estado);

// What the editor shows for a note's STATUS_NFE_CURTO.
struct Estado {
    QString painel; // the state panel's text
    QString cor;    // its colour, as a style sheet colour
    QString botao;  // the caption of "Gerar NFe"
    bool exclui = false;
    bool email = false;
    bool desvincula = false;
};
// Without a known code: the panel's "NF-e Não Gerada".
Estado estado(const QString& codigo);

// The transport fields of a note, as typed.
struct Transporte {
    bool cfop = false, municipio = false;
    bool placaVeiculo = false, ufVeiculo = false;
    bool placaReboque = false, ufReboque = false;
    db::Money valorServico, baseRetencao, aliquotaRetencao;
};
// The optional transport columns and the ones a filled transport field makes required.
const QStringList& camposTransporte();
QStringList obrigatorios(const Transporte& t);

// VICMSRET_TRANSP_X15: base × rate / 100, rounded once to the cent.
db::Money icmsRetido(db::Money base, db::Money aliquota);
// QTDVOL_X27: a whole number of volumes.
db::Money quantidadeVolumes(db::Money quantidade);

// The origin document of a note: its table, its editor's class and the noun of the unlink message.
struct Origem {
    QString tabela;
    QString editor;
    QString desvinculada; // "NFe desvinculada da venda de nº " …
};
std::optional<Origem> origem(const QString& letra);

} // namespace NfeRegras
