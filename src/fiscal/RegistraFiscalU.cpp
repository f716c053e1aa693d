/*
 * Lists the fiscal windows by class so that other code can open them, or test for them, through
 * FormRegistry without including their headers. It runs straight through with no conditions, and a
 * window left out of the list is unknown to whoever asks for it by class name.
 */
#include "RegistraFiscalU.h"

#include "CadClassiFiscalCapituloU.h"
#include "CadClassiFiscalSecaoU.h"
#include "CadCompra_nfeU.h"
#include "CadConfigNFU.h"
#include "CadDescCompra_nfeU.h"
#include "CadFaturaNFU.h"
#include "CadFormularioNFU.h"
#include "CadGrupoTribIcmsU.h"
#include "CadGrupoTribIpiU.h"
#include "CadGrupoTribPiscofinsU.h"
#include "CadNFU.h"
#include "CadNatureza_OpU.h"
#include "CadNcmU.h"
#include "CadNfe_saidaU.h"
#include "CadOrigemMercadoriaU.h"
#include "CadProdNFU.h"
#include "CadServNFU.h"
#include "CadSituacaoTribU.h"
#include "ConfFaturamentoU.h"
#include "FormRegistry.h"
#include "LtClassiFiscalCapituloU.h"
#include "LtClassiFiscalSecaoU.h"
#include "LtClassif_FiscalU.h"
#include "LtCompra_nfeU.h"
#include "LtGrupoTribIcmsU.h"
#include "LtGrupoTribIpiU.h"
#include "LtGrupoTribPiscofinsU.h"
#include "LtNFU.h"
#include "LtNatureza_OpU.h"
#include "LtNfeU.h"
#include "LtOrigemMercadoriaU.h"
#include "LtSituacaoTribU.h"

// A new fiscal window needs its include above and a line here. Most are added with no argument; a
// few hand over a value of their own, such as their kScreen.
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
    FormRegistry::add<TFLtClassif_Fiscal>();
    FormRegistry::add<TFCadClassif_Fiscal>();
    // The goods entry and return; the agenda opens it from its reminders.
    FormRegistry::add<TFCadCompra_nfe>();
    FormRegistry::add<TFConfFaturamento>(TFConfFaturamento::kScreen);
    FormRegistry::add<TFCadNF>();
    FormRegistry::add<TFCadFormularioNF>();
    FormRegistry::add<TFLtCompra_nfe>();
    // The purchase editor names this dialog only by the text "TFCadDescCompra_nfe", so renaming
    // the class means changing that text as well; the compiler will not notice a mismatch.
    FormRegistry::add<TFCadDescCompra_nfe>(0);
    FormRegistry::add<TFLtNF>(TFLtNF::kScreen);
    FormRegistry::add<TFCadFaturaNF>();
    FormRegistry::add<TFCadProdNF>();
    FormRegistry::add<TFCadServNF>();
    FormRegistry::add<TFLtNfe_saida>();
    FormRegistry::add<TFLtNfe_entrada>();
    // The NF-e editor, opened by the documents' "Gera N.F." to create or show their note.
    FormRegistry::add<TFCadNfe_saida>();
}
