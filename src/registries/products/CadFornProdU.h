#pragma once

#include "CadVinculoProdU.h"

// The suppliers of a product with their prices, or the products of a supplier.
class TFCadFornProd : public TFCadVinculoProd {
    Q_OBJECT
    Q_PROPERTY(bool Modo_Fornecedor MEMBER Modo_Parceiro)
public:
    TFCadFornProd();
    static const EditorSpec& Spec();
};
