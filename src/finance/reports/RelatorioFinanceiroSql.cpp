/*
 * Assembles the SQL of the movement report, the cash-flow report and the opening balance from the
 * dialogs' choices. Each builder starts from a constant text, appends conditions through the add
 * helpers and collects the parameter values beside the text; applyTo later hands both to a query.
 * Column names come from constants in this code, while keys and dates travel as parameters.
 * colunaData ties the parts together: the column it picks for a situation is both the period
 * filter and the default order.
 */
#include "RelatorioFinanceiroSql.h"

#include "Query.h"

namespace {

// Gives one row per live item, so VALOR_TOTAL repeats for a movement with several items and sums
// must use I.VALOR. The text ends inside a WHERE, which is why later conditions start with "and".
const QString kSelectMovimentacao =
    "select M.COD_MOVIMENTO, M.DT_FATURAMENTO, M.DT_VENCIMENTO, M.DT_BAIXA,\n"
    "M.HISTORICO, M.EXCLUSAO, M.NUM_DOC, M.TIPO_DC,\n"
    "M.VALOR_TOTAL AS VALOR_TOTAL,\n"
    "M.CH_COD_CONTA_FIN, M.CH_COD_CONTATO, M.CH_COD_TIPO_FATURA,\n"
    "I.CH_COD_MOVIMENTO, I.CH_COD_CONTA, I.COD_ITENS_MOV, I.VALOR,\n"
    "C.CODIGO, C.NOME_FANTASIA, CT.COD_CONTA, CT.DESCRICAO AS CONTA_FINANC, TP.COD_TIPO_FATURA,\n"
    "TP.FATURA_ABRV, M.TRANSFERENCIA, GT.DESCRICAO AS GRUPO_FINANC\n"
    "from TBL_ITENS_MOV I\n"
    "inner join TBL_MOVIMENTO M on (M.COD_MOVIMENTO = I.CH_COD_MOVIMENTO)\n"
    "inner join TBL_CLIENTE C on (C.CODIGO = M.CH_COD_CONTATO)\n"
    "inner join TBL_CONTAS CT on (CT.COD_CONTA = I.CH_COD_CONTA)\n"
    "inner join TBL_GRUPO_RD GT on (GT.COD_GRUPO_RD = CT.CH_COD_GRUPO_RD)\n"
    "inner join TBL_TIPO_FATURA TP on (TP.COD_TIPO_FATURA = M.CH_COD_TIPO_FATURA)\n"
    "where I.EXCLUSAO = 'N' and M.EXCLUSAO = 'N'";

// The lowest cheque number and the lowest live item's account name make one row per installment.
const QString kSelectFluxoFim =
    "M.NUM_DOC, M.TIPO_DC, M.VALOR_TOTAL, M.DT_FATURAMENTO, M.DT_VENCIMENTO, M.DT_BAIXA,\n"
    "M.HISTORICO, C.NOME_FANTASIA,\n"
    "(SELECT MIN(CQ.NUMERO) FROM TBL_CHEQUE CQ WHERE CQ.CHMOVIMENTO = M.COD_MOVIMENTO) as NUMERO,\n"
    "(SELECT MIN(CO.DESCRICAO) FROM TBL_CONTAS CO inner join TBL_ITENS_MOV I on "
    "(I.CH_COD_MOVIMENTO = M.COD_MOVIMENTO) WHERE CO.COD_CONTA = I.CH_COD_CONTA and I.EXCLUSAO = 'N') as "
    "CONTA\n"
    "from TBL_MOVIMENTO M\n"
    "inner join TBL_CLIENTE C on (C.CODIGO = M.CH_COD_CONTATO)\n"
    "where M.EXCLUSAO = 'N'";

const QString kSaldoAnterior = "select SUM(CASE M.TIPO_DC\n"
                               "WHEN 'D' THEN (CAST(M.VALOR_TOTAL AS NUMERIC (16,2)) *(-1.00))\n"
                               "WHEN 'C' THEN (CAST(M.VALOR_TOTAL AS NUMERIC (16,2)))\n"
                               "WHEN 'I' THEN (CAST(M.VALOR_TOTAL AS NUMERIC (16,2)) *(-1.00))\n"
                               "END) AS SALDO\n"
                               "from TBL_MOVIMENTO M\n"
                               "WHERE";

// Positions must match the captions of ordensMovimentacao, because the chosen index picks the
// column: 3 is "NOME DO CONTATO" and C.NOME_FANTASIA.
const QStringList kColunasMovimentacao = {"M.DT_BAIXA", "M.DT_FATURAMENTO", "M.DT_VENCIMENTO",
                                          "C.NOME_FANTASIA", "M.TIPO_DC"};
const QStringList kColunasFluxo = {"M.DT_FATURAMENTO", "M.DT_VENCIMENTO", "C.NOME_FANTASIA",
                                   "M.CH_COD_CONTA_FIN", "M.TIPO_DC"};

} // namespace

