#pragma once

#include "ListWidgets.h"
#include "LtModeloU.h"

#include <QColor>
#include <QString>
#include <optional>

// What the lists of installments share: the row colours by type and state, the re-read at each activation,
// the count of an installment's live items and its soft deletion.
class TFLtMovimentoComum : public TFLtModelo {
    Q_OBJECT
public:
    // The row colours of a movement list: text by type, background by state; a selected row filled with
    // its type's colour.
    static std::optional<list_widgets::ListGridModel::RowColours>
    Cores_Linha(const QString& tipoDC, const QString& baixa, const QString& custodia, bool selecionada);
    // Text colour of a type: "D" red, "C" blue, "I" maroon.
    static QColor Cor_Tipo(const QString& tipoDC);

    static inline const QString Msg_Itens_Vivos =
        QStringLiteral("Não é possível Excluir existem Itens em sua Movimentação");

protected:
    // The list on `spec` with the selection options and legend samples given, its rows coloured.
    TFLtMovimentoComum(const ListSpec& spec, const QList<OpcaoSelecao>& opcoes,
                       const QList<AmostraLegenda>& amostras);

    // Changes made in other windows show: commits, reopens and returns to the same installment.
    void FormActivate() override;
    // The installment under the cursor when it may be deleted from a list; 0 after telling why not (an
    // empty list, an installment of a document).
    int Parcela_A_Excluir();
    // The live items of the installment and of a transfer's other movement, which is deleted with it;
    // counted on the list's transaction after committing it.
    int Itens_Vivos(int codMovimento);
    // Soft-deletes the installment (and its live items, and a transfer's other movement) in one
    // transaction, then re-reads the list.
    void Exclui_Parcela(int codMovimento);
};
