#pragma once

#include "CadVinculoProdU.h"

// The brands of a product, or the products of a brand.
class TFCadMarcaProd : public TFCadVinculoProd {
    Q_OBJECT
    Q_PROPERTY(bool Modo_Marca MEMBER Modo_Parceiro)
public:
    TFCadMarcaProd();
    static const EditorSpec& Spec();
};
