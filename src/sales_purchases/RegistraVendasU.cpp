#include "RegistraVendasU.h"

#include "FormRegistry.h"

void Registra_Vendas() {}
