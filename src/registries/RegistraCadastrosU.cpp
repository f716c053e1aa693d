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
#include "LtAniversariosU.h"
#include "LtCategoriaProdU.h"
#include "LtCategoriaU.h"
#include "LtClienteU.h"
#include "LtHistClienteU.h"
#include "LtHistFinancClienteU.h"
#include "LtHistProdutoU.h"
#include "LtHistVeiculoU.h"
#include "LtMarcaU.h"
#include "LtUnidadeBaseU.h"
#include "LtUnidadeU.h"
#include "LtVeiculoU.h"
#include "RelEtiquetaContatoU.h"
#include "RelListContatoU.h"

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
    FormRegistry::add<TFLtHistProduto>();
    FormRegistry::add<TFLtHistCliente>();
    FormRegistry::add<TFLtHistVeiculo>();
    FormRegistry::add<TFLtAniversarios>();
    FormRegistry::add<TFLtHistFinancCliente>();
    FormRegistry::add<TFRelListContato>(TFRelListContato::Tela);
    FormRegistry::add<TFRelEtiquetaContato>(TFRelEtiquetaContato::Tela);
}
