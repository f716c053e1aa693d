#include "RegistraCadastrosU.h"

#include "CadAgRevisao2U.h"
#include "CadCategoriaProdU.h"
#include "CadCategoriaU.h"
#include "CadClienteU.h"
#include "CadGrupoProdU.h"
#include "CadMarcaU.h"
#include "CadPendenciaU.h"
#include "CadProdutosU.h"
#include "CadSubGrupoU.h"
#include "CadUnidadeBaseU.h"
#include "CadUnidadeU.h"
#include "CadVeiculoU.h"
#include "FormRegistry.h"
#include "LtAgRevisaoU.h"
#include "LtCategoriaProdU.h"
#include "LtCategoriaU.h"
#include "LtClienteU.h"
#include "LtMarcaU.h"
#include "LtPendenciaU.h"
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
    FormRegistry::add<TFLtAgRevisao>();
    FormRegistry::add<TFCadAgRevisao2>();
    FormRegistry::add<TFLtPendencia>();
    FormRegistry::add<TFCadPendencia>();
    FormRegistry::add<TFLtPendencia_Recebe>();
    FormRegistry::add<TFCadPendencia_Recebe>();
    FormRegistry::add<TFLtPendencia_RecebeFim>();
    FormRegistry::add<TFCadPendencia_RecebeFim>();
    FormRegistry::add<TFLtPendencia_Realizado>();
    FormRegistry::add<TFCadPendencia_Realizado>();
    TFLtPendenciaBase::installListSetup();
}
