/*
 * Describes the category list, with its query, columns, delete statement and editor, in one shared
 * spec, and stops the deletion of a protected category before the row is removed.
 */
#include "LtCategoriaU.h"

#include "CadCategoriaU.h"
#include "DbError.h"
#include "GeralU.h"

const ListSpec& TFLtcategoria::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem Categoria";
        s.screen = 25;
        s.query.select = "COD_CATEGORIA, DESCRICAO, SEGMENTO";
        s.query.from = "TBL_CATEGORIA";
        s.query.orderBy = "COD_CATEGORIA";
        s.table = "TBL_CATEGORIA";
        s.key = "COD_CATEGORIA";
        s.generator = "COD_CATEGORIA";
        s.columns = {{"COD_CATEGORIA", "Código", SearchKind::WholeNumber, 8},
                     {"DESCRICAO", "Descriçao", SearchKind::Text, 30},
                     {"SEGMENTO", "Segmento", SearchKind::Text, 20}};
        s.deleteSql = "delete from TBL_CATEGORIA\nwhere\n  COD_CATEGORIA = :OLD_COD_CATEGORIA";
        s.editorClass = "TFCadCategoria";
        s.filterBar = false;
        return s;
    }();
    return spec;
}

TFLtcategoria::TFLtcategoria() : TFLtModelo(Spec()) {}

void TFLtcategoria::qryPrincipalBeforeDelete() {
    TFLtModelo::qryPrincipalBeforeDelete();
    // The test and its message come from the category editor's class, so the rule is kept in one
    // place; the abort after the message stops the delete from going ahead.
    if (TFCadCategoria::Categoria_Protegida(qryPrincipal.FieldByName("COD_CATEGORIA").Value())) {
        Mensagem(TFCadCategoria::Msg_Protegida, MessageKind::Informacao);
        db::Abort();
    }
}
