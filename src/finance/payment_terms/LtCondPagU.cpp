#include "LtCondPagU.h"

#include "CadCondPagU.h"
#include "GeralU.h"
#include "LtOSU.h"

const ListSpec& TFLtCondPag::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Cond. de Pag.";
        s.screen = 35;
        s.query.select = "*";
        s.query.from = "TBL_CONDPAG";
        s.query.orderBy = "Codigo";
        s.table = "TBL_CONDPAG";
        s.generator = "COD_CONDPAG";
        s.columns = {{"DESCRICAO", "Descrição da Condição", SearchKind::Text, 40}};
        s.deleteSql = "delete from TBL_CONDPAG\nwhere\n  CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadCondPag";
        return s;
    }();
    return spec;
}

TFLtCondPag::TFLtCondPag() : TFLtModelo(Spec()) {
    field("CODIGO").Visible = false;
    field("TIPO").Visible = false;
}

void TFLtCondPag::qryPrincipalBeforeDelete() {
    TFLtModelo::qryPrincipalBeforeDelete();
    // The refused deletion is then told as every failed deletion is.
    if (TFCadCondPag::Condicao_Protegida(qryPrincipal.FieldByName("CODIGO").Value())) {
        Mensagem(TFCadCondPag::Msg_Protegida, MessageKind::Informacao);
        Mensagem(TFCadCondPag::Msg_Falha_Exclusao, MessageKind::Alerta);
        db::Abort();
    }
}

// The list is read again only after a save, a new record or a deletion, not after an unchanged closing.
TFCadModelo* TFLtCondPag::createEditor() {
    return TFLtOS::Editor_OS(*this, TFLtModelo::createEditor());
}
