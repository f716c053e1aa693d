#include "RegistraFiscalU.h"

#include "CadClassiFiscalCapituloU.h"
#include "CadClassiFiscalSecaoU.h"
#include "CadConfigNFU.h"
#include "CadGrupoTribIcmsU.h"
#include "CadGrupoTribIpiU.h"
#include "CadGrupoTribPiscofinsU.h"
#include "CadNatureza_OpU.h"
#include "CadOrigemMercadoriaU.h"
#include "CadSituacaoTribU.h"
#include "FormRegistry.h"
#include "LtClassiFiscalCapituloU.h"
#include "LtClassiFiscalSecaoU.h"
#include "LtGrupoTribIcmsU.h"
#include "LtGrupoTribIpiU.h"
#include "LtGrupoTribPiscofinsU.h"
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
    FormRegistry::add<TFLtGrupoTribIcms>();
    FormRegistry::add<TFCadGrupoTribIcms>();
    FormRegistry::add<TFLtGrupoTribPiscofins>();
    FormRegistry::add<TFCadGrupoTribPiscofins>();
    FormRegistry::add<TFLtGrupoTribIpi>();
    FormRegistry::add<TFCadGrupoTribIpi>();
    FormRegistry::add<TFLtClassiFiscalSecao>();
    FormRegistry::add<TFCadClassiFiscalSecao>();
    FormRegistry::add<TFLtClassiFiscalCapitulo>();
    FormRegistry::add<TFCadClassiFiscalCapitulo>();
}
