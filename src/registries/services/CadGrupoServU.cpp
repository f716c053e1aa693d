/*
 * Builds a two-field record editor from an EditorSpec; the protected constructor lets a derived
 * window pass its own spec and keep the same fields.
 */
#include "CadGrupoServU.h"

#include "CaixasLeitura.h"
#include "DbEdit.h"
#include "FieldGrid.h"

const EditorSpec& TFCadGrupoServ::Spec() {
    static const EditorSpec spec{"Cadastro de Grupos de Serv.",
                                 192,
                                 "select DESCRICAO, CODIGO from TBL_GRUPO_SERV\nWhere Codigo = :cod",
                                 "TBL_GRUPO_SERV",
                                 "CODIGO",
                                 "COD_GRUPO_SERV"};
    return spec;
}

TFCadGrupoServ::TFCadGrupoServ() : TFCadGrupoServ(Spec()) {}

TFCadGrupoServ::TFCadGrupoServ(const EditorSpec& spec) {
    applySpec(spec);
    FieldGrid grid(Panel2, &qryTabela);
    // Both column names are fixed here, so the select of whatever spec comes in must return CODIGO
    // and DESCRICAO.
    edCodigo = grid.field("Código", "CODIGO");
    caixasSoLeitura({edCodigo});
    edDescricao = grid.field("Descrição", "DESCRICAO");
}
