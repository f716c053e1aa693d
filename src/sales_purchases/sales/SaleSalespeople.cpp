/*
 * Keeps the salesperson rows of a sale: it prepares the editor's queries, fills the keys and the
 * commission percentage, and commits after each post or delete. setUp has to run first, since it
 * gives the queries their SQL and hooks. Choosing a salesperson on a row raises fieldChanged,
 * which leads to vendedorEscolhido; posting leads to a commit, a reread of the sale and reopen on
 * the same row. The rows share the editor's transaction, so those commits also cover other work
 * pending in it.
 */
#include "SaleSalespeople.h"

#include "CadVendaU.h"
#include "CadVendedoresVendaU.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "UserAction.h"

namespace {

// The order by key is what makes the first row the sale's first salesperson for
// primeiroVendedor(int). The left join keeps a row whose salesperson has no matching client, with
// an empty name.
const QString kVendedoresItens = "select VV.*, C.NOME AS LGCHVENDEDOR\n"
                                 "from TBL_VENDEDORES_VENDA VV\n"
                                 "left join TBL_CLIENTE C on (C.CODIGO = VV.CHVENDEDOR)\n"
                                 "WHERE VV.CHVENDA=:COD\n"
                                 "Order by VV.CODIGO";
const QString kVendedores = "select CODIGO,NOME\nfrom TBL_CLIENTE\nwhere TP_VENDEDOR='S'\norder by NOME";
const QString kComissaoVendedor =
    "select PERC_DESC_PRODUTO, PERC_DESC_SERVICO, PORC_COMISSAOVEND_PROD_OS, PORC_COMISSAOVEND_SERV_OS, "
    "PORC_COMISSAOVEND_PROD_VENDA from TBL_CLIENTE\nwhere CODIGO=:cod";
// The inner join gives no row for a user without a linked salesperson, which primeiroVendedor
// takes as nothing to add.
const QString kVendedorUsuario =
    "select U.CODIGO, U.CH_COD_VENDEDOR, C.PORC_COMISSAOVEND_PROD_OS, C.PORC_COMISSAOVEND_PROD_VENDA, "
    "C.PORC_COMISSAOVEND_SERV_OS, C.DESCMAX_VEND_PROD_OS, C.DESCMAX_VEND_PROD_VENDA, C.DESCMAX_VEND_SERV_OS\n"
    "from TBL_USUARIO U\n"
    "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=U.CH_COD_VENDEDOR)\n"
    "WHERE U.CODIGO=:COD";

} // namespace

SaleSalespeople::SaleSalespeople(TFCadVenda& venda) : QObject(&venda), venda_(venda) {}

void SaleSalespeople::setUp() {
    venda_.qryVendedores.setDatabase(&Modulo->Conect);
    venda_.qryVendedores.setTransaction(&venda_.ibtTabela);
    venda_.qryVendedores.setSQL(kVendedores);

    db::Query& q = venda_.qryvendedoresitens;
    q.setDatabase(&Modulo->Conect);
    q.setTransaction(&venda_.ibtTabela);
    q.setSQL(kVendedoresItens);
    q.setUpdateObject(&venda_.upvendedoresitens);
    q.Prepare();
    for (const char* name : {"VL_COMISSAO", "CHCOMISSAOVEND"})
        q.FieldByName(name).ReadOnly = true;
    for (int i = 0; i < q.FieldCount(); ++i)
        if (q.Fields(i).isNumeric() && q.Fields(i).Scale() == 2) q.Fields(i).DisplayFormat = "#0.00";
    const struct {
        const char* name;
        const char* label;
    } labels[] = {{"LGCHVENDEDOR", "Vendedor"},
                  {"CHVENDEDOR", "Vendedor"},
                  {"PERC_COMISSAO", "% Comissão"},
                  {"VL_TOTAL", "Vl. Total Venda"},
                  {"VL_COMISSAO", "Vl. Comissão"}};
    for (const auto& l : labels)
        q.FieldByName(l.name).DisplayLabel = l.label;
    // A row that already has a valid key is left as it is, so editing it later keeps the sale
    // total copied at its first post. A new row gets its sale, its generated key and the current
    // total here.
    q.BeforePost = [this](db::Query& v) {
        if (TFCadVenda::Chave_Valida(v.FieldByName("CODIGO").Value()).isValid()) return;
        v.FieldByName("CHVENDA").setAsInteger(venda_.codigoVenda());
        v.FieldByName("CODIGO").setAsInteger(Modulo->Gera_codigo("GEN_COD_VENDEDORES_VENDA"));
        v.FieldByName("VL_TOTAL").setAsMoney(venda_.qryTabela.FieldByName("VLTOTAL").AsMoney());
    };
    // Each row is durable at once; the sale shows the commission total the database kept.
    auto changed = [this](db::Query& v) {
        // The key is read before reopen closes the query. After a delete it belongs to the row
        // that became current, or is invalid when none is left.
        const QVariant posted = v.State() == db::DataSetState::Browse && !v.IsEmpty()
                                    ? v.FieldByName("CODIGO").Value()
                                    : QVariant();
        venda_.commitRetaining();
        if (!venda_.isEditing()) venda_.Rele_Documento();
        reopen(posted);
    };
    q.AfterPost = changed;
    q.AfterDelete = [changed](db::Query& v) { changed(v); };
    const int vendedor = q.FieldByName("CHVENDEDOR").Index();
    // Reacts to CHVENDEDOR alone; the percentage and name that vendedorEscolhido writes have other
    // indexes, so it does not call itself again.
    connect(&q, &db::Query::fieldChanged, this, [this, vendedor](int index) {
        if (index == vendedor) TForm::runGuarded([this] { vendedorEscolhido(); });
    });
}

