/*
 * Lists the rows of TBL_ACESSO with the name and login of their user. Spec describes the query and
 * the searchable columns, the constructor gives it to the base list and sets the grid's own
 * titles, and FormShow takes the editing buttons away.
 */
#include "LtAcessoLoginU.h"

#include "HistoryLists.h"

const ListSpec& TFLtAcessoLogin::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Acessos ao Sistema";
        s.screen = 180;
        s.query.select =
            "A.COD_ACESSO, U.NOME, U.LOGIN, A.DT_ACESSO, A.DT_SAIDA, A.CH_COD_USUARIO, A.USUARIO, A.SISTEMA, "
            "A.N_HD, A.TIPO";
        s.query.from = "TBL_ACESSO A";
        // The inner join leaves out an access whose user is no longer in TBL_USUARIO.
        s.query.joins = {"INNER JOIN TBL_USUARIO U ON (U.CODIGO=A.CH_COD_USUARIO)"};
        s.query.orderBy = "A.COD_ACESSO DESC";
        s.table = "TBL_ACESSO";
        s.key = "COD_ACESSO";
        s.columns = {{"NOME", "Nome (Usu. Acesso)", SearchKind::Text, 34},
                     {"LOGIN", "Login (Usu. Acesso)", SearchKind::Text, 23},
                     {"DT_ACESSO", "Dt. e Hora de Acesso", SearchKind::Date, 19},
                     {"DT_SAIDA", "Dt. e Hora de Saída", SearchKind::Date, 18}};
        return s;
    }();
    return spec;
}

TFLtAcessoLogin::TFLtAcessoLogin() : TFLtModelo(Spec()) {
    Grid1->setColumns({{"NOME", "Nome (Usuário de Acesso)", 34},
                       {"LOGIN", "Login (Usuário de Acesso)", 23},
                       {"DT_ACESSO", "Dt. e Hora de Acesso", 19},
                       {"DT_SAIDA", "Dt. e Hora de Saída", 18}});
}

void TFLtAcessoLogin::FormShow() {
    TFLtModelo::FormShow();
    // Runs after the base's FormShow, so that the base cannot undo the hiding during the same
    // opening.
    historyListButtons(this);
}
