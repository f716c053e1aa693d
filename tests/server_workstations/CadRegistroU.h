#pragma once

#include "CadModeloU.h"

#include <functional>

// A record editor over the scratch table TBL_REGISTRO, written as the program's editors are.
class TFCadRegistro : public TFCadModelo {
    Q_OBJECT
public:
    TFCadRegistro();

    ui::DbEdit* edNome;
    ui::DbEdit* edCodigo;
    ui::DbEdit* edCidade;
    ui::DbEdit* edHora;
    ui::DbMemo* edObs;

    // Called after the row is written and before it is committed (a workstation dying mid-save).
    std::function<void()> afterWrite;

protected:
    void qryTabelaAfterPost() override;
};