QString SaleSalespeople::primeiroVendedor(int venda) {
    // read apart, so a salesperson row being typed stays as it is
    db::Query q(&Modulo->Conect, &venda_.ibtTabela);
    q.setSQL(kVendedoresItens);
    q.ParamByName("COD").setAsInteger(venda);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName("LGCHVENDEDOR").AsString();
}

void SaleSalespeople::reopen(const QVariant& locate) {
    db::Query& q = venda_.qryvendedoresitens;
    q.Close();
    q.ParamByName("COD").setAsInteger(venda_.codigoVenda());
    q.Open();
    if (locate.isValid()) q.Locate("CODIGO", locate);
}

// Does nothing unless a row is being inserted or edited. Clearing the salesperson, or choosing one
// without a client record, sets the percentage to zero.
void SaleSalespeople::vendedorEscolhido() {
    db::Query& v = venda_.qryvendedoresitens;
    if (v.State() != db::DataSetState::Insert && v.State() != db::DataSetState::Edit) return;
    const QVariant vendedor = TFCadVenda::Chave_Valida(v.FieldByName("CHVENDEDOR").Value());
    db::Money perc;
    if (vendedor.isValid()) {
        // The percentage is looked up in a transaction of its own, apart from the editor's, which
        // holds the row being typed.
        db::Transaction t(&Modulo->Conect);
        db::Query c(&Modulo->Conect, &t);
        c.setSQL(kComissaoVendedor);
        c.ParamByName("cod").setValue(vendedor);
        c.Open();
        if (!c.IsEmpty()) perc = c.FieldByName("PORC_COMISSAOVEND_PROD_VENDA").AsMoney();
    }
    v.FieldByName("PERC_COMISSAO").setAsMoney(perc);
    const QString nome =
        vendedor.isValid() ? Busca_Descricao("TBL_CLIENTE", "NOME", "CODIGO", vendedor) : QString();
    v.FieldByName("LGCHVENDEDOR").setValue(nome);
}

// Can be called repeatedly: once the sale has a row, it returns without adding another.
void SaleSalespeople::primeiroVendedor() {
    if (venda_.codigoVenda() == 0 || devolucao()) return;
    reopen();
    if (!venda_.qryvendedoresitens.IsEmpty()) return;
    db::Query u(&Modulo->Conect, &venda_.ibtTabela);
    u.setSQL(kVendedorUsuario);
    u.ParamByName("COD").setAsInteger(Cod_Usuario);
    u.Open();
    if (u.IsEmpty() || !TFCadVenda::Chave_Valida(u.FieldByName("CH_COD_VENDEDOR").Value()).isValid()) return;
    db::Query& v = venda_.qryvendedoresitens;
    v.Append();
    // With the key set here, BeforePost sees a valid CODIGO and returns at once, so the sale key
    // and the total have to be filled here as well.
    v.FieldByName("CODIGO").setAsInteger(Modulo->Gera_codigo("GEN_COD_VENDEDORES_VENDA"));
    v.FieldByName("CHVENDA").setAsInteger(venda_.codigoVenda());
    v.FieldByName("CHVENDEDOR").setValue(u.FieldByName("CH_COD_VENDEDOR").Value());
    // Set after CHVENDEDOR because the fieldChanged handler writes a percentage too, and the last
    // value written is the one that stays.
    v.FieldByName("PERC_COMISSAO").setAsMoney(u.FieldByName("PORC_COMISSAOVEND_PROD_VENDA").AsMoney());
    v.FieldByName("VL_TOTAL").setAsMoney(venda_.qryTabela.FieldByName("VLTOTAL").AsMoney());
    try {
        v.Post();
    } catch (...) {
        if (v.State() != db::DataSetState::Browse) v.Cancel();
        throw;
    }
}

// False when no sale is open or the query is empty. The code is trimmed, so "D " counts as "D".
bool SaleSalespeople::devolucao() {
    return venda_.qryTabela.Active() && !venda_.qryTabela.IsEmpty() &&
           venda_.qryTabela.FieldByName("TIPO_SAIDA").AsString().trimmed() == "D";
}

// The order matters: a pending header is saved and the sale reread before the return check, so the
// check sees the stored kind of sale and not an unsaved choice.
void SaleSalespeople::sbcomissaovendClick() {
    if (!venda_.Botao_Permitido("sbcomissaovend")) return;
    const UserAction acao(&venda_, {venda_.Direito_Registro()});
    if (!acao || !venda_.Alteracao_Permitida()) return;
    if (venda_.isEditing() && !venda_.Salva_Documento()) return;
    venda_.Rele_Documento();
    if (devolucao()) {
        Mensagem(TFCadVendedoresVenda::kDevolucao, MessageKind::Alerta);
        return;
    }
    reopen();
    // Closed and opened again so the list includes salespeople registered since it was last read.
    venda_.qryVendedores.Close();
    venda_.qryVendedores.Open();
    auto* dialog = createForm<TFCadVendedoresVenda>(&venda_, &venda_);
    Abre_Form(dialog, 2);
    // A row the window left unposted is dropped before the sale and its rows are read again.
    if (venda_.qryvendedoresitens.State() != db::DataSetState::Browse) venda_.qryvendedoresitens.Cancel();
    venda_.Rele_Documento();
    reopen();
}
