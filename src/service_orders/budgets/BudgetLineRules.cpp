/*
 * Completes and checks a budget line just before it is stored, writing straight into the caller's
 * row. Both beforePost methods fill in defaults and the key, then end in checkAmounts; a refusal
 * aborts out of the method, so the steps after it don't run. The static defaults can also be used
 * on a row still being edited. Lookups run in the caller's transaction, so lines posted there but
 * not yet committed are seen too.
 */
#include "BudgetLineRules.h"

#include "DbError.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

#include <QLocale>

namespace {

const char* const kDuplicado = "select count(CODIGO)\nfrom tbl_peca_or p\n"
                               "where p.chorcamento=:valida_orc and p.chproduto=:valida_produto";
const char* const kProduto = "select P.PRECOVENDA, U.QUANTIDADE from TBL_PRODUTO P\n"
                             "left join TBL_UNIDADE U on U.CODIGO = P.CHUNIDADE\nwhere P.CODIGO = :COD";
const char* const kServico = "select PRECO from TBL_SERVICOP where CODIGO = :COD";

void refuse(const QString& text) {
    Mensagem(text, MessageKind::Alerta);
    db::Abort();
}

// Null, blank and "0" all count as no key, so a row whose CODIGO holds 0 is still treated as not
// yet stored.
bool isSet(const db::Field& f) {
    return !f.IsNull() && !f.AsString().trimmed().isEmpty() && f.AsString() != "0";
}

// The first row of a statement on the item's key; empty when there is none.
void readItem(db::Query& q, const char* sql, const QVariant& key) {
    q.setSQL(sql);
    q.ParamByName("COD").setValue(key);
    q.Open();
}

} // namespace

// Rounds to a whole number first, so 0.3 counts as no quantity and gives way to the default, while
// 1.2 is kept.
bool BudgetLineRules::semQuantidade(db::Money qtd) {
    return RoundN(qtd, 0) == db::Money();
}

void BudgetLineRules::InsereDadosPadrao(db::Query& line, db::Transaction& transaction) {
    const db::DataSetState s = line.State();
    if (s != db::DataSetState::Edit && s != db::DataSetState::Insert) return;
    if (!isSet(line.FieldByName("CHPRODUTO"))) return;
    db::Query q(&Modulo->Conect, &transaction);
    readItem(q, kProduto, line.FieldByName("CHPRODUTO").Value());
    // An unknown product leaves the row as it is.
    if (q.IsEmpty()) return;
    if (semQuantidade(line.FieldByName("QTD").AsMoney()))
        line.FieldByName("QTD").setAsMoney(q.FieldByName("QUANTIDADE").AsMoney());
    if (line.FieldByName("PRECO").AsMoney() == db::Money())
        line.FieldByName("PRECO").setAsMoney(RoundN(q.FieldByName("PRECOVENDA").AsMoney(), 2));
}

void BudgetLineRules::InsereDadosServPadrao(db::Query& line, db::Transaction& transaction) {
    const db::DataSetState s = line.State();
    if (s != db::DataSetState::Edit && s != db::DataSetState::Insert) return;
    // A row that has its key keeps the quantity and price it was stored with.
    if (isSet(line.FieldByName("CODIGO"))) return;
    if (semQuantidade(line.FieldByName("QTD").AsMoney()))
        line.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
    if (line.FieldByName("PRECO").AsMoney() != db::Money() || !isSet(line.FieldByName("CHSERVICOP"))) return;
    db::Query q(&Modulo->Conect, &transaction);
    readItem(q, kServico, line.FieldByName("CHSERVICOP").Value());
    line.FieldByName("PRECO").setAsMoney(q.IsEmpty() ? db::Money() : q.Fields(0).AsMoney());
}

