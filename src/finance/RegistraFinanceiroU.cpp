#include "RegistraFinanceiroU.h"

#include "CadContaU.h"
#include "CadGrupoRDU.h"
#include "CadTipoFaturaU.h"
#include "FormRegistry.h"
#include "LtContaU.h"
#include "LtGrupoRDU.h"
#include "LtTipoFaturaU.h"
#include "RelContasU.h"

void Registra_Financeiro() {
    FormRegistry::add<TFLtGrupoRD>();
    FormRegistry::add<TFCadGrupoRD>();
    FormRegistry::add<TFLtConta>();
    FormRegistry::add<TFCadConta>();
    FormRegistry::add<TFLtTipoFatura>();
    FormRegistry::add<TFCadTipoFatura>();
    FormRegistry::add<TFRelContas>(TFRelContas::kScreen);
}
