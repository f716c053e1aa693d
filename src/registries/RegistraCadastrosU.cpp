#include "RegistraCadastrosU.h"

#include "CadClienteU.h"
#include "FormRegistry.h"

void Registra_Cadastros() {
    FormRegistry::add<TFCadCliente>();
}
