/*
 * Reuses the group editor for sub-groups by handing its own spec to the protected base
 * constructor, since a static Spec cannot be overridden.
 */
#include "CadSubGrupoServU.h"

const EditorSpec& TFCadSubGrupoServ::Spec() {
    static const EditorSpec spec{"Cadastro de Sub-Grupos de Serv.",
                                 193,
                                 "select DESCRICAO, CODIGO from TBL_SUBGRUPO_SERV\nWhere Codigo = :cod",
                                 "TBL_SUBGRUPO_SERV",
                                 "CODIGO",
                                 "COD_SUBGRUPO_SERV"};
    return spec;
}

TFCadSubGrupoServ::TFCadSubGrupoServ() : TFCadGrupoServ(Spec()) {}
