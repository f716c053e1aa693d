/*
 * Supplies the product side of the item picker: which filters it offers, the statement that lists
 * the products and how the columns look. The base class drives the searches and the rebuilding,
 * and calls listSql and formatList as hooks. Filters are known by position, so config and listSql
 * must agree on the order: 0 group, 1 sub-group, 2 category.
 */
#include "SelecProdutoU.h"

#include "DbGrid.h"

#include <QLineEdit>

namespace {

// The trailing flags are needsGroup and zeroRebuilds. The sub-group search sets the first because
// its %2 takes the group's key; the category clears both, so emptying it does not rebuild the
// list.
ItemPicker::Config config() {
    ItemPicker::Config c;
    c.caption = "Seleção de Produtos / Peças";
    c.filters = {
        {"edGrupo", "Grupo",
         "Select G.CODIGO AS Codigo, G.DESCRICAO AS Grupo\rFROM TBL_GRUPO_PROD G\rWHERE G.DESCRICAO LIKE "
         "%1\rORDER BY G.DESCRICAO",
         "Codigo;Grupo", "Grupo", "Grupos Selecionados", "TBL_GRUPO_PROD"},
        {"edSubGrupo", "Sub-Grupo",
         "Select S.CODIGO AS Codigo, S.DESCRICAO AS SubGrupo\rFROM TBL_SUBGRUPO S\rWHERE S.DESCRICAO LIKE "
         "%1AND\rS.CHGRUPOPROD = %2\rORDER BY S.DESCRICAO",
         "Codigo;SubGrupo", "SubGrupo", "Sub-Grupos Selecionados", "TBL_SUBGRUPO", true},
        {"edCategoria", "Categoria",
         "Select C.DESCRICAO AS Categoria, C.CODIGO\rFROM TBL_CATEGORIA_PROD C\rWHERE C.DESCRICAO LIKE "
         "%1\rORDER BY C.DESCRICAO",
         "Categoria", "Categoria", "Categorias Selecionadas", "TBL_CATEGORIA_PROD", false, false},
    };
    c.nameField = "NOME";
    c.nameCaption = "Produto";
    c.editor = "TFCadProdutos";
    c.newHint = "Incluir um novo produto.";
    c.clearHint = "Limpar Filtro";
    return c;
}

} // namespace

TFSelecProduto::TFSelecProduto() : ItemPicker(config()) {}

void TFSelecProduto::FormShow() {
    ItemPicker::FormShow();
    // Zero means no preset group. Otherwise setFilterKey fills in the description and rebuilds the
    // list for that group.
    if (Cod_Grupo_Produto != 0) setFilterKey(0, Cod_Grupo_Produto);
    edFiltros[0]->setFocus();
}

// Left joins keep products that have no unit, group, sub-group or category. SEL is an empty column
// that only gives the grid a place for the mark.
QString TFSelecProduto::listSql() const {
    QStringList sql{"Select P.CODIGO, P.REFERENCIA, P.NOME, C.DESCRICAO AS CATEGORIA,",
                    Tipo_Preco == "A" ? "P.PRECOATACADO as PRECO, " : "P.PRECOVENDA as PRECO, ",
                    "P.ESTFISICO AS ESTOQUE_R, U.SIGLA AS Un, G.DESCRICAO AS GRUPO, S.DESCRICAO AS SUBGRUPO, "
                    "CAST(NULL AS CHAR(1)) AS SEL",
                    "From TBL_PRODUTO P",
                    "left join TBL_UNIDADE U on (P.CHUNIDADE = U.CODIGO)",
                    "left join TBL_GRUPO_PROD G on (P.CHGRUPOPROD = G.CODIGO)",
                    "left join TBL_SUBGRUPO S on (P.CHSUBGRUPO = S.CODIGO)",
                    "left join TBL_CATEGORIA_PROD C on (P.CHCATEGORIA_PROD = C.CODIGO)",
                    "Where (P.SITUACAO = 'A') "};
    // A key of 0 adds no condition. Group 3, sub-group 0 and category 7 add "AND P.CHGRUPOPROD =
    // 3" and "AND P.CHCATEGORIA_PROD = 7"; with the whole table asked for, all three keys are
    // ignored.
    if (!todaTabela()) {
        if (filterKey(1) != 0) sql << "AND P.CHSUBGRUPO = " + QString::number(filterKey(1));
        if (filterKey(0) != 0) sql << "AND P.CHGRUPOPROD = " + QString::number(filterKey(0));
        if (filterKey(2) != 0) sql << "AND P.CHCATEGORIA_PROD = " + QString::number(filterKey(2));
    }
    sql << "Order By P.NOME, P.REFERENCIA";
    return sql.join('\n');
}

// Needs qryLista's fields to exist. The names given to the grid must match the aliases in listSql;
// CODIGO is selected but has no column here.
void TFSelecProduto::formatList() {
    for (const char* name : {"ESTOQUE_R", "PRECO"})
        qryLista.FieldByName(name).DisplayFormat = "#0.00";
    Grade->setColumns({{"SEL", "Sel.", 4},
                       {"REFERENCIA", "Ref.", 10},
                       {"NOME", "Produto", 35},
                       {"ESTOQUE_R", "Est.", 8},
                       {"UN", "Un.", 4},
                       {"PRECO", "Preço", 10},
                       {"GRUPO", "Grupo", 15},
                       {"SUBGRUPO", "Sub-Grupo", 15},
                       {"CATEGORIA", "Categoria", 15}});
}
