/*
 * Shows products for lookup in four windows built from one description. spec() takes the Consulta
 * and returns the common query with that window's caption and columns; the constructor hands it to
 * the base list, hides the buttons for including, editing, deleting and printing, and highlights
 * the columns the window is about. Filtro_Fixo limits the list to active products until a filter
 * is used, and the two filter buttons clear it before the base does its work.
 */
#include "LtProdutopesquisaU.h"

#include "ListWidgets.h"
#include "SpecColumns.h"

#include <QComboBox>
#include <QToolButton>

namespace {

const QColor kDestaque(0xA6, 0xCA, 0xF0);       // light blue
const QColor kLegendaInativa(0xD7, 0xE4, 0xF2); // inactive caption gradient

using C = TFLtProdutopesquisa::Consulta;

// Serves both as the query's own condition and as the fixed filter, which keeps the two in
// agreement.
const QString kAtivos = "P.SITUACAO='A'";

} // namespace

ListSpec TFLtProdutopesquisa::spec(Consulta consulta) {
    // A new Consulta needs an entry here: value() returns an empty caption and screen 0 for a key
    // it does not find.
    static const QHash<Consulta, std::pair<QString, int>> janelas = {
        {C::Varejo, {"Consulta Valores Produtos Varejo", 222}},
        {C::Atacado, {"Consulta Valores Produtos Atacado", 223}},
        {C::VarejoAtacado, {"Consulta Valores Produtos Varejo/Atacado", 224}},
        {C::Estoque, {"Consulta Estoque Produtos", 225}},
    };
    ListSpec s;
    s.caption = janelas.value(consulta).first;
    s.screen = janelas.value(consulta).second;
    // The same fields are read for all four windows, even those without a column: the constructor
    // formats both prices in each window, and the row colour needs SITUACAO. ESTOQUE_R asks
    // CONTA_ESTOQUE for each product instead of taking P.ESTFISICO.
    s.query.select =
        "P.CODIGO, P.REFERENCIA, P.NOME, P.SITUACAO,  P.CODBARRA,P.ESTFISICO as Estoque, U.SIGLA AS "
        "Un, G.DESCRICAO as Grupo, S.DESCRICAO as SubGrupo, C.DESCRICAO as Categoria, "
        "P.PRECOVENDA, P.PRECOATACADO,(Select ESTOQUE_REAL from CONTA_ESTOQUE(P.CODIGO)) AS "
        "ESTOQUE_R, P.ESTMAX, P.ESTMIN, P.PORC_LUCRO_ATACADO, P.PORC_LUCRO_VAREJO, P.PRECOCOMPRA, "
        "P.ULTCOMPRA, P.ULTVENDA, P.CALCULO_AUTOMATICO";
    s.query.from = "TBL_PRODUTO P";
    s.query.joins = {"left join TBL_UNIDADE U on (P.CHUNIDADE = U.CODIGO)",
                     "left join TBL_GRUPO_PROD G on (P.CHGRUPOPROD = G.CODIGO)",
                     "left join TBL_SUBGRUPO S on (P.CHSUBGRUPO = S.CODIGO)",
                     "left join TBL_CATEGORIA_PROD C on (P.CHCATEGORIA_PROD = C.CODIGO)"};
    s.query.where = kAtivos;
    s.query.orderBy = "P.CODIGO desc";
    s.table = "TBL_PRODUTO";
    const bool ambos = consulta == C::VarejoAtacado;
    s.columns = {{"CODIGO", "Codigo", SearchKind::WholeNumber, 8},
                 {"REFERENCIA", "Ref.", SearchKind::Text, 12},
                 {"NOME", "Nome do Produto", SearchKind::Text, 40}};
    // Varejo gets the retail column, Atacado the wholesale one, VarejoAtacado both and Estoque
    // neither.
    if (consulta == C::Varejo || ambos)
        s.columns << ListColumn{"PRECOVENDA", ambos ? "Pr. Varejo" : "Vl. Varejo", SearchKind::WholeNumber,
                                10};
    if (consulta == C::Atacado || ambos)
        s.columns << ListColumn{"PRECOATACADO", ambos ? "Pr. Atacado" : "Vl. Atacado",
                                SearchKind::WholeNumber, 10};
    s.columns << ListColumn{"ESTOQUE_R", "Estoque", SearchKind::None, 10}
              << ListColumn{"CODBARRA", "Código Barra", SearchKind::Text, 14}
              << ListColumn{"UN", "Un.", SearchKind::Text, 5, "U.SIGLA"}
              << ListColumn{"CATEGORIA", "Categoria", SearchKind::None, 15}
              << ListColumn{"GRUPO", "Grupo", SearchKind::Text, 15, "G.DESCRICAO"}
              << ListColumn{"SUBGRUPO", "Sub-Grupo", SearchKind::None, 15};
    return s;
}

TFLtProdutopesquisa::TFLtProdutopesquisa(Consulta consulta) : TFLtModelo(spec(consulta)), consulta(consulta) {
    showSpecColumns(this, spec(consulta));
    for (QToolButton* b : {spIncluir, spEditar, spExcluir, spImprime})
        b->setVisible(false);
    for (const char* campo : {"PRECOVENDA", "PRECOATACADO", "ESTOQUE_R"})
        field(campo).DisplayFormat = "#0.00";
    Monta_Selecao({}, {{"Inativo", Cor3DClara()}, {"Ativo", Qt::white}});
    Cores_Linhas("SITUACAO", {{"I", Cor3DClara()}});
    // Active products only until the user filters by a field: the filter's condition takes the place of this
    // one.
    Filtro_Fixo = kAtivos;
    connect(cbCampo, &QComboBox::currentIndexChanged, this,
            [this] { Filtro_Fixo = cbCampo->currentText() == "Todos" ? kAtivos : QString(); });
    // The cast is not checked at run time: the grid's model has to be a ListGridModel.
    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    switch (consulta) {
    case C::Varejo:
        model->columnBackgrounds = {{"PRECOVENDA", kDestaque}};
        break;
    case C::Atacado:
        model->columnBackgrounds = {{"PRECOATACADO", kDestaque}};
        break;
    case C::VarejoAtacado:
        // Two different colours tell the retail price from the wholesale one beside it.
        model->columnBackgrounds = {{"PRECOVENDA", kDestaque}, {"PRECOATACADO", kLegendaInativa}};
        break;
    case C::Estoque:
        model->columnBackgrounds = {{"ESTOQUE_R", kDestaque}};
        break;
    }
}

void TFLtProdutopesquisa::spFiltrarClick() {
    // Must precede the base call, which would otherwise filter with the active-only condition
    // still set.
    Filtro_Fixo.clear();
    TFLtModelo::spFiltrarClick();
}

void TFLtProdutopesquisa::sp_filtrorapidoClick() {
    Filtro_Fixo.clear();
    TFLtModelo::sp_filtrorapidoClick();
}

// Each subclass needs its own static: a single one in the base would keep the configuration asked
// for first.
const ListSpec& TFLtProdutopesquisa_varejo::Spec() {
    static const ListSpec s = spec(Consulta::Varejo);
    return s;
}

const ListSpec& TFLtProdutopesquisa_atacado::Spec() {
    static const ListSpec s = spec(Consulta::Atacado);
    return s;
}

const ListSpec& TFLtProdutopesquisa_varejo_atacado::Spec() {
    static const ListSpec s = spec(Consulta::VarejoAtacado);
    return s;
}

const ListSpec& TFLtProdutopesquisa_estoque::Spec() {
    static const ListSpec s = spec(Consulta::Estoque);
    return s;
}
