#include "RegistraCadastrosU.h"

#include "CadProdutosU.h"
#include "FormRegistry.h"

void Registra_Cadastros() {
    FormRegistry::add<TFCadProdutos>();
}
