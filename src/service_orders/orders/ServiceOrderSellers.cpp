/*
 * Keeps the seller rows of one service order, from choosing a salesperson to the committed row.
 * open() binds the order's key and loads the rows; a change of seller in a row being edited
 * fetches that person's commission percentages through sellerChosen(). Posting runs beforePost(),
 * which validates and fills a new row, and then changed(), which commits, refreshes and has the
 * editor reread its header. addFirstSeller() sends its row down the same path, and
 * applyingDefaults_ keeps values set by code from starting another lookup.
 */
#include "ServiceOrderSellers.h"

#include "DbError.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "PartLineRules.h"
#include "Transaction.h"

namespace {
// The left join keeps a seller row in the list even when its TBL_CLIENTE record is absent; NOME is
// then null.
const char* const kVendedoresItens = "select V.*, C.NOME\n"
                                     "from TBL_VENDEDORES_OS V\n"
                                     "left join TBL_CLIENTE C on C.CODIGO = V.CHVENDEDOR\n"
                                     "where V.CHOS = :COD\n"
                                     "order by V.CODIGO";
const char* const kVendedorServiceOrderSellers =
    "select CODIGO, NOME from TBL_CLIENTE where TP_VENDEDOR = 'S' order by NOME";
const char* const kComissaoVendedor =
    "select PERC_DESC_PRODUTO, PERC_DESC_SERVICO, PORC_COMISSAOVEND_PROD_OS, PORC_COMISSAOVEND_SERV_OS "
    "from TBL_CLIENTE where CODIGO = :COD";
// The inner join gives no row for a user without a linked salesperson or whose link matches no
// TBL_CLIENTE record, and addFirstSeller() then adds nothing.
const char* const kVendedorUsuario =
    "select U.CH_COD_VENDEDOR, C.NOME, C.PORC_COMISSAOVEND_PROD_OS, C.PORC_COMISSAOVEND_SERV_OS, "
    "C.DESCMAX_VEND_PROD_OS, C.DESCMAX_VEND_SERV_OS\n"
    "from TBL_USUARIO U\n"
    "join TBL_CLIENTE C on C.CODIGO = U.CH_COD_VENDEDOR\n"
    "where U.CODIGO = :COD";

bool editingServiceOrderSellers(const db::Query& q) {
    return q.State() == db::DataSetState::Insert || q.State() == db::DataSetState::Edit;
}
} // namespace

ServiceOrderSellers::ServiceOrderSellers(db::Query& header, db::Transaction& transaction,
                                         std::function<void()> reread)
    : upVendedores("TBL_VENDEDORES_OS", {"CODIGO"}), header_(header), transaction_(transaction),
      reread_(std::move(reread)) {
    qryvendedoresitens.setDatabase(&Modulo->Conect);
    qryvendedoresitens.setTransaction(&transaction);
    qryvendedoresitens.setSQL(kVendedoresItens);
    qryvendedoresitens.setUpdateObject(&upVendedores);
    // The rows are opened only in open(), so the field settings below rely on the columns that
    // Prepare makes known.
    qryvendedoresitens.Prepare();
    // the database keeps the commissions; the payment is the staff side's
    for (const char* name : {"VL_COMISSAO_PROD", "VL_COMISSAO_SERV", "VL_COMISSAO", "CHCOMISSAOVEND"})
        qryvendedoresitens.FieldByName(name).ReadOnly = true;
    for (const char* name : {"PERC_COMISSAO_PROD", "PERC_COMISSAO_SERV", "VLTOTAL_PROD", "VLTOTAL_SERV",
                             "VL_COMISSAO_PROD", "VL_COMISSAO_SERV", "VL_COMISSAO"})
        qryvendedoresitens.FieldByName(name).DisplayFormat = "#0.00";
    qryvendedoresitens.FieldByName("CHVENDEDOR").DisplayLabel = "Vendedor";
    qryvendedoresitens.FieldByName("CHVENDEDOR").Required = true;
    qryvendedor.setDatabase(&Modulo->Conect);
    qryvendedor.setTransaction(&transaction);
    qryvendedor.setSQL(kVendedorServiceOrderSellers);

    // The index is looked up once, because the handler runs for every field change and has to pick
    // out the seller's.
    const int vendedor = qryvendedoresitens.FieldByName("CHVENDEDOR").Index();
    connect(&qryvendedoresitens, &db::Query::fieldChanged, this, [this, vendedor](int index) {
        if (index == vendedor && !applyingDefaults_) sellerChosen();
    });
    qryvendedoresitens.BeforePost = [this](db::Query&) { beforePost(); };
    qryvendedoresitens.AfterPost = [this](db::Query&) { changed(); };
    qryvendedoresitens.AfterDelete = [this](db::Query&) { changed(); };
}

qint64 ServiceOrderSellers::orderKey() const {
    if (!header_.Active() || header_.IsEmpty()) return 0;
    // The cast is there because FieldByName is not const; the header is only read.
    const QVariant key = const_cast<db::Query&>(header_).FieldByName("CODIGO").Value();
    return PartLineRules::isSet(key) ? key.toLongLong() : 0;
}

