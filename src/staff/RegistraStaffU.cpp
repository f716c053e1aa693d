/*
 * Adds the staff windows to FormRegistry, through which other code can find a window by class. The
 * lookups of the payment editors depend on this kind of entry: mostraPagamento enables a "new"
 * button only when FormRegistry::has knows the editor class, so registration has to come before
 * those forms are shown.
 */
#include "RegistraStaffU.h"

#include "CadBancoHorasU.h"
#include "CadCargoU.h"
#include "CadComissaoFuncU.h"
#include "CadComissaoVendU.h"
#include "CadConfigComissaoVendU.h"
#include "CadDepartamentoU.h"
#include "CadFuncPgtU.h"
#include "FormRegistry.h"
#include "GrProdFuncU.h"
#include "LtBancoHorasU.h"
#include "LtCargoU.h"
#include "LtComissaoFuncU.h"
#include "LtComissaoVendU.h"
#include "LtDepartamentoU.h"
#include "LtFuncPgtU.h"
#include "RelConfFuncPGTU.h"
#include "RelSalFuncU.h"
#include "RotUnificaFuncU.h"
#include "SelecComissaoU.h"

void Registra_Staff() {
    FormRegistry::add<TFLtCargo>();
    FormRegistry::add<TFCadCargo>();
    FormRegistry::add<TFLtDepartamento>();
    FormRegistry::add<TFCadDepartamento>();
    FormRegistry::add<TFCadFuncPgt>();
    FormRegistry::add<TFLtFuncPgt>();
    FormRegistry::add<TFLtBancoHoras>();
    FormRegistry::add<TFCadBancoHoras>();
    // The report and routine windows hand over their own kScreen; the lists and editors above pass
    // no number.
    FormRegistry::add<TFRelConfFuncPGT>(TFRelConfFuncPGT::kScreen);
    // CommissionSource names its pickers by class text, such as "TFSelecServFunc", so renaming one
    // means changing that text too.
    FormRegistry::add<TFSelecServFunc>(0);
    FormRegistry::add<TFSelecVend_Vendas>(0);
    FormRegistry::add<TFSelecVend_OS>(0);
    FormRegistry::add<TFLtComissaoFunc>();
    FormRegistry::add<TFCadComissaoFunc>();
    FormRegistry::add<TFRotUnificaFunc>(TFRotUnificaFunc::kScreen);
    FormRegistry::add<TFLtComissaoVend>();
    FormRegistry::add<TFCadComissaoVend>();
    FormRegistry::add<TFCadConfigComissaoVend>(0);
    FormRegistry::add<TFRelSalFunc>(TFRelSalFunc::kScreen);
    FormRegistry::add<TFRelSalFuncpaga>(TFRelSalFuncpaga::kScreen);
    FormRegistry::add<TFRelSalFuncfechada>(TFRelSalFuncfechada::kScreen);
    FormRegistry::add<TFRelSalVend>(TFRelSalVend::kScreen);
    FormRegistry::add<TFRelSalVendpaga>(TFRelSalVendpaga::kScreen);
    // Passes 0 because this window has no screen number; its FormCreate does no rights check.
    FormRegistry::add<TFGrProdFunc>(0);
}
