/*
 * Lists the users with the description of their group, joined through CHGRUPO. The base list takes
 * the query, columns and editor class from Spec(), and FormShow repeats the join as the fixed
 * filter. Editing depends on who is logged in: an administrator or the row's own user gets the
 * base edit, while others get an editor with no record. Deletion first has to pass the group-type
 * rule.
 */
#include "LtUsuarioU.h"

#include "CadModeloU.h"
#include "EditorRequest.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"

const ListSpec& TFLtUsuario::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Usuários";
        s.screen = 82;
        s.query.select = "U.CODIGO, U.NOME, G.DESCRICAO, U.ATIVO";
        s.query.from = "TBL_USUARIO U, TBL_GRUPO G";
        s.query.where = "U.CHGRUPO = G.CODIGO";
        s.query.orderBy = "NOME";
        s.table = "TBL_USUARIO";
        s.generator = "COD_USUARIO";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber},
                     {"NOME", "Nome", SearchKind::Text},
                     {"DESCRICAO", "Descrição", SearchKind::Text, 25},
                     {"ATIVO", "Ativo"}};
        s.deleteSql = "delete from TBL_USUARIO\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadUsuario";
        return s;
    }();
    return spec;
}

TFLtUsuario::TFLtUsuario() : TFLtModelo(Spec()) {
    field("ATIVO").Alignment = Qt::AlignCenter;
}

void TFLtUsuario::FormShow() {
    // Every filter keeps the join: each user once, with his own group.
    Filtro_Fixo = "U.CHGRUPO = G.CODIGO";
    TFLtModelo::FormShow();
}

void TFLtUsuario::spEditarClick() {
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        TFLtModelo::spEditarClick(); // the base refusal
        return;
    }
    Modulo->Controla_Transacao(Modulo->Transaction, TransactionAction::CommitRetaining);
    db::Query q(&Modulo->Conect, &Modulo->Transaction);
    q.setSQL("Select CODIGO From TBL_USUARIO\nWhere NOME = :nom");
    q.ParamByName("nom").setAsString(Nome_Usuario);
    q.Open();
    // Stays invalid when the logged-in name has no row. An invalid value converts to 0, so
    // isValid() below keeps it from matching a row by that number.
    const QVariant proprio = q.IsEmpty() ? QVariant() : q.Fields(0).Value();
    q.Close();
    const QVariant selecionado = qryPrincipal.FieldByName("CODIGO").Value();
    // With user 7 logged in and a group type other than "A", row 7 takes the base edit and row 8
    // falls through to the empty editor.
    if (Tipo_Grupo == "A" || (proprio.isValid() && proprio.toLongLong() == selecionado.toLongLong())) {
        TFLtModelo::spEditarClick();
        return;
    }
    // Another user's row: the editor opens without a record and the list stays as it is.
    EditorRequest request;
    request.open(createEditor());
}

void TFLtUsuario::spExcluirClick() {
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SoAdministrador)) db::Abort();
    TFLtModelo::spExcluirClick();
}
