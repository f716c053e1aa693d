/*
 * Gives a financial list its type filter and its row colours in one call, with Cor_Tipo feeding
 * both so that strip and rows agree.
 */
#include "SelecaoTiposGrupo.h"

#include "DbGrid.h"
#include "ListWidgets.h"
#include "LtModeloU.h"

namespace selecao_tipos_grupo {

QColor Cor_Tipo(const QString& tipo) {
    if (tipo == "D") return Qt::red;
    if (tipo == "C") return Qt::blue;
    if (tipo == "I") return QColor(0x80, 0x00, 0x00);
    return Qt::black;
}

void Monta(TFLtModelo& lista, const QString& juncao, const QString& campoTipo) {
    auto opcao = [&juncao](const char* tipo) {
        const QString condicao = QString("G.TIPO = '%1'").arg(QLatin1String(tipo));
        // An OR at the top level of juncao needs its own brackets, because AND binds tighter in
        // SQL.
        return juncao.isEmpty() ? condicao : juncao + " AND " + condicao;
    };
    lista.Monta_Selecao(
        {{"Todas", juncao}, {"Despesa", opcao("D")}, {"Receita", opcao("C")}, {"Investimento", opcao("I")}},
        {{"Despesa", Qt::white, Cor_Tipo("D"), 1},
         {"Receita", Qt::white, Cor_Tipo("C"), 2},
         {"Investimento", Qt::white, Cor_Tipo("I"), 3}});
    auto* model = static_cast<list_widgets::ListGridModel*>(lista.Grid1->queryModel());
    // The model keeps this function and calls it after Monta has returned, so campoTipo is
    // captured by copy; a reference would dangle.
    model->rowColours = [model,
                         campoTipo](int row) -> std::optional<list_widgets::ListGridModel::RowColours> {
        const QColor cor = Cor_Tipo(model->value(row, campoTipo).toString());
        if (row == model->currentRow()) return list_widgets::ListGridModel::RowColours{cor, Qt::white};
        return list_widgets::ListGridModel::RowColours{Qt::white, cor};
    };
    lista.Selecao_Colorida();
}

} // namespace selecao_tipos_grupo
