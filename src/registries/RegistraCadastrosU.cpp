#include "RegistraCadastrosU.h"

#include "CadCategoriaProdU.h"
#include "CadCategoriaU.h"
#include "CadClienteU.h"
#include "CadCodigoBarraU.h"
#include "CadGrupoProdU.h"
#include "CadGrupoServU.h"
#include "CadMarcaU.h"
#include "CadProdutosU.h"
#include "CadServicoU.h"
#include "CadSubGrupoServU.h"
#include "CadSubGrupoU.h"
#include "CadUnidadeBaseU.h"
#include "CadUnidadeU.h"
#include "CadVeiculoU.h"
#include "FormRegistry.h"
#include "LtCategoriaProdU.h"
#include "LtCategoriaU.h"
#include "LtClienteU.h"
#include "LtGrupoServU.h"
#include "LtMarcaU.h"
#include "LtProdutopesquisaU.h"
#include "LtServicoU.h"
#include "LtSubGrupoServU.h"
#include "LtUnidadeBaseU.h"
#include "LtUnidadeU.h"
#include "LtVeiculoU.h"
#include "RelServicoU.h"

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
    // The service catalogue, its report and the counter's product lookups.
    FormRegistry::add<TFCadServico>();
    FormRegistry::add<TFLtServico>();
    FormRegistry::add<TFCadGrupoServ>();
    FormRegistry::add<TFLtGrupoServ>();
    FormRegistry::add<TFCadSubGrupoServ>();
    FormRegistry::add<TFLtSubGrupoServ>();
    FormRegistry::add<TFRelServico>(TFRelServico::kScreen);
    FormRegistry::add<TFLtProdutopesquisa_varejo>();
    FormRegistry::add<TFLtProdutopesquisa_atacado>();
    FormRegistry::add<TFLtProdutopesquisa_varejo_atacado>();
    FormRegistry::add<TFLtProdutopesquisa_estoque>();
    FormRegistry::add<TCadCodigoBarra>(TCadCodigoBarra::kScreen);
    FormRegistry::add<TCadCodigoBarraAtac>(TCadCodigoBarraAtac::kScreen);
}
