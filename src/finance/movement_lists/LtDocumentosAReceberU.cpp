/*
 * Shows the unpaid service orders, sales and purchases in three lists built on one base class.
 * Each list supplies its query, its fixed filter and its way of deleting a document, while the
 * base withholds the creation of new ones and runs the deletion. A deletion passes the permission
 * check, a fresh look at the stored document and the test for linked records before
 * excluiDocumento is called. In the order and purchase lists the fixed filter also joins the
 * tables, so their queries depend on it.
 */
#include "LtDocumentosAReceberU.h"

#include "DatabaseRefusal.h"
#include "DbError.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LtOSU.h"
#include "ModuloU.h"
#include "PurchaseDeletion.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "SaleDeletion.h"
#include "Transaction.h"

#include <QAbstractItemModel>
#include <QToolButton>

#include <utility>

namespace {

// Names the order columns that are both formatted and hidden from group "F"; they must match the
// column names in the select of TFLtOSAReceber::Spec.
const QStringList kValoresOSAReceber = {"VLTOTAL_PROD", "VLTOTAL_SERV", "VLTOTAL"};

// The deletion every document's own service runs: its questions, the list's final question, then its
// one transaction; the database's refusal shown.
template <class Exclusao> bool aReceberExclui(TForm* janela, int codigo) {
    Exclusao exclusao(codigo);
    if (!exclusao.confirm(janela)) return false;
    // Asked only after the document's own questions are settled; any answer but Sim leaves the
    // document alone.
    if (Confirma("Tem certeza que deseja excluir?") != Answer::Sim) return false;
    try {
        exclusao.execute();
    } catch (const db::DbError& e) {
        // A refusal by the database is shown here and becomes false, so spExcluirClick returns
        // without reading the list again.
        DatabaseRefusal::tellDeletion(e);
        return false;
    }
    return true;
}

} // namespace

const QString TFLtDocumentoAReceber::kComMovimentoOuNFe =
    QStringLiteral("Este documento possui movimentação financeira ou NF-e. Caso queira excluir o faça no seu "
                   "cadastro!");

// The table name is kept from the spec because spExcluirClick builds its check on it: the table
// must have CODIGO, CHCOD_MOVIMENTO and CHNF_2.
TFLtDocumentoAReceber::TFLtDocumentoAReceber(const ListSpec& spec, QString filtroFixo)
    : TFLtModelo(spec), filtroFixo_(std::move(filtroFixo)), tabela_(spec.table) {
    spIncluir->hide();
}

void TFLtDocumentoAReceber::FormShow() {
    // Set before the base class shows the list, so that the filter is in place when it does.
    Filtro_Fixo = filtroFixo_;
    TFLtModelo::FormShow();
    // Done after the base call, so this setting has the last word on the button.
    spIncluir->setEnabled(false);
}

// No new documents here, not even from the notice over an empty list.
void TFLtDocumentoAReceber::spIncluirClick() {}

void TFLtDocumentoAReceber::spExcluirClick() {
    // The permission comes first: a user who is not an administrator gets no further, whatever the
    // list holds.
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SoAdministrador)) db::Abort();
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem(QStringLiteral("Não há registros a serem excluídos!"), MessageKind::Alerta);
        db::Abort();
    }
    // Taken once, so that the check and the deletion both work on this document.
    const int codigo = qryPrincipal.FieldByName("CODIGO").AsInteger();
    // the document as it stands now, not as the page read it
    bool vinculado = false;
    {
        // The block ends this transaction before excluiDocumento begins, so the check does not
        // stay open beside the deletion's own transaction.
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        // Only the table name is joined into the text, and it comes from the list's spec; the code
        // is bound as a parameter.
        q.setSQL("select CHCOD_MOVIMENTO, CHNF_2 from " + tabela_ + " where CODIGO = :COD");
        q.ParamByName("COD").setAsInteger(codigo);
        q.Open();
        // The document has been deleted since the list was read: the list is refreshed and there
        // is nothing left to ask.
        if (q.IsEmpty()) {
            reopen();
            return;
        }
        // One link is enough: a movement of 0 with a CHNF_2 of 815 still blocks the deletion.
        vinculado = q.Fields(0).AsInteger() != 0 || q.Fields(1).AsInteger() != 0;
    }
    if (vinculado) {
        Mensagem(kComMovimentoOuNFe, MessageKind::Alerta);
        return;
    }
    try {
        // False means the user declined or the deletion was refused; the list is then left as it
        // is, with its cursor in place.
        if (!excluiDocumento(codigo)) return;
    } catch (const db::EAbort&) {
        // gone or changed on another workstation meanwhile: show the list as it now stands
        reopen();
        throw;
    }
    reopen();
}

// ---- service orders ----

