/*
 * Checks a sale line before it is inserted, posted or deleted, and fills the fields left empty.
 * Every check reads through the caller's transaction, so it sees that transaction's own
 * uncommitted changes. A broken rule ends in refuseSaleLineRules, which shows the text and aborts,
 * so the steps after it do not run. The static functions at the end need no database and serve the
 * line post, the picker and the grid.
 */
#include "SaleLineRules.h"
#include "DocumentNFe.h"

#include "DbError.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

namespace {

const QString kNFe = "select CHNF_2 from TBL_VENDA where CODIGO = :COD";
const QString kContaProdutoSaleLineRules = "select count(CODIGO)\n from TBL_ITENS_VENDA p\n"
                                           "where p.chvenda=:valida_venda and p.chproduto=:valida_produto";

void refuseSaleLineRules(const QString& text) {
    Mensagem(text, MessageKind::Alerta);
    db::Abort();
}

// Null and 0 both count as "no key", for the NF-e link, the product, the sale and the line's own
// code.
bool emptyKeySaleLineRules(const db::Field& f) {
    return f.IsNull() || f.AsLargeInt() == 0;
}

} // namespace

const QString SaleLineRules::kComNFeEdicao = Recusa_Com_NFe(MudancaComNFe::Edicao, "Venda");
const QString SaleLineRules::kComNFeInclusao = Recusa_Com_NFe(MudancaComNFe::Inclusao, "Venda");
const QString SaleLineRules::kComNFeExclusao = Recusa_Com_NFe(MudancaComNFe::Exclusao, "Venda");
const QString SaleLineRules::kProdutoRepetido = "Produto já inserido nesta Venda";
const QString SaleLineRules::kSemProduto = "O campo \"Produto\" é de preenchimento obrigatório!";
const QString SaleLineRules::kQtdZero = "Qtd. deve ser maior que zero!!!";
const QString SaleLineRules::kDescMaior = "Vl.Desc não pode ser maior que o Vl. S/ Desc.!!!";

// A sale that is not found counts as having no NF-e.
bool SaleLineRules::temNFe(db::Transaction& transaction) const {
    db::Query q(&Modulo->Conect, &transaction);
    q.setSQL(kNFe);
    q.ParamByName("COD").setAsInteger(codVenda_);
    q.Open();
    return !q.IsEmpty() && !emptyKeySaleLineRules(q.Fields(0));
}

void SaleLineRules::beforeInsert(db::Transaction& transaction) const {
    if (temNFe(transaction)) refuseSaleLineRules(kComNFeInclusao);
}

void SaleLineRules::beforeDelete(db::Transaction& transaction) const {
    if (temNFe(transaction)) refuseSaleLineRules(kComNFeExclusao);
}

void SaleLineRules::beforePost(db::Query& line, db::Transaction& transaction) const {
    if (temNFe(transaction)) refuseSaleLineRules(kComNFeEdicao);
    if (emptyKeySaleLineRules(line.FieldByName("CHPRODUTO"))) refuseSaleLineRules(kSemProduto);
    // Must come before amountRefusal, which reads VL_UNIT and VL_DESC. QTD is not filled in, since
    // a quantity has to be given.
    for (const char* name : {"VL_UNIT", "VL_DESC", "VL_FRETE", "VL_SEGURO", "VL_OUTRASDESPESAS"})
        if (line.FieldByName(name).IsNull()) line.FieldByName(name).setAsMoney(db::Money());

    // On an edit the line's own stored row would be counted and every post refused as a
    // repetition.
    if (line.State() == db::DataSetState::Insert) {
        db::Query q(&Modulo->Conect, &transaction);
        q.setSQL(kContaProdutoSaleLineRules);
        q.ParamByName("valida_venda").setAsInteger(codVenda_);
        q.ParamByName("valida_produto").setValue(line.FieldByName("CHPRODUTO").Value());
        q.Open();
        if (q.Fields(0).AsInteger() > 0) refuseSaleLineRules(kProdutoRepetido);
    }
    if (line.FieldByName("PERC_DESC").IsNull()) line.FieldByName("PERC_DESC").setAsMoney(db::Money());
    if (emptyKeySaleLineRules(line.FieldByName("CHVENDA")))
        line.FieldByName("CHVENDA").setAsInteger(codVenda_);
    if (line.FieldByName("CONF").AsString().trimmed().isEmpty()) line.FieldByName("CONF").setValue("1");
    // Drawn only when empty: a line refused below keeps its code, and the next attempt does not
    // use up another.
    if (emptyKeySaleLineRules(line.FieldByName("CODIGO")))
        line.FieldByName("CODIGO").setAsInteger(Modulo->Gera_codigo("COD_ITENS_VENDA"));

    const QString refusal =
        amountRefusal(line.FieldByName("QTD").AsMoney(), line.FieldByName("VL_UNIT").AsMoney(),
                      line.FieldByName("VL_DESC").AsMoney());
    if (!refusal.isEmpty()) refuseSaleLineRules(refusal);
}

// The quantity is judged first, so its message wins when both are wrong. With 3 × 2.50 the limit
// is 7.50: a discount of 7.50 passes and 7.51 is refused.
QString SaleLineRules::amountRefusal(db::Money qtd, db::Money unitPrice, db::Money discount) {
    if (qtd <= db::Money()) return kQtdZero;
    if (discount > RoundN(qtd * unitPrice, 2)) return kDescMaior;
    return {};
}

// For 3.333 % of 19.99 the percentage becomes 3.33, the product 66.5667, and the discount 0.67.
db::Money SaleLineRules::pickerDiscount(db::Money percDesc, db::Money price) {
    return RoundN(RoundN(percDesc, 2) * RoundN(price, 2) / db::Money::fromInt(100), 2);
}

QString SaleLineRules::productText(const QString& nome, const QString& sigla, const QVariantList& medidas) {
    QString suffix;
    for (int i = 0; i < medidas.size(); ++i) {
        const QVariant& m = medidas[i];
        if (!m.isValid() || m.isNull()) continue;
        const db::Money v = m.value<db::Money>();
        // A measure of 0 is skipped like an empty one, whereas SaleDocumentPrint::CProduto prints
        // it.
        if (v == db::Money()) continue;
        // The position picks the separator, not what was written before: 2, 0 and 0.5 in "M" give
        // " 2,000 x 0,500 (M)", while a missing length leaves a leading " x ".
        suffix += (i == 0 ? " " : " x ") + v.toString(3);
    }
    if (!suffix.isEmpty()) suffix += " (" + sigla + ")";
    return nome + suffix;
}
