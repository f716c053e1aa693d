#pragma once

#include "CadModeloU.h"

// A goods origin: the origin code of the NF-e layout and its description.
class TFCadOrigemMercadoria : public TFCadModelo {
    Q_OBJECT
public:
    TFCadOrigemMercadoria();
    static const EditorSpec& Spec();

    ui::DbEdit* edNumero;
    ui::DbEdit* edDescricao;

protected:
    void qryTabelaAfterInsert() override;
};
