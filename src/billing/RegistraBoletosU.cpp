/*
 * Enters the billing windows in the form registry, one add call per class, so that a single call
 * at start makes the settings, slip, contract and borderô windows known together. Nothing else is
 * kept or computed here.
 */
#include "RegistraBoletosU.h"

#include "BoletoImgU.h"
#include "CadBoletoU.h"
#include "CadBorderoFormaspagU.h"
#include "CadBorderoItensU.h"
#include "CadBorderoU.h"
#include "CadConfBoletoU.h"
#include "CadConfigFacU.h"
#include "CadContratoFacU.h"
#include "CadContratoItensLancU.h"
#include "FormRegistry.h"
#include "LtBoletoU.h"
#include "LtBorderoItensConsU.h"
#include "LtBorderoItensRecmultaU.h"
#include "LtBorderoU.h"
#include "LtConfBoletoU.h"
#include "LtContratoFacU.h"
#include "SelecItensLancBorderoU.h"

// A new window needs its header included above and its own line here. TfrmBoletoImg and
// TFSelecItensLanc_bordero pass 0, while the others leave the argument out.
void Registra_Boletos() {
    FormRegistry::add<TFLtConfBoleto>();
    FormRegistry::add<TFCadConfBoleto>();
    FormRegistry::add<TFLtBoleto>();
    FormRegistry::add<TFCadBoleto>();
    FormRegistry::add<TfrmBoletoImg>(0);
    FormRegistry::add<TFCadConfigFac>();
    FormRegistry::add<TFCadContratoFac>();
    FormRegistry::add<TFLtContratoFac>();
    FormRegistry::add<TFCadBorderoItens>();
    FormRegistry::add<TFCadBordero>();
    FormRegistry::add<TFCadContratoItensLanc>();
    FormRegistry::add<TFLtBordero>();
    FormRegistry::add<TFLtBorderoItensCons>();
    FormRegistry::add<TFLtBorderoItensRecmulta>();
    FormRegistry::add<TFSelecItensLanc_bordero>(0);
    FormRegistry::add<TFCadBorderoFormaspag>();
}
