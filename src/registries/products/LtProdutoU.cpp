/*
 * Lists the product catalogue with prices, margins and stock values, and leads to the product
 * editor and the reports. Spec() describes the query, the grid columns and the delete statement
 * for the base list; the constructor adds number formats, the per-row calculation, the
 * active/inactive selection and the row colours. Columns that the query returns as null casts are
 * filled in OnCalcFields from other fields of the same row. The report menu is built from
 * Relatorios(), and updateReports enables its entries according to the classes FormRegistry knows.
 */
#include "LtProdutoU.h"

#include "CadModeloU.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ProductPricing.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

namespace {

// Money columns of the grid.
const QStringList kNumeros = {
    "PORC_LUCRO_VAREJO", "PRECOVENDA",  "PORC_LUCRO_ATACADO", "PRECOATACADO", "ESTOQUE", "ESTMIN", "ESTMAX",
    "PRECOCOMPRA",       "CQTD_VAREJO", "CQTD_ATACADO",       "CQTD_COMPRA"};

} // namespace

// Built on the first call and kept until the program ends, so the reference handed out stays
// valid.
const ListSpec& TFLtProduto::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Produtos";
        s.screen = 17;
        // In the grid's order; the calculated columns are filled per row (calcFields), SITUACAO is hidden.
        s.query.select =
            "P.CODIGO, P.REFERENCIA, P.CODBARRA, P.NOME, C.DESCRICAO as Categoria, "
            "CAST(NULL AS VARCHAR(12)) AS CSituacao, P.PORC_LUCRO_VAREJO, P.PRECOVENDA, "
            "P.PORC_LUCRO_ATACADO, "
            "P.PRECOATACADO, P.ESTFISICO as Estoque, U.SIGLA AS Un, G.DESCRICAO as Grupo, "
            "S.DESCRICAO as SubGrupo, P.ESTMIN, P.ESTMAX, P.PRECOCOMPRA, P.ULTCOMPRA, P.ULTVENDA, "
            "P.CALCULO_AUTOMATICO, CAST(NULL AS NUMERIC(18,2)) AS Cqtd_varejo, "
            "CAST(NULL AS NUMERIC(18,2)) AS Cqtd_atacado, CAST(NULL AS NUMERIC(18,2)) AS Cqtd_compra, "
            "P.COMPLEMENTO, P.SITUACAO";
        s.query.from = "TBL_PRODUTO P";
        // Left joins, so that a product without a unit, group, subgroup or category still appears
        // in the list.
        s.query.joins = {"left join TBL_UNIDADE U on (P.CHUNIDADE = U.CODIGO)",
                         "left join TBL_GRUPO_PROD G on (P.CHGRUPOPROD = G.CODIGO)",
                         "left join TBL_SUBGRUPO S on (P.CHSUBGRUPO = S.CODIGO)",
                         "left join TBL_CATEGORIA_PROD C on (P.CHCATEGORIA_PROD = C.CODIGO)"};
        s.query.orderBy = "P.CODIGO desc";
        s.table = "TBL_PRODUTO";
        s.generator = "COD_PRODUTO";
        // Where the grid's name is only an alias of the query, the last value gives the real
        // expression, as U.SIGLA for UN, since SQL conditions cannot use a select alias. The
        // calculated columns have SearchKind::None because the database returns nothing but null
        // for them.
        s.columns = {{"CODIGO", "Cód.Produto", SearchKind::WholeNumber, 8},
                     {"REFERENCIA", "Ref.", SearchKind::Text, 12},
                     {"CODBARRA", "GTIN / EAN (Cód Barra)", SearchKind::Text, 14},
                     {"NOME", "Nome do Produto", SearchKind::Text, 40},
                     {"CATEGORIA", "Categoria", SearchKind::Text, 15, "C.DESCRICAO"},
                     {"CSITUACAO", "Sit.", SearchKind::None, 10},
                     {"PORC_LUCRO_VAREJO", "Lucro Varejo (%)", SearchKind::WholeNumber, 8},
                     {"PRECOVENDA", "Pr. Varejo", SearchKind::WholeNumber, 10},
                     {"PORC_LUCRO_ATACADO", "Lucro Atac (%)", SearchKind::WholeNumber, 8},
                     {"PRECOATACADO", "Pr. Atacado", SearchKind::WholeNumber, 10},
                     {"ESTOQUE", "Estoque", SearchKind::WholeNumber, 8, "P.ESTFISICO"},
                     {"UN", "Un.", SearchKind::Text, 4, "U.SIGLA"},
                     {"GRUPO", "Grupo", SearchKind::Text, 15, "G.DESCRICAO"},
                     {"SUBGRUPO", "Sub-Grupo", SearchKind::Text, 15, "S.DESCRICAO"},
                     {"ESTMIN", "Est. Min.", SearchKind::WholeNumber, 8},
                     {"ESTMAX", "Est. Máx.", SearchKind::WholeNumber, 8},
                     {"PRECOCOMPRA", "Pr. Compra", SearchKind::WholeNumber, 10},
                     {"ULTCOMPRA", "Ult. Compra", SearchKind::Date, 10},
                     {"ULTVENDA", "Ult. Venda", SearchKind::Date, 10},
                     {"CALCULO_AUTOMATICO", "Calc. Automático", SearchKind::Text, 6},
                     {"CQTD_VAREJO", "Est. * Pr.Varej.", SearchKind::None, 12},
                     {"CQTD_ATACADO", "Est. * Pr.Ataca.", SearchKind::None, 12},
                     {"CQTD_COMPRA", "Est. * Pr.Compra.", SearchKind::None, 12},
                     {"COMPLEMENTO", "Complemento", SearchKind::Text, 30}};
        s.deleteSql = "delete from TBL_PRODUTO\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadProdutos";
        return s;
    }();
    return spec;
}

