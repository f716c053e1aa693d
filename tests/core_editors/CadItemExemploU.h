#pragma once

#include "CadSubModeloU.h"

// A child editor over TBL_EXEMPLO_ITEM, the rows of one TBL_EXEMPLO record.
class TFCadItemExemplo : public TFCadSubModelo {
    Q_OBJECT
public:
    TFCadItemExemplo();

    int Cod_Exemplo = 0; // prefill: the owning record
    ui::DbEdit* edDescricao;
    ui::DbEdit* edQtd;

protected:
    void FormShow() override;
};
