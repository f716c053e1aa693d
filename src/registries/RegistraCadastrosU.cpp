#include "RegistraCadastrosU.h"

#include "CadCategoriaU.h"
#include "CadClienteU.h"
#include "FormRegistry.h"

void Registra_Cadastros() {
    FormRegistry::add<TFCadCliente>();
    FormRegistry::add<TFCadCategoria>();
}
