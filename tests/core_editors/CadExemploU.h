#pragma once

#include "CadModeloU.h"

class QLineEdit;

// A record editor over the test table TBL_EXEMPLO, written as the program's editors are.
class TFCadExemplo : public TFCadModelo {
    Q_OBJECT
public:
    TFCadExemplo();
    static const EditorSpec& Spec();

    ui::DbEdit* edNome;
    ui::DbEdit* edCodigo;
    ui::DbEdit* edCidade;
    ui::DbEdit* edObs;
    ui::DbCheckBox* cbAtivo;
    QLineEdit* edDescricao; // plain description box, emptied by LimpaEdit
};