// An entry's position ties its menu action to its class: updateReports reads acRelatorios and this
// list with the same index, so the actions must be created in this order.
const QList<TFLtProduto::Relatorio>& TFLtProduto::Relatorios() {
    static const QList<Relatorio> r = {
        {"Listagem de Produtos (Varejo e Atacado)", "TFRelProdutos"},
        {"Listagem de Produtos (Varejo)", "TFRelProdutosVarejo"},
        {"Listagem de Produtos (Atacado)", "TFRelProdutosAtacado"},
        {"Demonstrativo de Movimentação de Produtos", "TFRelLucro"},
        {"Produtos Vendidos no Período", "TFRelProdporCli"},
        {"Avaliação de Estoque", "TFRelAvaliacaoProdutos"},
        {"Curva ABC Estoque", "TFRelABCProd_QTD"},
        {"Curva ABC Cliente (Produto)", "TFRelABC_cliente"},
        {"Curva ABC Cliente (Produto e Serviço)", "TFRelABC_cliente_est_serv"},
    };
    return r;
}

// An unknown or missing code gives an empty text, which leaves "Sit." blank.
QString TFLtProduto::Situacao(const QString& situacao) {
    if (situacao == "A") return "Ativo";
    if (situacao == "I") return "Inativo";
    if (situacao == "U") return "Ultrapassado";
    return {};
}

TFLtProduto::TFLtProduto() : TFLtModelo(Spec()) {
    // Each name here must be a field of the query in Spec(). Only the display is set to two
    // decimals.
    for (const QString& name : kNumeros)
        field(name).DisplayFormat = "#0.00";
    // Hidden but still needed in the record: CSITUACAO is worked out from it and Cores_Linhas
    // picks the row colour by it.
    field("SITUACAO").Visible = false;

    // An empty stock or price counts as zero, as the grid shows it.
    qryPrincipal.OnCalcFields = [](db::Query& q, std::vector<QVariant>& row) {
        // Returns a reference into the row, so the same helper reads the stored fields and writes
        // the calculated ones.
        auto at = [&q, &row](const char* name) -> QVariant& {
            return row[size_t(q.FieldByName(name).Index())];
        };
        auto amount = [&at](const char* name) {
            const QVariant& v = at(name);
            return v.isValid() ? db::convert::toMoney(v, name) : db::Money();
        };
        at("CSITUACAO") = Situacao(at("SITUACAO").toString());
        const db::Money estoque = amount("ESTOQUE");
        // Each pair names the column to fill and the price that the stock is multiplied by.
        for (const auto& [valor, preco] :
             {std::pair{"CQTD_VAREJO", "PRECOVENDA"}, std::pair{"CQTD_ATACADO", "PRECOATACADO"},
              std::pair{"CQTD_COMPRA", "PRECOCOMPRA"}}) {
            // A stock of 3 at a price of 2.50 gives 7.50. When the result is too large for Money
            // there is no value, and the cell is left empty instead of showing a wrong amount.
            const std::optional<db::Money> v = ProductPricing::stockValue(estoque, amount(preco));
            at(valor) = v ? QVariant::fromValue(*v) : QVariant();
        }
    };

    Monta_Selecao({{"Todas", ""}, {"Ativo", "P.SITUACAO='A'"}, {"Inativo", "P.SITUACAO='I'"}},
                  {{"Inativo", Cor3DClara()}, {"Ativo", Qt::white}});
    Cores_Linhas("SITUACAO", {{"I", Cor3DClara()}});

    // The reports belong to another subsystem: each entry is usable once its window is registered.
    PopupMenu_rel = new QMenu(this);
    PopupMenu_rel->setObjectName("PopupMenu_rel");
    for (const Relatorio& r : Relatorios()) {
        // The captions carry accents and are read as UTF-8, while the class names are plain ASCII.
        QAction* a = PopupMenu_rel->addAction(QString::fromUtf8(r.legenda));
        const QString classe = QString::fromLatin1(r.classe);
        // The class name is captured by value, so each action holds its own and does not depend on
        // the loop's variable.
        connect(a, &QAction::triggered, this,
                [this, classe] { runGuarded([this, classe] { Abre_Form(classe, 2, this); }); });
        acRelatorios << a;
    }
    // Run once now for the classes already registered; the watch repeats it for windows that
    // register later.
    updateReports();
    FormRegistry::watch(this, [this] { updateReports(); });
    spImprime->show();
    connect(spImprime, &QToolButton::clicked, this, [this] { runGuarded([this] { spImprimeClick(); }); });
}

// Asks the registry afresh for every action, so it can be called again at any time without regard
// to the previous state.
void TFLtProduto::updateReports() {
    for (int i = 0; i < acRelatorios.size(); ++i)
        acRelatorios[i]->setEnabled(FormRegistry::has(QString::fromLatin1(Relatorios()[i].classe)));
}

// popup returns at once, where exec would wait for a choice; the chosen action reports through its
// own triggered signal.
void TFLtProduto::spImprimeClick() {
    PopupMenu_rel->popup(QCursor::pos());
}

void TFLtProduto::FormShow() {
    // Cleared ahead of the base step, so that step does not run with a fixed condition left from
    // before.
    Filtro_Fixo.clear();
    TFLtModelo::FormShow();
}

TFCadModelo* TFLtProduto::createEditor() {
    TFCadModelo* editor = TFLtModelo::createEditor();
    // The base may return no editor. The properties are set by name, so this list needs no
    // knowledge of the editor's class; the price is that a misspelt name still compiles and merely
    // adds a dynamic property to the object.
    if (editor) {
        editor->setProperty("Bloqueia_Fornecedores", false);
        editor->setProperty("Bloqueia_Marcas", false);
    }
    return editor;
}
