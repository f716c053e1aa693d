#include "RegistraCadastrosU.h"

#include "CadCategoriaProdU.h"
#include "CadCategoriaU.h"
#include "CadClienteU.h"
#include "CadGrupoProdU.h"
#include "CadMarcaU.h"
#include "CadProdutosU.h"
#include "CadSubGrupoU.h"
#include "CadUnidadeBaseU.h"
#include "CadUnidadeU.h"
#include "CadVeiculoU.h"
#include "FormRegistry.h"
#include "LtCategoriaProdU.h"
#include "LtCategoriaU.h"
#include "LtClienteU.h"
#include "LtMarcaU.h"
#include "LtProdutoU.h"
#include "LtUnidadeBaseU.h"
#include "LtUnidadeU.h"
#include "LtVeiculoU.h"

void Registra_Cadastros() {
    FormRegistry::add<TFCadCliente>();
    FormRegistry::add<TFCadCategoria>();
    FormRegistry::add<TFLtcategoria>();
    FormRegistry::add<TFLtCliente>();
    FormRegistry::add<TFCadVeiculo>();
    FormRegistry::add<TFLtVeiculo>();
    FormRegistry::add<TFCadProdutos>();
    FormRegistry::add<TFLtProduto>();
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
}