const QStringList& RelatorioFinanceiroSql::ordensMovimentacao() {
    static const QStringList ordens = {"DATA DE BAIXA", "DATA DE FATURAMENTO", "DATA DE VENCIMENTO",
                                       "NOME DO CONTATO", "TIPO C/D"};
    return ordens;
}

// Same pairing as above, with kColunasFluxo: index 3 is "BANCO" here and sorts by
// M.CH_COD_CONTA_FIN, so the key is the account's code and not its name.
const QStringList& RelatorioFinanceiroSql::ordensFluxo() {
    static const QStringList ordens = {"DATA DE FATURAMENTO", "DATA DE VENCIMENTO", "NOME DO CONTATO",
                                       "BANCO", "TIPO C/D"};
    return ordens;
}

const QString& RelatorioFinanceiroSql::lookupContatos() {
    static const QString sql = "select C.NOME, C.CODIGO\nfrom TBL_CLIENTE C\norder by C.NOME";
    return sql;
}

const QString& RelatorioFinanceiroSql::lookupBancos() {
    static const QString sql = "select G.DESCRICAO, G.COD_CONTAS_FIN, G.NUM_AGENCIA, G.NUM_CONTA\n"
                               "from TBL_CONTAS_FIN G\n"
                               "order by G.DESCRICAO, G.NUM_AGENCIA, G.NUM_CONTA";
    return sql;
}

// Settled rows go by settlement date and open ones by due date. With both together a settlement
// date may be missing, so the invoice date serves.
QString RelatorioFinanceiroSql::colunaData(Situacao s) {
    switch (s) {
    case Situacao::Baixados:
        return "M.DT_BAIXA";
    case Situacao::EmAberto:
        return "M.DT_VENCIMENTO";
    case Situacao::Todos:
        break;
    }
    return "M.DT_FATURAMENTO";
}

void RelatorioFinanceiroSql::add(const QString& condition) {
    sql += "\n" + condition;
}

void RelatorioFinanceiroSql::add(const QString& condition, const QString& name, const QVariant& value) {
    add(condition);
    params.append({name, value});
}

// An absent choice adds neither text nor parameter. With a contact chosen, "and M.CH_COD_CONTATO"
// becomes "and M.CH_COD_CONTATO = :contato" and the key is bound under that same name.
void RelatorioFinanceiroSql::addEscolha(const QString& condition, const QString& name,
                                        const std::optional<QVariant>& value) {
    if (value) add(condition + " = :" + name, name, *value);
}

// Both limits belong to the period. The column is joined in as text because SQL parameters can
// stand for values only, so callers must pass a column name from the code and not user input.
void RelatorioFinanceiroSql::addPeriodo(const QString& coluna, const Periodo& p) {
    add("AND (" + coluna + " >= :dt_inicial\nAND " + coluna + " <= :dt_final)");
    params.append({"dt_inicial", p.inicio});
    params.append({"dt_final", p.fim});
}

// A key outside the list, such as -1, falls back to padrao. For the movement report, key 3 on
// settled rows with Desc gives "ORDER BY C.NOME_FANTASIA,M.DT_BAIXA Desc", where SQL applies Desc
// to the date only.
void RelatorioFinanceiroSql::addOrdem(const QStringList& colunas, const Ordem& o, const QString& padrao,
                                      bool padraoAoFim) {
    const QString direcao = o.descendente ? "Desc" : "";
    const bool escolhida = o.chave >= 0 && o.chave < colunas.size();
    if (!escolhida)
        add("ORDER BY " + padrao + " " + direcao);
    else if (padraoAoFim)
        add("ORDER BY " + colunas.at(o.chave) + "," + padrao + " " + direcao);
    else
        add("ORDER BY " + colunas.at(o.chave) + " " + direcao);
}

