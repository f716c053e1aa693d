#pragma once

#include "CadModeloU.h"

namespace ui {
class DbGrid;
}

// The documents a printed note bills: financial movement installments, service orders and sales, each
// with what it is worth. Rows are picked in "Seleção de Faturas"; a row stays while the note holds lines
// of its document.
class TFCadFaturaNF : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(QVariant Cod_Nota MEMBER Cod_Nota)
    Q_PROPERTY(QVariant Cod_Cliente MEMBER Cod_Cliente)
public:
    TFCadFaturaNF();
    static const EditorSpec& Spec();

    QVariant Cod_Nota;
    QVariant Cod_Cliente;

    ui::DbGrid* grdFaturas;

    void acIncluirExecute() override;
    void acEditarExecute() override;
    void acExcluirExecute() override;

protected:
    void openRecord() override;
    void openNavigationRow() override {}
    void qryTabelaBeforePost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the picker on the current row, then reads the rows again.
    void abreSelecao();
    void releFaturas();
};
