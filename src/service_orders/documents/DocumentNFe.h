#pragma once

#include <QString>

// What a document with an NF-e refuses: a change of its header or lines, a new line, a deletion.
enum class MudancaComNFe { Edicao, Inclusao, Exclusao };

// The one sentence of a change refused because the document already has an NF-e; `documento` names it as
// the sentence does ("O.S.", "Venda").
QString Recusa_Com_NFe(MudancaComNFe mudanca, const QString& documento);
