#pragma once

#include "ListWidgets.h"
#include "LtModeloU.h"

class QToolButton;

// "Listagem - Compras (Entrada Estoque)": the purchases (never goods entries or returns) with their
// supplier and condition, newest first; all, paid or unpaid ones, coloured by their payment; the report
// dialog, the payables list and the deletion of a purchase with its movement and lines.
class TFLtCompra : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtCompra();

    // The fixed condition of every selection: purchases only.
    static const QString Filtro_Compras;

    // A paid purchase blue on light 3-D, any other red on white; the selected row white on blue (paid) or
    // red.
    static list_widgets::ListGridModel::RowColours Cores_Linha(const QString& pag, bool selecionada);

    QToolButton* SpOsareceber; // "Compras à Pagar"

    void spImprimeClick();
    void SpOsareceberClick();

protected:
    void spExcluirClick() override;
    void FormShow() override;
    TFCadModelo* createEditor() override;

private:
    void atualizaBotoes();
    void coresSelecao();
};
