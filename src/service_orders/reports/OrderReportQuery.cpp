/*
 * Turns the dialogs' choices into SQL text and a matching list of parameters. Each builder starts
 * from a fixed select that already has a Where, appends one "and" condition for each choice
 * present, and ends with the ORDER BY. Values travel in `params`, while sort columns, which SQL
 * cannot bind, come from fixed lists by index. applyTo finally moves both parts to a db::Query.
 */
#include "OrderReportQuery.h"

#include "Query.h"

namespace {

// The inner joins leave out an order without a matching customer or vehicle, while the left join
// keeps one without a mechanic. The closing condition gives the appended "and" clauses something
// to follow.
const QString kSelectListagem =
    "Select O.CODIGO, O.DATAIN, O.DATAPAG, C.NOME, V.PLACA, O.VLPECA, O.VLSERVICO, O.VL_DESC_SERV,\n"
    "O.VL_DESC_PECA, O.VL_FRETE, O.VL_SEGURO, O.VL_OUTRASDESPESAS, O.VLCOM_DESC_PROD, O.VLCOM_DESC_SERV,\n"
    "O.VLTOTAL_SERV, O.VLTOTAL_PROD, O.VLTOTAL AS TOTAL\n"
    "From TBL_OS O\n"
    "Inner Join TBL_CLIENTE C On (C.CODIGO = O.CHCLIENTE)\n"
    "Inner Join TBL_VEICULO V On (V.CODIGO = O.CHVEICULO)\n"
    "Left Join TBL_CLIENTE F On (F.CODIGO = O.CHMECANICO)\n"
    "Where  O.Codigo > 0";

// NULL is tested on its own because NULL <> 'S' is not true in SQL and would drop those orders.
// The outer brackets must stay: AND binds tighter than OR, so without them an appended filter
// would apply to the second half only.
const QString kSelectLucro =
    "Select O.CODIGO, O.DATAIN, C.NOME, V.PLACA, O.VLTOTALCUSTO, O.VLPECA, O.VLSERVICO, O.VL_DESC,\n"
    "O.VL_DESC_PECA, O.VL_DESC_SERV, O.VLTOTALCOMISSAO, O.VLTOTAL_PROD, O.VLTOTAL_SERV, O.VLTOTAL,\n"
    "O.VLCOM_DESC_PROD, O.VLCOM_DESC_SERV, O.VL_COMISSAO_TOTAL_VEND\n"
    "From TBL_OS O\n"
    "Inner Join TBL_CLIENTE C On (C.CODIGO = O.CHCLIENTE)\n"
    "Inner Join TBL_VEICULO V On (V.CODIGO = O.CHVEICULO)\n"
    "Where ((O.CODIGO > 0 AND O.CORTESIA IS NULL) OR (O.CODIGO > 0 AND O.CORTESIA<>'S'))";

// S.* already brings a CODIGO of the service line, so the order's number needs the alias NUM_OS.
const QString kSelectServicoCli = "Select S.*, SO.NOME AS NOME_SERVICO, O.DATAIN, O.CODIGO AS NUM_OS, "
                                  "C.NOME AS NOME_CLI\n"
                                  "From TBL_SERVICO S\n"
                                  "Inner Join TBL_SERVICOP SO On (SO.CODIGO = S.CHSERVICOP)\n"
                                  "Inner Join TBL_OS O On (O.CODIGO = S.CHOS)\n"
                                  "Inner Join TBL_CLIENTE C On (C.CODIGO = O.CHCLIENTE)\n"
                                  "WHERE S.CODIGO>0";

// Same order as the captions in ordensOS: index 2 is "PLACA DO VEÍCULO" there and V.Placa here.
// Change both together.
const QStringList kColunasOS = {"O.CODIGO", "C.Nome", "V.Placa", "O.DataIn"};
// Runs parallel to ordensServico in the same way.
const QStringList kColunasServico = {"S.DT_INCLUSAO", "C.NOME", "SO.NOME"};

QString direcao(const OrderReportQuery::Order& o) {
    // An empty direction leaves SQL's default, ascending.
    return o.descendente ? "Desc" : "";
}

QString orderBy(const QStringList& colunas, const OrderReportQuery::Order& o) {
    // Key 1 descending gives "ORDER BY C.Nome Desc"; -1 or an index past the list falls back to
    // O.Codigo. The range test also keeps at() within the list.
    const QString coluna = o.chave >= 0 && o.chave < colunas.size() ? colunas.at(o.chave) : "O.Codigo";
    return "\nORDER BY " + coluna + " " + direcao(o);
}

} // namespace

