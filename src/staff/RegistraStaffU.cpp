#include "RegistraStaffU.h"

#include "CadCargoU.h"
#include "CadDepartamentoU.h"
#include "CadFuncPgtU.h"
#include "FormRegistry.h"
#include "LtCargoU.h"
#include "LtDepartamentoU.h"

void Registra_Staff() {
    FormRegistry::add<TFLtCargo>();
    FormRegistry::add<TFCadCargo>();
    FormRegistry::add<TFLtDepartamento>();
    FormRegistry::add<TFCadDepartamento>();
    FormRegistry::add<TFCadFuncPgt>();
}
