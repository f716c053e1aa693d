#pragma once

#include <QColor>
#include <QString>

class TFLtModelo;

// The financial lists' "Seleciona:" strip by group type ("Todas", "Despesa", "Receita", "Investimento")
// and their row colours: text by the group type in `campoTipo` (expense red, revenue blue, investment
// maroon), the selected row filled with that colour and written in white.
namespace selecao_tipos_grupo {

QColor Cor_Tipo(const QString& tipo);
// `juncao` is the list's fixed condition without a type; each type adds " AND G.TIPO = '?'" to it.
void Monta(TFLtModelo& lista, const QString& juncao, const QString& campoTipo);

} // namespace selecao_tipos_grupo