const QStringList& OrderReportQuery::ordensOS() {
    static const QStringList ordens = {"CÓDIGO DA O.S.", "NOME DO CLIENTE", "PLACA DO VEÍCULO",
                                       "DATA DA O.S."};
    return ordens;
}

const QStringList& OrderReportQuery::ordensServico() {
    static const QStringList ordens = {"DATA INCLUSAO", "CLIENTE", "NOME DO SERVICO"};
    return ordens;
}

// `name` is the placeholder in `condition` without its colon; the two must agree for applyTo to
// find the parameter.
void OrderReportQuery::add(const QString& condition, const QString& name, const QVariant& value) {
    sql += "\n" + condition;
    params.append({name, value});
}

// Both ends are included. `column` goes into the text as it is, so it must be a constant of this
// code, and the fixed parameter names allow one period per statement.
void OrderReportQuery::addPeriod(const std::optional<Period>& p, const QString& column) {
    if (!p) return;
    sql += "\nAND (" + column + " >= :dt_inicial\nAND " + column + " <= :dt_final)";
    params.append({"dt_inicial", p->inicio});
    params.append({"dt_final", p->fim});
}

void OrderReportQuery::applyTo(db::Query& query) const {
    // The text goes first, because the parameters looked up next belong to the statement just set.
    query.setSQL(sql);
    for (const auto& [name, value] : params)
        query.ParamByName(name).setValue(value);
}

OrderReportQuery OrderReportQuery::listagem(const ListagemChoices& c) {
    OrderReportQuery q;
    q.sql = kSelectListagem;
    if (c.cliente) q.add("and C.Nome = :cliente", "cliente", *c.cliente);
    if (c.placa) q.add("and V.Placa = :placa", "placa", *c.placa);
    // With this filter, orders without a mechanic drop out in spite of the left join, since F.Nome
    // is null for them.
    if (c.funcionario) q.add("and F.Nome = :funcionario", "funcionario", *c.funcionario);
    q.addPeriod(c.periodo, "O.DataIn");
    if (c.pendente) q.sql += "\nAND O.DataOut is Null";
    // The dialog never lets both be ticked; both would list nothing.
    if (c.pagas) q.sql += "\nAND O.Pag = 'S'";
    if (c.naoPagas) q.sql += "\nAND O.Pag = 'N'";
    q.sql += orderBy(kColunasOS, c.ordem);
    return q;
}

OrderReportQuery OrderReportQuery::lucro(const LucroChoices& c) {
    OrderReportQuery q;
    q.sql = kSelectLucro;
    if (c.numero) q.add("and O.Codigo = :numero", "numero", *c.numero);
    if (c.cliente) q.add("and C.Nome = :cliente", "cliente", *c.cliente);
    if (c.placa) q.add("and V.Placa = :placa", "placa", *c.placa);
    q.addPeriod(c.periodo, "O.DataIn");
    // Todas adds no condition, so orders whose Pag is neither 'S' nor 'N' are listed too.
    if (c.pagamento == Pagamento::Pagas) q.sql += "\nAND O.Pag = 'S'";
    if (c.pagamento == Pagamento::NaoPagas) q.sql += "\nAND O.Pag = 'N'";
    q.sql += orderBy(kColunasOS, c.ordem);
    return q;
}

OrderReportQuery OrderReportQuery::servicoCli(const ServicoCliChoices& c) {
    OrderReportQuery q;
    q.sql = kSelectServicoCli;
    // Compares the contact's key, so two contacts with the same name stay apart, unlike the name
    // filters of the other two statements.
    if (c.cliente) q.add(" AND O.CHCLIENTE = :cliente", "cliente", *c.cliente);
    q.addPeriod(c.periodo, "S.DT_INCLUSAO");
    // Without a key the newest lines come first; a chosen direction takes the place of that default.
    if (c.ordem.chave >= 0 && c.ordem.chave < kColunasServico.size())
        q.sql += "\nORDER BY " + kColunasServico.at(c.ordem.chave) + " " + direcao(c.ordem);
    else
        q.sql += "\nORDER BY S.DT_INCLUSAO " + (c.ordem.descendente ? QString("Desc") : QString("DESC"));
    return q;
}