const QString TFLtOSAReceber::kFiltroFixo =
    QStringLiteral("O.CHCLIENTE = C.CODIGO AND O.CHVEICULO = V.CODIGO AND ((O.PAG = 'N' and O.CORTESIA IS "
                   "NULL) OR (O.PAG = 'N' and O.CORTESIA<>'S'))");

const ListSpec& TFLtOSAReceber::Spec() {
    // Built by the lambda on the first call and shared by later ones, so the returned reference
    // stays valid.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "O.S. À Receber";
        s.screen = 49;
        s.query.select = "O.CODIGO, O.DATAIN, O.DATAOUT, V.PLACA, V.MODELO, C.NOME, O.VLTOTAL_PROD, "
                         "O.VLTOTAL_SERV, O.VLTOTAL";
        // The three tables are only listed here; the conditions joining them stand in kFiltroFixo.
        // Without that filter each order would be paired with every customer and every vehicle.
        s.query.from = "TBL_OS O, TBL_CLIENTE C, TBL_VEICULO V";
        s.query.orderBy = "O.CODIGO DESC";
        s.table = "TBL_OS";
        s.generator = "COD_OS";
        using K = SearchKind;
        // CODIGO exists in all three tables, so the last value of each entry names the column with
        // its table alias.
        s.columns = {{"CODIGO", "Cód. O.S.", K::WholeNumber, 8, "O.CODIGO"},
                     {"DATAIN", "Data Ent.", K::Date, 10, "O.DATAIN"},
                     {"DATAOUT", "Data Saída", K::Date, 10, "O.DATAOUT"},
                     {"PLACA", "Placa", K::Text, 9, "V.PLACA"},
                     {"MODELO", "Modelo", K::Text, 20, "V.MODELO"},
                     {"NOME", "Nome Cliente", K::Text, 35, "C.NOME"},
                     {"VLTOTAL_PROD", "Vl. Total Prod.", K::WholeNumber, 10, "O.VLTOTAL_PROD"},
                     {"VLTOTAL_SERV", "Vl. Total Serv.", K::WholeNumber, 10, "O.VLTOTAL_SERV"},
                     {"VLTOTAL", "Total O.S", K::WholeNumber, 10, "O.VLTOTAL"}};
        s.editorClass = "TFCadOS";
        return s;
    }();
    return spec;
}

// The filter tests CORTESIA for null separately because in SQL a null compared with <>'S' is not
// true: an unpaid order with no courtesy mark would otherwise drop out of the list.
TFLtOSAReceber::TFLtOSAReceber() : TFLtDocumentoAReceber(Spec(), kFiltroFixo) {
    for (const QString& name : kValoresOSAReceber)
        field(name).DisplayFormat = "#0.00";
    // after the base list's own column choices, each time the grid is rebuilt
    ui::QueryTableModel* model = Grid1->queryModel();
    // A reset and an insertion of columns are separate signals of the model, and either can bring
    // the value columns back into view.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { escondeValores(); });
    connect(model, &QAbstractItemModel::columnsInserted, this, [this] { escondeValores(); });
}

void TFLtOSAReceber::FormShow() {
    TFLtDocumentoAReceber::FormShow();
    // Applied once more after the base has shown the list, whether or not the model sent a signal.
    escondeValores();
}

// A group "F" does not see the values; the columns stay in the query, so their sums stay.
void TFLtOSAReceber::escondeValores() {
    if (Tipo_Grupo != "F") return;
    // Columns are found by field name and not by position, so a different column order does not
    // uncover a value.
    const ui::QueryTableModel* model = Grid1->queryModel();
    for (int c = 0; c < model->columnCount(); ++c)
        if (kValoresOSAReceber.contains(model->fieldName(c))) Grid1->setColumnHidden(c, true);
}

TFCadModelo* TFLtOSAReceber::createEditor() {
    // The base creates the editor, and the orders list's Editor_OS then receives it together with
    // this list.
    return TFLtOS::Editor_OS(*this, TFLtDocumentoAReceber::createEditor());
}

bool TFLtOSAReceber::excluiDocumento(int codigo) {
    // No question is asked here, unlike sales and purchases: the deletion is left to the orders
    // list's Exclui_OS, and its result decides whether this list is read again.
    return TFLtOS::Exclui_OS(this, codigo);
}

// ---- sales ----

const QString TFLtVENDAAReceber::kFiltroFixo =
    QStringLiteral("V.TIPO=2 AND ((V.PAG = 'N' and V.CORTESIA IS NULL)OR (V.PAG = 'N' and V.CORTESIA<>'S'))");

