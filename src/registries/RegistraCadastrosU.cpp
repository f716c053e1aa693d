#include "RegistraCadastrosU.h"

#include "CadCategoriaProdU.h"
#include "CadCategoriaU.h"
#include "CadClienteU.h"
#include "CadGrupoProdU.h"
#include "CadItensKit_vendaU.h"
#include "CadKitU.h"
#include "CadMarcaU.h"
#include "CadMotorU.h"
#include "CadProdutosU.h"
#include "CadSubGrupoU.h"
#include "CadUnidadeBaseU.h"
#include "CadUnidadeU.h"
#include "CadVeiculoU.h"
#include "FormRegistry.h"
#include "LtCategoriaProdU.h"
#include "LtCategoriaU.h"
#include "LtClienteU.h"
#include "LtKitU.h"
#include "LtMarcaU.h"
#include "LtMotorU.h"
#include "LtUnidadeBaseU.h"
#include "LtUnidadeU.h"
#include "LtVeiculoU.h"
#include "ReajPrecoU.h"

void Registra_Cadastros() {
    FormRegistry::add<TFCadCliente>();
    FormRegistry::add<TFCadCategoria>();
    FormRegistry::add<TFLtcategoria>();
    FormRegistry::add<TFLtCliente>();
    FormRegistry::add<TFCadVeiculo>();
    FormRegistry::add<TFLtVeiculo>();
    FormRegistry::add<TFCadProdutos>();
    FormRegistry::add<TFCadGrupoProd>();
    FormRegistry::add<TFCadSubGrupo>();
    FormRegistry::add<TFCadCategoriaProd>();
    FormRegistry::add<TFLtCategoriaProd>();
    FormRegistry::add<TFCadUnidade>();
    FormRegistry::add<TFLtUnidade>();
    FormRegistry::add<TFCadUnidadeBase>();
    FormRegistry::add<TFLtUnidadeBase>();
    FormRegistry::add<TFCadMarca>();
    FormRegistry::add<TFLtMarca>();
    FormRegistry::add<TFLtKit>();
    FormRegistry::add<TFCadKit>();
    FormRegistry::add<TFCadItensKit_venda>(TFCadItensKit_venda::Screen);
    FormRegistry::add<TFLtMotor>();
    FormRegistry::add<TFCadMotor>();
    FormRegistry::add<TFReajPreco>(TFReajPreco::Screen);
}
