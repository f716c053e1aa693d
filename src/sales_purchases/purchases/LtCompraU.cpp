/*
 * Lists the purchases of goods and colours them by payment state. Spec() describes the query,
 * columns and editor to the list base, and the constructor adds the payment filters, the row
 * colours and the buttons. PAG drives both the painted rows and the grid's highlight, so the two
 * must follow the same colour rule. When an editor closes, its result decides whether the list is
 * flagged as changed.
 */
#include "LtCompraU.h"

#include "CadModeloU.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "PurchaseDeletion.h"
#include "RelCompraU.h"

#include <QApplication>
#include <QBoxLayout>
#include <QToolButton>

namespace {

// Also fetches columns the user does not see; PAG, for one, is needed for the row colours.
// FORNECEDOR and CONDPAG are aliases for columns of the joined tables.
const QString kSelectLtCompra =
    "C.CODIGO, C.NUM_NF, C.DATA, F.NOME AS FORNECEDOR, P.DESCRICAO AS CONDPAG, C.TOTAL_NF, C.BASE_ICMS, "
    "C.BASE_ICMS_ST, C.CANCELADA, C.CH_COD_VENDEDOR, C.CHCOD_MOVIMENTO, C.CHCONDPAG, C.CHFORNECEDOR, "
    "C.CHNATUREZA_OP, C.CHUSUARIO, C.DATA_RECEBIMENTO, C.DATAPAG, C.DT_FATURAMENTO, C.MODELO, C.PAG, "
    "C.PERC_DESC_FINAL, C.SERIE, C.SUBSERIE, C.TIPO, C.VALOR_FRETE, C.VALOR_ICMS, C.VALOR_ICMS_ST, "
    "C.VALOR_IPI, C.VALOR_OUTRAS_DESP, C.VALOR_SEGURO, C.VL_DESC_FINAL, C.VLSEM_DESC";
// The constructor hides every field not named here, so a column added to the select stays hidden
// until it is listed too.
const QStringList kVisiveis = {"CODIGO", "NUM_NF", "DATA", "FORNECEDOR", "CONDPAG", "TOTAL_NF"};

} // namespace

const QString TFLtCompra::Filtro_Compras = "C.TIPO_COMPRA_NFENTRADA='C'";

const ListSpec& TFLtCompra::Spec() {
    // Built on the first call and then shared, so all instances of the list read the same
    // description.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem - Compras (Entrada Estoque)";
        s.screen = 27;
        s.query.select = kSelectLtCompra;
        s.query.from = "TBL_COMPRA C";
        // a purchase without condition or supplier is not listed
        s.query.joins = {"inner join TBL_CONDPAG P on (P.CODIGO = C.CHCONDPAG)",
                         "inner join TBL_CLIENTE F on (F.CODIGO = C.CHFORNECEDOR)"};
        s.query.where = Filtro_Compras;
        s.query.orderBy = "C.CODIGO desc";
        s.table = "TBL_COMPRA";
        s.generator = "COD_COMPRA";
        // Supplier and payment condition are select aliases, which a where clause cannot use, so
        // their entries also carry the real column, such as F.NOME.
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"NUM_NF", "Num. N.F.", SearchKind::Text, 12},
                     {"DATA", "Data", SearchKind::Date, 10},
                     {"FORNECEDOR", "Fornecedor", SearchKind::Text, 40, "F.NOME"},
                     {"CONDPAG", "Cond. Pag.", SearchKind::Text, 20, "P.DESCRICAO"},
                     {"TOTAL_NF", "Total Compra", SearchKind::WholeNumber, 12}};
        s.editorClass = "TFCadCompra";
        return s;
    }();
    return spec;
}

// Only "S" counts as paid; an empty or other value gets the unpaid colours. A selected row turns
// the scheme round: white text on blue or red, where other rows have blue or red text on a light
// ground.
list_widgets::ListGridModel::RowColours TFLtCompra::Cores_Linha(const QString& pag, bool selecionada) {
    const bool paga = pag == "S";
    if (selecionada) return {paga ? QColor(Qt::blue) : QColor(Qt::red), QColor(Qt::white)};
    return paga ? list_widgets::ListGridModel::RowColours{Cor3DClara(), QColor(Qt::blue)}
                : list_widgets::ListGridModel::RowColours{QColor(Qt::white), QColor(Qt::red)};
}

