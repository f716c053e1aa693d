#pragma once

#include "CadModeloU.h"

// A service group: code and description. The sub-group editor is the same window on its own table.
class TFCadGrupoServ : public TFCadModelo {
    Q_OBJECT
public:
    TFCadGrupoServ();
    static const EditorSpec& Spec();

    ui::DbEdit* edCodigo;
    ui::DbEdit* edDescricao;

protected:
    explicit TFCadGrupoServ(const EditorSpec& spec);
};
