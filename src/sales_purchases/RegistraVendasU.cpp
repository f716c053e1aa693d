#include "RegistraVendasU.h"

#include "CadCompraU.h"
#include "FormRegistry.h"

void Registra_Vendas() {
    // purchases
    FormRegistry::add<TFCadCompra>();
}
