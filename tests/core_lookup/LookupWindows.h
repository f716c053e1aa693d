#pragma once

#include "CadModeloU.h"
#include "LookupFieldU.h"

// Brands: the editor a lookup opens.
class TFCadMarcaTeste : public TFCadModelo {
    Q_OBJECT
public:
    TFCadMarcaTeste();
    ui::DbEdit* edNome;
};

// Vehicles: an editor with a brand lookup.
class TFCadVeiculoTeste : public TFCadModelo {
    Q_OBJECT
public:
    TFCadVeiculoTeste();
    ui::DbEdit* edPlaca;
    TLookupField* lkMarca;
};
