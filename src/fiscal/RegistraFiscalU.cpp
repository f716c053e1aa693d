#include "RegistraFiscalU.h"

void Registra_Fiscal() {}
