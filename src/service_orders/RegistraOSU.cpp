#include "RegistraOSU.h"

#include "CadOSU.h"
#include "FormRegistry.h"

void Registra_OS() {
    FormRegistry::add<TFCadOS>();
}
