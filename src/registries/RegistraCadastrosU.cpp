#include "RegistraCadastrosU.h"

#include "FormRegistry.h"

void Registra_Cadastros() {}
