#include "RegistraVendasU.h"

#include "CadCompraU.h"
#include "CadVendaU.h"
#include "FormRegistry.h"
#include "ImpVendaConsolid2viasU.h"
#include "ImpVendaConsolidU.h"
#include "RelVendaU.h"

void Registra_Vendas() {
    FormRegistry::add<TFCadVenda>();
    FormRegistry::add<TFCadCompra>();
    // Sale prints and the sales listing.
    FormRegistry::add<TFImpVendaConsolid>(0);
    FormRegistry::add<TFImpVendaConsolid2vias>(0);
    FormRegistry::add<TFRelVenda>(TFRelVenda::kScreen);
}
