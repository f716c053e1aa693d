#pragma once

#include "CadModeloU.h"

class QLineEdit;

// A subgroup of a product group; a description repeated within its group is refused.
class TFCadSubGrupo : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Grupo_Prod MEMBER Cod_Grupo_Prod)
public:
    TFCadSubGrupo();
    static const EditorSpec& Spec();

    int Cod_Grupo_Prod = 0; // group of a new subgroup

    ui::DbEdit* edCodigo;
    ui::DbEdit* edDescricao;
    QLineEdit* edGrupo; // the group's description

    void acIncluirExecute() override;

protected:
    void FormShow() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;

private:
    void showGroup();

    QVariant shownGroup_; // group of the last subgroup shown
};
