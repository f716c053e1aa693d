/*
 * Describes the CFOP list window: its query, its columns and the editor class for a row. The spec
 * is built once, on first use, and passed to the base list.
 */
#include "LtNatureza_OpU.h"

const ListSpec& TFLtNatureza_Op::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "CFOP - Natureza da Operação";
        s.screen = 102;
        // CODIGO and APLICACAO are selected although the columns below don't include them.
        s.query.select = "CODIGO, CFOP, DESCRICAO, TIPO, APLICACAO, ATIVO";
        s.query.from = "TBL_NATUREZA_OP";
        s.query.orderBy = "CFOP";
        s.table = "TBL_NATUREZA_OP";
        s.generator = "COD_NATUREZA_OP";
        s.columns = {{"CFOP", "CFOP", SearchKind::Text, 8},
                     {"TIPO", "Tipo", SearchKind::Text, 5},
                     {"DESCRICAO", "Natureza da Operação", SearchKind::Text, 70},
                     {"ATIVO", "Ativo", SearchKind::Text, 5}};
        s.editorClass = "TFCadNatureza_Op";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

// True leaves "Editar" working, while the base still blocks "Novo" and "Excluir".
TFLtNatureza_Op::TFLtNatureza_Op() : ListaCodigosNacionais(Spec(), true) {}
