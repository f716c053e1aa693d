#pragma once

#include "ListWidgets.h"
#include "LtModeloU.h"

// "Listagem de Orçamentos": the budgets with their customer and vehicle, newest first, the three status
// selections with their legend, converted rows in light 3-D, the budget editor for new and existing
// budgets, and the deletion of a budget with its lines.
class TFLtOrcamento : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtOrcamento();

    // The colours of a row: converted light 3-D, the selected row blue with white text; none for the others.
    static std::optional<list_widgets::ListGridModel::RowColours> Cores_Linha(const QString& virouOS,
                                                                              bool selecionada);

    // Every question first (the lines, "Tem certeza que deseja excluir?"), then one
    // transaction removes the lines and the budget. True when the budget was deleted (or was gone already).
    bool Exclui_Orcamento(int codigo);

protected:
    void spExcluirClick() override;
    void FormShow() override;
    TFCadModelo* createEditor() override;
};