void RelatorioFinanceiroSql::applyTo(db::Query& query) const {
    // The text goes first, because the parameters are looked up by the names it contains.
    query.setSQL(sql);
    for (const auto& [name, value] : params)
        query.ParamByName(name).setValue(value);
}

RelatorioFinanceiroSql RelatorioFinanceiroSql::movimentacao(const Movimentacao& c) {
    RelatorioFinanceiroSql q;
    q.sql = kSelectMovimentacao;
    switch (c.tipo) {
    case Tipo::Despesas:
        q.add("and M.TIPO_DC='D'");
        break;
    case Tipo::Receitas:
        q.add("and M.TIPO_DC='C'");
        break;
    case Tipo::Investimentos:
        q.add("and M.TIPO_DC='I'");
        break;
    case Tipo::Todos:
        q.add("and M.TIPO_DC is not NULL");
        break;
    }
    if (c.situacao == Situacao::Baixados) q.add("and M.DT_BAIXA is not NULL");
    if (c.situacao == Situacao::EmAberto) q.add("and M.DT_BAIXA is NULL");
    q.addEscolha("and M.CH_COD_CONTATO", "contato", c.contato);
    q.addEscolha("and CT.CH_COD_GRUPO_RD", "grupo", c.grupo);
    q.addEscolha("and I.CH_COD_CONTA", "conta", c.conta);
    q.addEscolha("and M.CH_COD_CONTA_FIN", "banco", c.banco);
    q.addEscolha("and M.CH_COD_USUARIO", "usuario", c.usuario);
    q.addEscolha("and M.CH_COD_TIPO_FATURA", "tipo_fatura", c.tipoFatura);
    const QString data = colunaData(c.situacao);
    q.addPeriodo(data, c.periodo);
    if (c.custodia == Custodia::SobCustodia) q.add("and M.CUSTODIA = 'S'");
    if (c.custodia == Custodia::EmAberto) q.add("and M.CUSTODIA = 'N'");
    // Ordinary movements carry NULL in TRANSFERENCIA. "Sim" adds those marked S to them rather
    // than listing transfers alone.
    q.add(c.transferencias ? "and ((M.TRANSFERENCIA = 'S') OR (M.TRANSFERENCIA IS NULL))"
                           : "and M.TRANSFERENCIA IS NULL");
    // The date column follows the chosen key, so rows with an equal name or kind are still ordered
    // by date.
    q.addOrdem(kColunasMovimentacao, c.ordem, data, true);
    return q;
}

RelatorioFinanceiroSql RelatorioFinanceiroSql::fluxo(const Fluxo& c) {
    RelatorioFinanceiroSql q;
    const QString data = colunaData(c.situacao);
    // The date used for the filter is also selected as DATA, so the report can read one field name
    // whatever the situation.
    q.sql = "select M.COD_MOVIMENTO,\n" + data + " as DATA,\n" + kSelectFluxoFim;
    if (c.situacao == Situacao::Baixados) q.add("and M.DT_BAIXA is not NULL");
    if (c.situacao == Situacao::EmAberto) q.add("and M.DT_BAIXA is NULL");
    q.addPeriodo(data, c.periodo);
    q.addEscolha("and M.CH_COD_CONTATO", "contato", c.contato);
    q.addEscolha("and M.CH_COD_CONTA_FIN", "banco", c.banco);
    q.addOrdem(kColunasFluxo, c.ordem, data, false);
    return q;
}

// The comparison is strict, so a payment on the start date belongs to the period and is not
// counted twice. With a start of 01/03, a movement in custody since 20/02 and settled on 05/03
// stays out, while one still unsettled counts.
RelatorioFinanceiroSql RelatorioFinanceiroSql::saldoAnterior(const QDate& inicio,
                                                             const std::optional<QVariant>& banco) {
    RelatorioFinanceiroSql q;
    q.sql = kSaldoAnterior;
    if (banco)
        q.add(":BANCO = M.CH_COD_CONTA_FIN\nand M.EXCLUSAO='N'", "BANCO", *banco);
    else
        q.add("M.EXCLUSAO='N'");
    // A settled installment counts by its settlement date, as the rows do, even when it was in custody
    // before; the custody date counts only while it is not settled.
    q.add("and (M.BAIXA='S' OR M.CUSTODIA='S')\nand (M.DT_BAIXA < :INIDAT OR\n"
          "(M.DT_BAIXA is NULL and M.DT_CUSTODIA < :INIDAT))",
          "INIDAT", inicio);
    return q;
}
