#include "RegistraFiscalU.h"

#include "CadNFU.h"
#include "ConfFaturamentoU.h"
#include "FormRegistry.h"

void Registra_Fiscal() {
    FormRegistry::add<TFConfFaturamento>(TFConfFaturamento::kScreen);
    FormRegistry::add<TFCadNF>();
}
