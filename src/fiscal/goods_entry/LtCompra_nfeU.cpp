/*
 * Lists the TBL_COMPRA documents marked 'N' and gives access to their editor, their deletion and
 * the payables list. Spec supplies the base list with its query, columns and editor class; the
 * constructor then adds the payment selections, the row colours and the payables button. FormShow
 * fixes the same filter that the selections start from, so no choice of the user widens the list
 * to purchases.
 */
#include "LtCompra_nfeU.h"

#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ListWidgets.h"
#include "LtCompraU.h"
#include "PurchaseDeletion.h"

#include <QApplication>
#include <QToolButton>

namespace {

// The grid's columns first, in their order; then what the list keeps of the document.
const QString kSelectLtCompraNfe =
    "C.CODIGO, C.DATA, F.NOME AS FORNECEDOR, P.DESCRICAO AS CONDPAG, C.TOTAL_NF, C.OBS_DEVOLUCAO, "
    "C.INFCLP_Z03, C.BASE_ICMS, C.BASE_ICMS_ST, C.CANCELADA, C.CH_COD_VENDEDOR, C.CHCOD_MOVIMENTO, "
    "C.CHCONDPAG, C.CHFORNECEDOR, C.CHNATUREZA_OP, C.CHUSUARIO, C.DATA_RECEBIMENTO, C.DATAPAG, "
    "C.DT_FATURAMENTO, C.MODELO, C.NUM_NF, C.PAG, C.PERC_DESC_FINAL, C.SERIE, C.SUBSERIE, C.TIPO, "
    "C.VALOR_FRETE, C.VALOR_ICMS, C.VALOR_ICMS_ST, C.VALOR_IPI, C.VALOR_OUTRAS_DESP, C.VALOR_SEGURO, "
    "C.VL_DESC_FINAL, C.VLSEM_DESC, C.TIPO_COMPRA_NFENTRADA";

} // namespace

// Carries the joins as well as the document kind: the three tables are only separated by commas in
// FROM, so a selection without this text would combine every row with every other.
const QString TFLtCompra_nfe::Filtro_Entradas =
    "C.CHCONDPAG = P.CODIGO and C.CHFORNECEDOR= F.CODIGO AND C.TIPO_COMPRA_NFENTRADA='N'";

const ListSpec& TFLtCompra_nfe::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem - Devolução mercadorias / Entrada";
        s.screen = 257;
        s.query.select = kSelectLtCompraNfe;
        // a document without condition or contact is not listed
        s.query.from = "TBL_COMPRA C, TBL_CONDPAG P, TBL_CLIENTE F";
        s.query.where = Filtro_Entradas;
        s.query.orderBy = "C.CODIGO desc";
        s.table = "TBL_COMPRA";
        s.generator = "COD_COMPRA";
        // FORNECEDOR and CONDPAG are select aliases, which SQL does not accept in a WHERE, so
        // these two also name the real column to search by.
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DATA", "Data", SearchKind::Date, 10},
                     {"FORNECEDOR", "Cliente / Fornecedor", SearchKind::Text, 35, "F.NOME"},
                     {"CONDPAG", "Cond. Pag.", SearchKind::Text, 20, "P.DESCRICAO"},
                     {"TOTAL_NF", "Total Compra", SearchKind::WholeNumber, 12},
                     {"OBS_DEVOLUCAO", "Informações (Devolução)", SearchKind::Text, 30},
                     {"INFCLP_Z03", "Informações Complementares", SearchKind::Text, 30}};
        // The select brings more fields than the seven named above; the others serve the code and
        // get no grid column.
        s.namedColumnsOnly = true;
        s.editorClass = "TFCadCompra_nfe";
        return s;
    }();
    return spec;
}

TFLtCompra_nfe::TFLtCompra_nfe() : TFLtModelo(Spec()) {
    field("TOTAL_NF").DisplayFormat = "#0.00";

    Monta_Selecao({{"Todas", Filtro_Entradas},
                   {"Pagas", Filtro_Entradas + " and C.PAG='S'"},
                   {"Não Pagas", Filtro_Entradas + " and C.PAG<>'S'"}},
                  {{"Compra Paga", Cor3DClara(), Qt::blue}, {"Compra Não Paga", Qt::white, Qt::red}});

    // the purchases' colours: paid blue on light 3-D, any other red; the selected row filled
    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    // PAG is not shown in the grid but has to stay in the select, because the colour is read from
    // it by name. The captured pointer is the model that owns this callback, so it lives long
    // enough.
    model->rowColours = [model](int row) -> std::optional<list_widgets::ListGridModel::RowColours> {
        return TFLtCompra::Cores_Linha(model->value(row, "PAG").toString(), row == model->currentRow());
    };
    Selecao_Colorida();

    SpOsareceber = Botao_Ferramenta("SpOsareceber", "Compras à Pagar");
    SpOsareceber->setToolTip("Gera Recibo <Ctrl+R>");
    connect(SpOsareceber, &QToolButton::clicked, this,
            [this] { runGuarded([this] { SpOsareceberClick(); }); });
    spImprime->setEnabled(false);

    // Run once now and again through the registry's watch, so the button follows whether the
    // payables list is registered.
    auto atualiza = [this] { SpOsareceber->setEnabled(FormRegistry::has("TFLtCompraAReceber")); };
    atualiza();
    FormRegistry::watch(this, atualiza);
}

void TFLtCompra_nfe::FormShow() {
    // Set before the base's FormShow so that the base already works with the restricted filter.
    Filtro_Fixo = Filtro_Entradas;
    TFLtModelo::FormShow();
    keyFieldName = "CODIGO";
}

// The callback rereads the list, so a deleted document disappears from it.
void TFLtCompra_nfe::spExcluirClick() {
    PurchaseDeletion::fromList(this, qryPrincipal, [this] { reopen(); });
}

void TFLtCompra_nfe::SpOsareceberClick() {
    Abre_Form("TFLtCompraAReceber", 1, this);
}
