#include "RegistraCadastrosU.h"

#include "CadCategoriaU.h"
#include "CadClienteU.h"
#include "CadVeiculoU.h"
#include "FormRegistry.h"
#include "LtCategoriaU.h"
#include "LtClienteU.h"
#include "LtVeiculoU.h"

void Registra_Cadastros() {
    FormRegistry::add<TFCadCliente>();
    FormRegistry::add<TFCadCategoria>();
    FormRegistry::add<TFLtcategoria>();
    FormRegistry::add<TFLtCliente>();
    FormRegistry::add<TFCadVeiculo>();
    FormRegistry::add<TFLtVeiculo>();
}
