#include "RegistraCadastrosU.h"

#include "CadCategoriaProdU.h"
#include "CadCategoriaU.h"
#include "CadClienteU.h"
#include "CadFornProdU.h"
#include "CadGrupoProdU.h"
#include "CadMarcaProdU.h"
#include "CadMarcaU.h"
#include "CadProdutosU.h"
#include "CadSubGrupoU.h"
#include "CadUnidadeBaseU.h"
#include "CadUnidadeU.h"
#include "CadVeiculoU.h"
#include "FormRegistry.h"
#include "ImpEtiquetaProd33U.h"
#include "ImpEtiquetaProdU.h"
#include "LtCategoriaProdU.h"
#include "LtCategoriaU.h"
#include "LtClienteU.h"
#include "LtGrupoProdU.h"
#include "LtMarcaU.h"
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
    FormRegistry::add<TFLtGrupoProd>();
    FormRegistry::add<TFCadFornProd>();
    FormRegistry::add<TFCadMarcaProd>();
    FormRegistry::add<TFImpEtiquetaProd>(0);
    FormRegistry::add<TFImpEtiquetaProd33>(0);
}