void BudgetLineRules::checkAmounts(db::Query& line) const {
    const db::Money qtd = line.FieldByName("QTD").AsMoney();
    if (qtd <= db::Money()) refuse("Qtd. deve ser maior que zero!!!");
    // The discount may equal the gross but not pass it: 2 × 10.00 gives 20.00, so 20.00 is
    // accepted and 20.01 refused.
    const db::Money bruto = RoundN(qtd * line.FieldByName("PRECO").AsMoney(), 2);
    if (line.FieldByName("VL_DESC").AsMoney() > bruto)
        refuse("Vl.Desc não pode ser maior que o Vl. S/ Desc.!!!");
}

void BudgetLineRules::beforePostPart(db::Query& line, db::Transaction& transaction) const {
    for (const char* name : {"PRECO", "VL_DESC", "VL_FRETE", "VL_SEGURO", "VL_OUTRASDESPESAS"})
        if (line.FieldByName(name).IsNull()) line.FieldByName(name).setAsMoney(db::Money());
    db::Field& produto = line.FieldByName("CHPRODUTO");
    if (!isSet(produto)) refuse("O campo \"Produto\" é de preenchimento obrigatório!");
    // Edits skip the count, because the stored row would be found as its own duplicate.
    if (line.State() == db::DataSetState::Insert) {
        db::Query q(&Modulo->Conect, &transaction);
        q.setSQL(kDuplicado);
        q.ParamByName("valida_orc").setValue(codOrcamento_);
        q.ParamByName("valida_produto").setValue(produto.Value());
        q.Open();
        if (q.Fields(0).AsInteger() > 0) refuse("Produto já inserido neste Orçamento");
    }
    // The defaults come before checkAmounts, so a new line without quantity can take the unit's
    // amount instead of being refused.
    if (!isSet(line.FieldByName("CODIGO"))) {
        InsereDadosPadrao(line, transaction);
        line.FieldByName("CHORCAMENTO").setValue(codOrcamento_);
        line.FieldByName("CODIGO").setValue(Modulo->Gera_codigo("COD_PECA_OR"));
    }
    checkAmounts(line);
}

void BudgetLineRules::beforePostService(db::Query& line, db::Transaction& transaction) const {
    if (!isSet(line.FieldByName("CHSERVICOP"))) refuse("O campo \"Serviço\" é de preenchimento obrigatório!");
    // Has to precede the CODIGO assignment below, since the defaults are skipped once the row has
    // a key.
    InsereDadosServPadrao(line, transaction);
    for (const char* name : {"PRECO", "VL_DESC"})
        if (line.FieldByName(name).IsNull()) line.FieldByName(name).setAsMoney(db::Money());
    if (!isSet(line.FieldByName("CODIGO"))) {
        line.FieldByName("CHORCAMENTO").setValue(codOrcamento_);
        line.FieldByName("CODIGO").setValue(Modulo->Gera_codigo("COD_SERV_OR"));
    }
    checkAmounts(line);
}

// "Vidro" with unit "M2" and measures 1.5, 2 and 0.25 gives "Vidro 1.500 x 2.000 x 0.250 (M2)",
// with the points replaced by the locale's decimal sign. Without measures the unit is left off
// too.
QString BudgetLineRules::produtoTexto(const QString& nome, const QString& sigla,
                                      const QVariantList& medidas) {
    QString texto;
    for (int i = 0; i < medidas.size(); ++i) {
        const QVariant& m = medidas[i];
        if (!m.isValid() || m.isNull() || m.toString().isEmpty()) continue;
        QString valor = RoundN(m.value<db::Money>(), 2).toString(3);
        valor.replace('.', QLocale().decimalPoint());
        texto += (i == 0 ? " " : " x ") + valor;
    }
    if (!texto.isEmpty()) texto += " (" + sigla + ")";
    return nome + texto;
}

// The price is rounded before the percentage is taken: 12.5 on 19.996 is 12.5 × 20.00 / 100 =
// 2.50.
db::Money BudgetLineRules::descontoListado(db::Money percDesc, db::Money preco) {
    return RoundN(percDesc * RoundN(preco, 2) / db::Money::fromInt(100), 2);
}
