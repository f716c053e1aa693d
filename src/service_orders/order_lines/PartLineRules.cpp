/*
 * Checks and completes a part line before it is stored or deleted, in the caller's transaction.
 * beforePost refuses through an exception, so each later step can count on the earlier ones having
 * passed. The lock, the NF-e test and the duplicate count come before the row is changed; the
 * quantity and discount tests come last, on the price already reduced. The static price helpers
 * work in exact cents and touch no database.
 */
#include "PartLineRules.h"
#include "DocumentNFe.h"

#include "DbError.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

namespace {
// RDB$DATABASE holds a single row, so the statement returns one row even when the order does not
// exist; its NF-e is then null.
const char* const kChecksPartLineRules =
    "select (select CHNF_2 from TBL_OS where CODIGO = :COD),\n"
    "(select count(*) from TBL_PECA where CHOS = :COD and CHPRODUTO = :CHPRODUTO)\n"
    "from RDB$DATABASE";

// Does not return: Abort throws, and callers rely on that to skip the rest of their checks.
void refusePartLineRules(const QString& text) {
    Mensagem(text, MessageKind::Alerta);
    db::Abort();
}
} // namespace

const QString PartLineRules::kComNFeEdicao = Recusa_Com_NFe(MudancaComNFe::Edicao, "O.S.");
const QString PartLineRules::kComNFeInclusao = Recusa_Com_NFe(MudancaComNFe::Inclusao, "O.S.");
const QString PartLineRules::kComNFeExclusao = Recusa_Com_NFe(MudancaComNFe::Exclusao, "O.S.");

namespace {

// The order's NF-e and the count of its lines with `produto` (none when null), in one statement.
struct ChecksPartLineRules {
    QVariant nfe;
    int duplicados = 0;
};

// The order's row held until the caller's transaction ends: two workstations adding the same product
// take their turns, each counting the other's committed line.
void lockOrderPartLineRules(db::Transaction& transaction, qint64 codOS) {
    db::Query q(&Modulo->Conect, &transaction);
    q.setSQL("select CODIGO from TBL_OS where CODIGO = :COD with lock");
    q.ParamByName("COD").setValue(codOS);
    q.Open();
}

ChecksPartLineRules readChecksPartLineRules(db::Transaction& transaction, qint64 codOS,
                                            const QVariant& produto) {
    db::Query q(&Modulo->Conect, &transaction);
    q.setSQL(kChecksPartLineRules);
    q.ParamByName("COD").setValue(codOS);
    q.ParamByName("CHPRODUTO").setValue(produto);
    q.Open();
    return {q.Fields(0).Value(), q.Fields(1).AsInteger()};
}

} // namespace

// The null product makes the count 0; only the NF-e column matters here.
bool PartLineRules::temNFe(db::Transaction& transaction) const {
    return PartLineRules::isSet(readChecksPartLineRules(transaction, codOS_, QVariant()).nfe);
}

void PartLineRules::beforeDelete(db::Transaction& transaction) const {
    if (temNFe(transaction)) refusePartLineRules(kComNFeExclusao);
}

void PartLineRules::beforePost(db::Query& line, db::Transaction& transaction) const {
    db::Field& produto = line.FieldByName("CHPRODUTO");
    if (!PartLineRules::isSet(produto.Value()))
        refusePartLineRules("O campo \"CHPRODUTO\" é de preenchimento obrigatório!");
    // The lock must precede the count, or two inserts could both read 0. Edits skip it because
    // they do not use the count.
    if (line.State() == db::DataSetState::Insert) lockOrderPartLineRules(transaction, codOS_);
    const ChecksPartLineRules checks = readChecksPartLineRules(transaction, codOS_, produto.Value());
    if (PartLineRules::isSet(checks.nfe)) refusePartLineRules(kComNFeEdicao);
    // On an edit the count can include the stored row itself, so it is tested only on insert.
    if (line.State() == db::DataSetState::Insert && checks.duplicados > 0)
        refusePartLineRules("Produto já inserido nesta O.S");
    if (line.FieldByName("CONF").AsString().trimmed().isEmpty()) line.FieldByName("CONF").setValue("1");
    db::Field& codigo = line.FieldByName("CODIGO");
    // An unset key marks the first store. If a check below refuses the row, the key stays filled
    // in, so the next attempt does not take the discount a second time.
    if (!PartLineRules::isSet(codigo.Value())) {
        line.FieldByName("CHOS").setValue(codOS_);
        if (percDesc_ > db::Money()) {
            db::Field& preco = line.FieldByName("PRECO");
            preco.setAsMoney(reducedPrice(preco.AsMoney(), percDesc_));
        }
        codigo.setValue(Modulo->Gera_codigo("COD_PECA_OS"));
    }
    const db::Money qtd = line.FieldByName("QTD").AsMoney();
    if (qtd <= db::Money()) refusePartLineRules("Qtd. deve ser maior que zero!!!");
    const db::Money bruto = RoundN(line.FieldByName("PRECO").AsMoney() * qtd, 2);
    if (line.FieldByName("VL_DESC").AsMoney() > bruto)
        refusePartLineRules("Vl.Desc não pode ser maior que o Vl. S/ Desc.!!!");
}

// Zero is compared as text, so an integer 0 is unset, like null or blanks.
bool PartLineRules::isSet(const QVariant& v) {
    return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty() && v.toString() != "0";
}

db::Money PartLineRules::reducedPrice(db::Money preco, db::Money percDesc) {
    // P − P × d / 100 rounded to cents is (100 × P − P × d) rounded to units, over 100: exact.
    const db::Money p = RoundN(preco, 2);
    const db::Money hundred = db::Money::fromInt(100);
    // For 33.33 less 10%: 3333 − 333.30 = 2999.70, rounded to 3000, giving 30.00.
    return RoundN(p * hundred - p * RoundN(percDesc, 2), 0) / hundred;
}

db::Money PartLineRules::measuredPrice(db::Money comprimento, db::Money largura, db::Money altura,
                                       db::Money precoVenda) {
    // In cents, so the product of four amounts is rounded once.
    auto cents = [](db::Money m) { return __int128(RoundN(m, 2).scaledTo(2)); };
    auto factor = [&](db::Money m) { return m > db::Money() ? cents(m) : __int128(100); };
    const __int128 product = factor(comprimento) * factor(largura) * factor(altura) * cents(precoVenda);
    const __int128 scale = 1000000; // 10^8 down to 10^2
    // Integer division truncates toward zero, so half is added with the product's sign. For 2.00 ×
    // 1.50, no height, at 10.00: 200 × 150 × 100 × 1000 = 3000000000, giving 3000 cents, 30.00.
    const __int128 half = product >= 0 ? scale / 2 : -scale / 2;
    return db::Money::fromScaled(qint64((product + half) / scale), -2);
}

QString PartLineRules::priceColumn(const QString& tipoPreco) {
    return tipoPreco == "A" ? QStringLiteral("PRECOATACADO") : QStringLiteral("PRECOVENDA");
}
