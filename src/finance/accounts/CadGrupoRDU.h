#pragma once

#include "CadModeloU.h"

namespace ui {
class DbRadioGroup;
}

// A financial group: name, type (investment, revenue, expense) and, for an expense, fixed or variable.
// The groups the transfer and the goods returns rely on are never changed or deleted here.
class TFCadGrupoRD : public TFCadModelo {
    Q_OBJECT
public:
    TFCadGrupoRD();
    static const EditorSpec& Spec();

    ui::DbEdit* edDescricao;
    ui::DbEdit* edCodigo;
    ui::DbRadioGroup* rgTipo;
    ui::DbRadioGroup* rgTipoDespesa;

protected:
    void qryTabelaBeforeEdit() override;
    void qryTabelaBeforeDelete() override;
    void qryTabelaAfterInsert() override;

private:
    void recusaProtegido();
    void tipoMostrado();
};
