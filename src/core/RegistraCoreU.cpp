#include "RegistraCoreU.h"

#include "FormRegistry.h"

void Registra_Core() {}
