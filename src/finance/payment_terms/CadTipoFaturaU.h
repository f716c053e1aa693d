#pragma once

#include "CadModeloU.h"

class QLabel;

// An invoice type: its name and the short name the financial reports print. Writes no change history.
class TFCadTipoFatura : public TFCadModelo {
    Q_OBJECT
public:
    TFCadTipoFatura();
    static const EditorSpec& Spec();

    ui::DbEdit* edDescricao;
    ui::DbEdit* edCodigo;
    ui::DbEdit* edFaturaAbrv;
    QLabel* lbObs;

protected:
    void qryTabelaAfterInsert() override;
};
