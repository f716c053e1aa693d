#include "RegistraVendasU.h"

#include "CadCompraU.h"
#include "CadVendaU.h"
#include "FormRegistry.h"

void Registra_Vendas() {
    FormRegistry::add<TFCadVenda>();
    FormRegistry::add<TFCadCompra>();
}
