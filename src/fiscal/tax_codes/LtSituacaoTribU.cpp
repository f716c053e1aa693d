/*
 * Describes the list of tax situation codes, with a spec built once on first use. Passing false to
 * the base list blocks editing too.
 */
#include "LtSituacaoTribU.h"

const ListSpec& TFLtSituacaoTrib::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "C.S.T (Códigos de Situação Tributária) ";
        s.screen = 124;
        s.query.select = "CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO";
        s.query.from = "TBL_SITUACAO_TRIB";
        s.query.orderBy = "CST";
        s.table = "TBL_SITUACAO_TRIB";
        s.generator = "COD_SITUACAO_TRIB";
        // The same CST can occur under several taxes, such as 50 for ICMS and for IPI, so the tax
        // column is needed to tell the rows apart.
        s.columns = {{"CST", "C.S.T.", SearchKind::Text, 6},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 60},
                     {"IMP_TRIBUTACAO", "Tributação Por (Imp)", SearchKind::Text, 14}};
        s.editorClass = "TFCadSituacaoTrib";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtSituacaoTrib::TFLtSituacaoTrib() : ListaCodigosNacionais(Spec(), false) {}
