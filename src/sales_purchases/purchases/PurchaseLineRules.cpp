/*
 * Checks and completes a purchase line just before it is stored. beforePost fills empty amounts
 * and missing keys in the line itself and leaves through refuse at the first rule that fails.
 * amountRefusal holds the two amount rules without touching a data set, so they can also be tested
 * on loose values.
 */
#include "PurchaseLineRules.h"

#include "DbError.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"

namespace {

const QString kContaProduto = "select count(*) from TBL_ITENS_COMPRA p\n"
                              "where p.chcompra=:valida_venda and p.chproduto=:valida_produto";

// Does not return: the abort leaves the caller too, so the code after a call can rely on the rule
// just checked.
void refuse(const QString& text) {
    Mensagem(text, MessageKind::Alerta);
    db::Abort();
}

bool emptyKey(const db::Field& f) {
    return f.IsNull() || f.AsLargeInt() == 0;
}

} // namespace

const QString PurchaseLineRules::kProdutoRepetido = "Produto já inserido nesta Compra";
const QString PurchaseLineRules::kQtdZero = "Qtd. deve ser maior que zero!!!";
const QString PurchaseLineRules::kDescMaior = "Vl.Desc não pode ser maior que o Vl. S/ Desc.!!!";
const QString PurchaseLineRules::kSemProduto = "O campo \"Produto\" é de preenchimento obrigatório!";

const QStringList& PurchaseLineRules::zeroWhenEmpty() {
    static const QStringList names{"VL_UNIT",      "VL_DESC", "VL_FRETE", "VL_SEGURO", "VL_OUTRASDESPESAS",
                                   "VL_BASE_ICMS", "VL_ICMS", "PORC_IPI", "PORC_ICMS"};
    return names;
}

// With 3 x 10.50 a discount of 31.50 still passes and 31.51 is refused.
QString PurchaseLineRules::amountRefusal(db::Money qtd, db::Money unitPrice, db::Money discount) {
    if (qtd <= db::Money()) return kQtdZero;
    if (discount > RoundN(qtd * unitPrice, 2)) return kDescMaior;
    return {};
}

void PurchaseLineRules::beforePost(db::Query& line, db::Transaction& t, int compra) {
    if (emptyKey(line.FieldByName("CHPRODUTO"))) refuse(kSemProduto);
    for (const QString& name : zeroWhenEmpty())
        if (line.FieldByName(name).IsNull()) line.FieldByName(name).setAsMoney(db::Money());

    if (line.State() == db::DataSetState::Insert) {
        // Counting while editing would find the stored line itself and refuse every change to it.
        db::Query q(line.database(), &t);
        q.setSQL(kContaProduto);
        q.ParamByName("valida_venda").setAsInteger(compra);
        q.ParamByName("valida_produto").setValue(line.FieldByName("CHPRODUTO").Value());
        q.Open();
        if (q.Fields(0).AsInteger() > 0) refuse(kProdutoRepetido);
    }
    if (emptyKey(line.FieldByName("CHCOMPRA"))) line.FieldByName("CHCOMPRA").setAsInteger(compra);
    // A line refused below keeps this key, so the next try does not draw another.
    if (emptyKey(line.FieldByName("CODIGO")))
        line.FieldByName("CODIGO").setAsInteger(Modulo->Gera_codigo("COD_ITENS_COMPRA"));

    // Runs after the zeroing above: an empty price counts as 0, and then any discount above 0 is
    // refused.
    const QString refusal =
        amountRefusal(line.FieldByName("QTD").AsMoney(), line.FieldByName("VL_UNIT").AsMoney(),
                      line.FieldByName("VL_DESC").AsMoney());
    if (!refusal.isEmpty()) refuse(refusal);
}
