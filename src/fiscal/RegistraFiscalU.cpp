#include "RegistraFiscalU.h"

#include "CadConfigNFU.h"
#include "CadNatureza_OpU.h"
#include "CadOrigemMercadoriaU.h"
#include "CadSituacaoTribU.h"
#include "FormRegistry.h"
#include "LtNatureza_OpU.h"
#include "LtOrigemMercadoriaU.h"
#include "LtSituacaoTribU.h"

void Registra_Fiscal() {
    FormRegistry::add<TFLtSituacaoTrib>();
    FormRegistry::add<TFCadSituacaoTrib>();
    FormRegistry::add<TFLtNatureza_Op>();
    FormRegistry::add<TFCadNatureza_Op>();
    FormRegistry::add<TFLtOrigemMercadoria>();
    FormRegistry::add<TFCadOrigemMercadoria>();
    FormRegistry::add<TFCadConfigNF>();
}
