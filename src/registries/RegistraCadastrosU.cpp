#include "RegistraCadastrosU.h"

#include "CadCategoriaProdU.h"
#include "CadGrupoProdU.h"
#include "CadMarcaU.h"
#include "CadProdutosU.h"
#include "CadSubGrupoU.h"
#include "CadUnidadeBaseU.h"
#include "CadUnidadeU.h"
#include "FormRegistry.h"
#include "LtCategoriaProdU.h"
#include "LtMarcaU.h"
#include "LtUnidadeBaseU.h"
#include "LtUnidadeU.h"

void Registra_Cadastros() {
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
}
