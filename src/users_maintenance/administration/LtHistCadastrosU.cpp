/*
 * Lists the rows of TBL_HIST_CADASTRO with their user, ordered by login and then by descending
 * key. Spec holds the query and the searchable columns, while the constructor sets the visible
 * ones and adds a note on filtering by event type. FormShow then removes the editing buttons.
 */
#include "LtHistCadastrosU.h"

#include "HistoryLists.h"

#include <QHBoxLayout>
#include <QLabel>

const ListSpec& TFLtHistCadastros::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem do Histórico de Cadastros";
        s.screen = 181;
        // TI spells out the one-letter TIPO for the grid: 'D' becomes 'EXCLUSÃO'. varchar(8) is
        // just enough for the two longest words; a longer one needs a wider cast. A letter outside
        // I, E and D gives null.
        s.query.select =
            "H.COD_HIST_CADASTRO, U.NOME AS NOME_USUARIO, U.LOGIN, H.DATA_HORA, H.CODIGO_TELA, H.NOME_TELA, "
            "H.TIPO, cast(case H.TIPO when 'I' then 'INCLUSÃO' when 'E' then 'EDIÇÃO' when 'D' then "
            "'EXCLUSÃO' end as varchar(8)) as TI, H.CH_COD_USUARIO";
        s.query.from = "TBL_HIST_CADASTRO H";
        s.query.joins = {"INNER JOIN TBL_USUARIO U ON (U.CODIGO=H.CH_COD_USUARIO) "};
        s.query.orderBy = "U.LOGIN, H.COD_HIST_CADASTRO DESC";
        s.table = "TBL_HIST_CADASTRO";
        s.key = "COD_HIST_CADASTRO";
        // NOME_USUARIO is only an alias of the select, so the column also names the real field,
        // U.NOME. TI cannot be searched; TIPO can, and takes the letter.
        s.columns = {{"NOME_USUARIO", "Nome do Usuário", SearchKind::Text, 25, "U.NOME"},
                     {"LOGIN", "Login do Usuário", SearchKind::Text, 15},
                     {"DATA_HORA", "Data do Evento", SearchKind::Date, 18},
                     {"TI", "Tipo do Evento", SearchKind::None, 13},
                     {"CODIGO_TELA", "Código do Cadastro", SearchKind::WholeNumber, 15},
                     {"NOME_TELA", "Tela de Cadastro", SearchKind::Text, 38},
                     {"TIPO", "Tipo do Evento (I,E,D)", SearchKind::Text, 4}};
        return s;
    }();
    return spec;
}

TFLtHistCadastros::TFLtHistCadastros() : TFLtModelo(Spec()) {
    // TIPO is missing here on purpose of the display: the grid shows the word in TI, and lbObs
    // tells which letter to type in the filter.
    Grid1->setColumns({{"NOME_USUARIO", "Nome do Usuário", 25},
                       {"LOGIN", "Login do Usuário", 15},
                       {"DATA_HORA", "Dt. e Hora do Evento", 18},
                       {"TI", "Tipo do Evento", 13},
                       {"CODIGO_TELA", "Código do Cadastro", 15},
                       {"NOME_TELA", "Nome da Tela de Cadastro", 38}});
    lbObs =
        new QLabel("Obs: Para filtrar por \"Tipo do Evento\" use:\nI para Inclusão, E para Edição e D para "
                   "Exclusão",
                   Panel_Utilitarios);
    lbObs->setObjectName("lbObs");
    QFont bold = lbObs->font();
    bold.setBold(true);
    lbObs->setFont(bold);
    lbObs->setStyleSheet("color: #008080;");
    // A layout built with the panel as parent installs itself there, so the next layout() call is
    // not null.
    if (!Panel_Utilitarios->layout()) new QHBoxLayout(Panel_Utilitarios);
    Panel_Utilitarios->layout()->addWidget(lbObs);
    Panel_Utilitarios->show();
}

void TFLtHistCadastros::FormShow() {
    TFLtModelo::FormShow();
    historyListButtons(this);
}
