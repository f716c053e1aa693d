#include "RegistraVendasU.h"

#include "CadVendaU.h"
#include "FormRegistry.h"

void Registra_Vendas() {
    FormRegistry::add<TFCadVenda>();
}
