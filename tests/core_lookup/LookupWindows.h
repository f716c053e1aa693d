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

// Vehicles whose new record takes a default brand when the insert begins.
class TFCadVeiculoPadraoTeste : public TFCadVeiculoTeste {
    Q_OBJECT
public:
    QVariant marcaPadrao = 2;

protected:
    void qryTabelaAfterInsert() override;
};

// Vehicles with the brand lookup as the first, required field.
class TFCadMarcaPrimeiroTeste : public TFCadModelo {
    Q_OBJECT
public:
    TFCadMarcaPrimeiroTeste();
    TLookupField* lkMarca;
    ui::DbEdit* edPlaca;
};