// The key is bound while the rows are closed, so this has to run again whenever the header moves
// to another order.
void ServiceOrderSellers::open() {
    qryvendedoresitens.Close();
    qryvendedoresitens.ParamByName("COD").setValue(orderKey());
    qryvendedoresitens.Open();
    qryvendedor.Close();
    qryvendedor.Open();
}

// Leaves the percentages as they are when the row is not being edited, the seller is cleared or
// the code is not in TBL_CLIENTE.
void ServiceOrderSellers::sellerChosen() {
    if (!editingServiceOrderSellers(qryvendedoresitens)) return;
    const QVariant vendedor = qryvendedoresitens.FieldByName("CHVENDEDOR").Value();
    if (!PartLineRules::isSet(vendedor)) return;
    db::Query q(&Modulo->Conect, &transaction_);
    q.setSQL(kComissaoVendedor);
    q.ParamByName("COD").setValue(vendedor);
    q.Open();
    if (q.IsEmpty()) return;
    // Setting the percentages raises fieldChanged again. Done lowers the flag on every way out, a
    // throwing setValue included; left up, it would stop later seller choices from bringing their
    // percentages.
    applyingDefaults_ = true;
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{applyingDefaults_};
    qryvendedoresitens.FieldByName("PERC_COMISSAO_PROD")
        .setValue(q.FieldByName("PORC_COMISSAOVEND_PROD_OS").Value());
    qryvendedoresitens.FieldByName("PERC_COMISSAO_SERV")
        .setValue(q.FieldByName("PORC_COMISSAOVEND_SERV_OS").Value());
}

void ServiceOrderSellers::beforePost() {
    db::Field& vendedor = qryvendedoresitens.FieldByName("CHVENDEDOR");
    if (!PartLineRules::isSet(vendedor.Value())) {
        Mensagem("O campo \"Vendedor\" é de preenchimento obrigatório!", MessageKind::Alerta);
        // Abort stops the post, so a row without a seller never reaches the key generation below.
        db::Abort();
    }
    // A row that already has a CODIGO is an edit: it keeps its order, key and the totals copied
    // when it was inserted. Only a new row goes on.
    if (PartLineRules::isSet(qryvendedoresitens.FieldByName("CODIGO").Value())) return;
    qryvendedoresitens.FieldByName("CHOS").setValue(orderKey());
    qryvendedoresitens.FieldByName("CODIGO").setValue(Modulo->Gera_codigo("GEN_COD_VENDEDORES_OS"));
    qryvendedoresitens.FieldByName("VLTOTAL_PROD").setValue(header_.FieldByName("VLTOTAL_PROD").Value());
    qryvendedoresitens.FieldByName("VLTOTAL_SERV").setValue(header_.FieldByName("VLTOTAL_SERV").Value());
}

void ServiceOrderSellers::changed() {
    // durable at once; the rows show what the database computed and the header its new sums
    transaction_.CommitRetaining();
    // Comes before the header's reread, so both show the state after the commit.
    qryvendedoresitens.Refresh();
    if (reread_) reread_();
}

bool ServiceOrderSellers::addFirstSeller(int codUsuario) {
    const qint64 os = orderKey();
    if (os == 0) return false;
    // Opened again first, so the emptiness test below sees this order's rows and not those of one
    // shown earlier.
    open();
    if (!qryvendedoresitens.IsEmpty()) return false;
    db::Query q(&Modulo->Conect, &transaction_);
    q.setSQL(kVendedorUsuario);
    q.ParamByName("COD").setValue(codUsuario);
    q.Open();
    if (q.IsEmpty() || !PartLineRules::isSet(q.FieldByName("CH_COD_VENDEDOR").Value())) return false;
    qryvendedoresitens.Append();
    try {
        // Raised before CHVENDEDOR is set, so sellerChosen() does not query again: the percentages
        // are already in q.
        applyingDefaults_ = true;
        qryvendedoresitens.FieldByName("CHVENDEDOR").setValue(q.FieldByName("CH_COD_VENDEDOR").Value());
        qryvendedoresitens.FieldByName("NOME").setValue(q.FieldByName("NOME").Value());
        qryvendedoresitens.FieldByName("PERC_COMISSAO_PROD")
            .setValue(q.FieldByName("PORC_COMISSAOVEND_PROD_OS").Value());
        qryvendedoresitens.FieldByName("PERC_COMISSAO_SERV")
            .setValue(q.FieldByName("PORC_COMISSAOVEND_SERV_OS").Value());
        applyingDefaults_ = false;
        // Runs beforePost() and changed(), so on return the row has its key and is committed.
        qryvendedoresitens.Post();
    } catch (...) {
        applyingDefaults_ = false;
        // Post can fail while the row is still being inserted or later, in changed(), when there
        // may be nothing to cancel; hence the state test.
        if (editingServiceOrderSellers(qryvendedoresitens)) qryvendedoresitens.Cancel();
        throw;
    }
    return true;
}