TFLtCompra::TFLtCompra() : TFLtModelo(Spec()) {
    field("TOTAL_NF").DisplayFormat = "#0.00";
    for (int i = 0; i < qryPrincipal.FieldCount(); ++i)
        if (!kVisiveis.contains(qryPrincipal.Fields(i).FieldName())) qryPrincipal.Fields(i).Visible = false;

    // Each choice repeats Filtro_Compras, so none of them lets in rows of another
    // TIPO_COMPRA_NFENTRADA. The legend's colours repeat those of unselected rows in Cores_Linha
    // and have to change with them.
    Monta_Selecao({{"Todas", Filtro_Compras},
                   {"Pagas", Filtro_Compras + " and C.PAG='S'"},
                   // an empty payment state is no payment either
                   {"Não Pagas", Filtro_Compras + " and (C.PAG is null or C.PAG<>'S')"}},
                  {{"Compra Paga", Cor3DClara(), Qt::blue}, {"Compra Não Paga", Qt::white, Qt::red}});

    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    // The colours are worked out from the model's current row and PAG value at each call, so
    // nothing has to be refreshed when the selection moves.
    model->rowColours = [model](int row) -> std::optional<list_widgets::ListGridModel::RowColours> {
        return Cores_Linha(model->value(row, "PAG").toString(), row == model->currentRow());
    };
    // Moving to another row and loading new rows can each put a different payment state under the
    // selection, so both signals reset the highlight.
    connect(&qryPrincipal, &db::Query::currentChanged, this, [this] { coresSelecao(); });
    connect(&qryPrincipal, &db::Query::rowsReset, this, [this] { coresSelecao(); });

    auto* barra = static_cast<QHBoxLayout*>(Panel1->layout());
    SpOsareceber = new QToolButton(Panel1);
    SpOsareceber->setObjectName("SpOsareceber");
    SpOsareceber->setText("Compras à Pagar");
    SpOsareceber->setToolTip("Compras à Pagar");
    SpOsareceber->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpOsareceber->setFocusPolicy(Qt::NoFocus);
    barra->insertWidget(barra->indexOf(spImprime) + 1, SpOsareceber);
    connect(SpOsareceber, &QToolButton::clicked, this,
            [this] { runGuarded([this] { SpOsareceberClick(); }); });
    spImprime->show();
    connect(spImprime, &QToolButton::clicked, this, [this] { runGuarded([this] { spImprimeClick(); }); });

    // The button must exist by now. The watch repeats the check later, so the button follows
    // changes in the registered forms.
    atualizaBotoes();
    FormRegistry::watch(this, [this] { atualizaBotoes(); });
}

void TFLtCompra::atualizaBotoes() {
    SpOsareceber->setEnabled(FormRegistry::has("TFLtCompraAReceber"));
}

// A closed or empty list counts as not paid and gets the red highlight.
void TFLtCompra::coresSelecao() {
    // The grid's own highlight takes the selected row's colours.
    const bool paga =
        qryPrincipal.Active() && !qryPrincipal.IsEmpty() && qryPrincipal.FieldByName("PAG").AsString() == "S";
    QPalette p = Grid1->palette();
    p.setColor(QPalette::Highlight, paga ? QColor(Qt::blue) : QColor(Qt::red));
    p.setColor(QPalette::HighlightedText, Qt::white);
    Grid1->setPalette(p);
}

void TFLtCompra::FormShow() {
    // Set before the base's FormShow so that the fixed filter is in place when that runs.
    Filtro_Fixo = Filtro_Compras;
    TFLtModelo::FormShow();
    keyFieldName = "CODIGO";
}

TFCadModelo* TFLtCompra::createEditor() {
    TFCadModelo* editor = TFLtModelo::createEditor();
    if (!editor) return editor;
    // Cleared for every new editor, so a save made in an earlier one does not count for this one.
    Estado.Lista_Registro_Salvo.clear();
    Estado.Lista_Refiltrar.clear();
    // The editor flags every closing; the list is read again only after a save, a new or a deleted record.
    connect(editor, &QDialog::finished, this, [this, editor] {
        // A missing or zero Chave_Salva also counts as a change. With both flags empty, a key of
        // 15 gives 0 and a key of 0 gives 1.
        const QVariant chave = editor->property("Chave_Salva");
        const bool mudou = Estado.Lista_Registro_Salvo == "S" || Estado.Lista_Refiltrar == "S" ||
                           !chave.isValid() || chave.toLongLong() == 0;
        Registro_Alterado = mudou ? 1 : 0;
    });
    return editor;
}

void TFLtCompra::spExcluirClick() {
    // The callback reads the list again through reopen().
    PurchaseDeletion::fromList(this, qryPrincipal, [this] { reopen(); });
}

void TFLtCompra::spImprimeClick() {
    Abre_Form<TFRelCompra>(2, this);
}

void TFLtCompra::SpOsareceberClick() {
    // Opened by its class name, the same string atualizaBotoes checks before enabling the button.
    Abre_Form("TFLtCompraAReceber", 1, this);
}
