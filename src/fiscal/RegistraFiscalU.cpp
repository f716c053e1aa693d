#include "RegistraFiscalU.h"

#include "CadCompra_nfeU.h"
#include "FormRegistry.h"

void Registra_Fiscal() {
    // The goods entry and return; the agenda opens it from its reminders.
    FormRegistry::add<TFCadCompra_nfe>();
}