const ListSpec& TFLtVENDAAReceber::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Venda À Receber";
        s.screen = 168;
        // TBL_CLIENTE is joined twice, as C for the customer and as CL for the salesperson. Both
        // give NOME_FANTASIA, so the aliases CLIENTE and VENDEDOR are what tells the two columns
        // apart.
        s.query.select =
            "V.CODIGO, V.NUM_NF, C.NOME_FANTASIA AS CLIENTE, V.DATA, V.DT_FATURAMENTO, V.VLTOTAL, "
            "CL.NOME_FANTASIA AS VENDEDOR, V.OBS";
        // CP supplies no column, yet its inner join matters: a sale whose CHCONDPAG matches no row
        // is not listed. The same holds for a sale without a matching customer.
        s.query.from = "TBL_VENDA V";
        // a sale made by a user without a salesperson is still owed: its "Vendedor" stays empty
        s.query.joins = {"INNER JOIN TBL_CLIENTE C ON (C.CODIGO = V.CHCLIENTE)",
                         "INNER JOIN TBL_CONDPAG CP ON (CP.CODIGO = V.CHCONDPAG)",
                         "LEFT JOIN TBL_CLIENTE CL ON (CL.CODIGO = V.CH_COD_VENDEDOR)"};
        s.query.orderBy = "V.DATA Desc";
        s.table = "TBL_VENDA";
        s.generator = "COD_VENDA";
        using K = SearchKind;
        // VENDEDOR is the one column with K::None and no qualified name, so it is shown but offers
        // no search.
        s.columns = {{"CODIGO", "Código", K::WholeNumber, 8, "V.CODIGO"},
                     {"NUM_NF", "Num. Doc.", K::Text, 12, "V.NUM_NF"},
                     {"CLIENTE", "Cliente", K::Text, 35, "C.NOME_FANTASIA"},
                     {"DATA", "Dt. Cadastro", K::Date, 10, "V.DATA"},
                     {"DT_FATURAMENTO", "Dt. Faturamento", K::Date, 10, "V.DT_FATURAMENTO"},
                     {"VLTOTAL", "Total Venda", K::WholeNumber, 10, "V.VLTOTAL"},
                     {"VENDEDOR", "Vendedor", K::None, 30},
                     {"OBS", "Observações", K::Text, 30, "V.OBS"}};
        s.namedColumnsOnly = true;
        s.editorClass = "TFCadVenda";
        return s;
    }();
    return spec;
}

TFLtVENDAAReceber::TFLtVENDAAReceber() : TFLtDocumentoAReceber(Spec(), kFiltroFixo) {
    field("VLTOTAL").DisplayFormat = "#0.00";
}

bool TFLtVENDAAReceber::excluiDocumento(int codigo) {
    // SaleDeletion brings the questions and the transaction of a sale; the final confirmation and
    // the handling of a refusal are shared with purchases.
    return aReceberExclui<SaleDeletion>(this, codigo);
}

// ---- purchases ----

const QString TFLtCompraAReceber::kFiltroFixo =
    QStringLiteral("CO.PAG='N' and C.CODIGO=CO.CHFORNECEDOR AND CO.TIPO_COMPRA_NFENTRADA='C'");

const ListSpec& TFLtCompraAReceber::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Compras À Pagar";
        s.screen = 169;
        s.query.select = "CO.CODIGO, CO.NUM_NF,CO.DATA,CO.DT_FATURAMENTO, C.NOME_FANTASIA,CO.TOTAL_NF";
        // As with the orders, the join of supplier to purchase is in kFiltroFixo. That filter also
        // keeps only rows whose TIPO_COMPRA_NFENTRADA is 'C' and, unlike the other two lists, has
        // no courtesy condition.
        s.query.from = "TBL_COMPRA CO, TBL_CLIENTE C";
        s.query.orderBy = "CO.CODIGO desc";
        s.table = "TBL_COMPRA";
        s.generator = "COD_COMPRA";
        using K = SearchKind;
        s.columns = {{"CODIGO", "Código", K::WholeNumber, 8, "CO.CODIGO"},
                     {"NUM_NF", "Num. NF.", K::Text, 12, "CO.NUM_NF"},
                     {"DATA", "Dt. Cadastro", K::Date, 10, "CO.DATA"},
                     {"DT_FATURAMENTO", "Dt. Faturamento", K::Date, 10, "CO.DT_FATURAMENTO"},
                     {"NOME_FANTASIA", "Fornecedor", K::Text, 35, "C.NOME_FANTASIA"},
                     {"TOTAL_NF", "Total Compra", K::WholeNumber, 10, "CO.TOTAL_NF"}};
        s.namedColumnsOnly = true;
        s.editorClass = "TFCadCompra";
        return s;
    }();
    return spec;
}

TFLtCompraAReceber::TFLtCompraAReceber() : TFLtDocumentoAReceber(Spec(), kFiltroFixo) {
    // The 0 before the point keeps a digit ahead of the comma, so half a unit shows as 0,50 and
    // not ,50.
    field("TOTAL_NF").DisplayFormat = "#0.00";
}

bool TFLtCompraAReceber::excluiDocumento(int codigo) {
    return aReceberExclui<PurchaseDeletion>(this, codigo);
}
