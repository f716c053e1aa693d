/*
 * Supplies the service side of the item picker: two filters, the statement listing active services
 * and the grid's columns. The base class does the searching, marking and rebuilding and calls back
 * into listSql and formatList. Filter positions link config and statement: 0 is the group, 1 the
 * sub-group.
 */
#include "SelecServicoU.h"

#include "DbGrid.h"

#include <QLineEdit>

namespace {

// Unlike a search tied to its group, the sub-group one has no %2 and leaves needsGroup false, so
// it runs with no group chosen and finds sub-groups of any group.
ItemPicker::Config configSelecServico() {
    ItemPicker::Config c;
    c.caption = "Filtro para Serviços";
    c.filters = {
        {"edGrupo", "Grupo",
         "Select G.CODIGO AS Codigo, G.DESCRICAO AS Grupo\rFROM TBL_GRUPO_SERV G\rWHERE G.DESCRICAO LIKE "
         "%1\rORDER BY G.DESCRICAO",
         "Codigo;Grupo", "Grupo", "Grupos Selecionados", "TBL_GRUPO_SERV"},
        {"edSubGrupo", "Sub-Grupo",
         "Select G.CODIGO AS Codigo, G.DESCRICAO AS SubGrupo\rFROM TBL_SUBGRUPO_SERV G\rWHERE G.DESCRICAO "
         "LIKE "
         "%1\rORDER BY G.DESCRICAO",
         "Codigo;SubGrupo", "SubGrupo", "Sub-Grupos Selecionados", "TBL_SUBGRUPO_SERV"},
    };
    c.nameField = "SERVICO";
    c.nameCaption = "Serviço";
    c.editor = "TFCadServico";
    c.newHint = "Incluir um novo serviço.";
    c.clearHint = "Limpa o campo";
    return c;
}

} // namespace

TFSelecServico::TFSelecServico() : ItemPicker(configSelecServico()) {}

void TFSelecServico::FormShow() {
    ItemPicker::FormShow();
    edFiltros[0]->setFocus();
}

// S.NOME is renamed SERVICO, the name that nameField and the grid column use; changing one means
// changing all three.
QString TFSelecServico::listSql() const {
    QStringList sql{"select S.CODIGO, S.PRECO, S.REFERENCIA, S.NOME AS SERVICO, G.DESCRICAO AS GRUPO, "
                    "SG.DESCRICAO AS SUBGRUPO, CAST(NULL AS CHAR(1)) AS SEL",
                    "from TBL_SERVICOP S",
                    "LEFT JOIN TBL_SUBGRUPO_SERV SG ON (S.CHSUBGRUPO_SERV = SG.CODIGO)",
                    "LEFT JOIN TBL_GRUPO_SERV G ON (S.CHGRUPO_SERV = G.CODIGO)", "Where (S.SITUACAO = 'A')"};
    // Both conditions are joined with AND. Group 2 with sub-group 0 adds only "AND S.CHGRUPO_SERV
    // = 2".
    if (!todaTabela()) {
        if (filterKey(1) != 0) sql << "AND S.CHSUBGRUPO_SERV = " + QString::number(filterKey(1));
        if (filterKey(0) != 0) sql << "AND S.CHGRUPO_SERV = " + QString::number(filterKey(0));
    }
    // Services without a group have a null G.DESCRICAO, so they sort together, by name.
    sql << "Order by G.DESCRICAO, S.NOME";
    return sql.join('\n');
}

void TFSelecServico::formatList() {
    qryLista.FieldByName("PRECO").DisplayFormat = "#0.00";
    Grade->setColumns({{"SEL", "Sel.", 4},
                       {"REFERENCIA", "Ref.", 10},
                       {"SERVICO", "Serviço", 35},
                       {"GRUPO", "Grupo", 15},
                       {"SUBGRUPO", "Sub-Grupo", 15},
                       {"PRECO", "Preço", 10}});
}
