/*
 * Describes the list of NCM/SH chapters, each row joined to its section, and hands that
 * description to the base list. Spec() holds the query, the columns offered for searching and the
 * editor's class name.
 */
#include "LtClassiFiscalCapituloU.h"

const ListSpec& TFLtClassiFiscalCapitulo::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem NCM/SH (Capítulo)";
        s.screen = 241;
        s.query.select =
            "C.CAPITULO, C.CH_CLASSIF_FISCAL_SECAO, C.CODIGO, C.NOTAS,  S.CODIGO AS NUM_SECAO, S.SECAO";
        s.query.from = "TBL_CLASSIF_FISCAL_CAPITULO C";
        // An inner join, so a chapter whose section number matches no section doesn't appear.
        s.query.joins = {"INNER JOIN TBL_CLASSIF_FISCAL_SECAO S ON (C.CH_CLASSIF_FISCAL_SECAO=S.CODIGO)"};
        s.query.orderBy = "C.CODIGO";
        s.table = "TBL_CLASSIF_FISCAL_CAPITULO";
        s.generator = "GEN_COD_CLASSIF_FISCAL_CAPITULO";
        // NUM_SECAO is an alias made in the select, so its column also carries the real S.CODIGO.
        s.columns = {{"CODIGO", "Num. Capítulo", SearchKind::WholeNumber, 8},
                     {"CAPITULO", "Desc. Capítulo", SearchKind::Text, 60},
                     {"NUM_SECAO", "Num. Seção", SearchKind::WholeNumber, 8, "S.CODIGO"},
                     {"SECAO", "Desc. Seção", SearchKind::Text, 40}};
        s.editorClass = "TFCadClassiFiscalCapitulo";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtClassiFiscalCapitulo::TFLtClassiFiscalCapitulo() : ListaCodigosNacionais(Spec(), false) {}
