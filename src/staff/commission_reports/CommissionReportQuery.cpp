/*
 * Writes the SQL of the commission reports from the choices of their dialogs. build picks a base
 * statement by report and, for salespeople, by part, then appends the period, the status filters,
 * the person, the payment code and last the order line. Each base statement already has its WHERE,
 * so a filter is simply one more AND line. Dates and keys travel as bound parameters, while column
 * names come from fixed lists, so no typed text enters the SQL.
 */
#include "CommissionReportQuery.h"

namespace {

using R = CommissionReportQuery::Relatorio;
using E = CommissionReportQuery::Escolha;

// A cancelled order earns no commission: its open rows are not reported; a paid one is, marked (SITUACAO).
const QString kViva = " and coalesce(O.CANCELADA, 'N') <> 'S'";

// A service row is paid when CHCOMISSAOFUNC ties it to a payment and open when that column is
// null. The key is selected for the paid report only, which can also be sorted and filtered by it.
QString selectFuncionarios(bool paga) {
    return QString("Select S.CODIGO, S.CHFUNCIONARIO, ") + (paga ? "S.CHCOMISSAOFUNC, " : "") +
           "S.PERC_COMISSAO, S.VL_COMISSAO, S.VL_SERVICO,\n"
           "O.CODIGO AS COD_OS, F.NOME AS NOME_FUNC, SE.DT_INCLUSAO, SP.NOME AS SERVICO,\n"
           "IIF(O.CANCELADA = 'S', 'Cancelada', '') AS SITUACAO\n"
           "From TBL_SERVFUNC S\n"
           "Inner Join TBL_SERVICO SE On (SE.CODIGO = S.CHSERVICO)\n"
           "Inner Join TBL_OS O On (O.CODIGO = SE.CHOS)\n"
           "Inner Join TBL_CLIENTE F On (F.CODIGO = S.CHFUNCIONARIO)\n"
           "Inner Join TBL_SERVICOP SP On (SP.CODIGO = SE.CHSERVICOP)\n"
           "Where S.CHCOMISSAOFUNC IS " +
           (paga ? "NOT NULL" : "NULL" + kViva);
}

// Closed orders, cancelled ones left out: they earn no commission.
const QString kSelectFechada =
    "Select O.CODIGO AS NUM_OS, O.DATAIN, O.DATAOUT, V.PLACA, C.NOME AS NOME_CLI, O.VLPECA, V.MODELO,\n"
    "M.NOME AS NOME_MEC, SUM(S.PR_MEC) AS TOTAL_PRMEC, SUM(S.VLCOMISSAO) AS TOTAL\n"
    "From TBL_OS O\n"
    "Inner Join TBL_CLIENTE C On (C.CODIGO = O.CHCLIENTE)\n"
    "Inner Join TBL_SERVICO S On (S.CHOS = O.CODIGO)\n"
    "Inner Join TBL_VEICULO V On (V.CODIGO = O.CHVEICULO)\n"
    "Left Join TBL_CLIENTE M On (M.CODIGO = S.CHMECANICO)\n"
    "Where O.CODIGO <> 0 and O.DATAOUT is not null and coalesce(O.CANCELADA, 'N') <> 'S'";
// Repeats each selected column outside the two sums, as grouping requires; a column added to the
// select must be added here too. With M.NOME in the list, an order served by two mechanics of
// different names gives two rows.
const QString kGroupFechada =
    "\nGROUP BY O.CODIGO, O.DATAIN, O.DATAOUT, V.PLACA, C.NOME, O.VLPECA, V.MODELO, M.NOME";

// A null TIPO_SAIDA counts as 'V', since comparing null with 'D' would be unknown and drop the
// sale. Cancelled sales are left out of the open rows only; the paid ones show them marked in
// SITUACAO.
QString selectVendas(bool paga) {
    return QString("Select V.*, VE.CODIGO AS COD_VENDA, VE.DATA AS DATA_VENDA, VE.PAG, F.NOME AS VENDEDOR,\n"
                   "IIF(VE.CANCELADA = 'S', 'Cancelada', '') AS SITUACAO\n"
                   "From TBL_VENDEDORES_VENDA V\n"
                   "Inner Join TBL_VENDA VE On (VE.CODIGO = V.CHVENDA)\n"
                   "Inner Join TBL_CLIENTE F On (F.CODIGO = V.CHVENDEDOR)\n"
                   "Where VE.TIPO = 2 and coalesce(VE.TIPO_SAIDA, 'V') <> 'D' and V.CHCOMISSAOVEND IS ") +
           (paga ? "NOT NULL" : "NULL and coalesce(VE.CANCELADA, 'N') <> 'S'");
}

// Order rows matching selectVendas, but the name comes out as VENDEDOR_OS instead of VENDEDOR, so
// whoever groups the rows must use the field of the part being read.
QString selectOrdens(bool paga) {
    return QString("Select V.*, O.CODIGO AS COD_OS, O.DT_CADASTRO AS DATAOS, O.PAG, O.DATAOUT, "
                   "F.NOME AS VENDEDOR_OS, IIF(O.CANCELADA = 'S', 'Cancelada', '') AS SITUACAO\n"
                   "From TBL_VENDEDORES_OS V\n"
                   "Inner Join TBL_OS O On (O.CODIGO = V.CHOS)\n"
                   "Inner Join TBL_CLIENTE F On (F.CODIGO = V.CHVENDEDOR)\n"
                   "Where V.CHCOMISSAOVEND IS ") +
           (paga ? "NOT NULL" : "NULL" + kViva);
}

// The columns of the "Ordenado por:" items; the sale and order statements of a salesperson report differ.
QStringList colunas(R r, CommissionReportQuery::Parte parte) {
    // Positions must match the captions in ordens, because the index chosen there is looked up
    // here. Index 2 of Vend gives O.DT_CADASTRO for the order part and VE.DATA for the sale part.
    const bool os = parte == CommissionReportQuery::Parte::OS;
    switch (r) {
    case R::Func:
        return {"O.CODIGO", "F.NOME", "SE.DT_INCLUSAO"};
    case R::FuncPaga:
        return {"O.CODIGO", "F.NOME", "SE.DT_INCLUSAO", "S.CHCOMISSAOFUNC"};
    case R::FuncFechada:
        return {"O.CODIGO", "M.NOME", "O.DATAOUT"};
    case R::Vend:
        return {os ? "O.CODIGO" : "VE.CODIGO", "F.NOME", os ? "O.DT_CADASTRO" : "VE.DATA"};
    case R::VendPaga:
        return {os ? "O.CODIGO" : "VE.CODIGO", "F.NOME", os ? "O.DT_CADASTRO" : "VE.DATA",
                "V.CHCOMISSAOVEND"};
    }
    // Only a value outside the enum gets here. orderLine takes the first column without testing
    // for an empty list, so a new report needs its own case.
    return {};
}

// " AND <coluna>= 'N'" for the first choice, 'S' for the second, nothing for "Todas".
QString simNao(E e, const QString& coluna, const char* primeira, const char* segunda) {
    if (e == E::Todas) return {};
    // The pieces are joined without a blank, so a word operator such as " IS NULL" has to bring
    // its own leading space.
    return "\n" + coluna + (e == E::Primeira ? primeira : segunda);
}

} // namespace

const QStringList& CommissionReportQuery::ordens(Relatorio r) {
    static const QStringList func = {"NUM. O.S.", "NOME FUNC.", "DT. CADASTRO SERV."};
    // The extra item goes last, so indexes 0 to 2 mean the same in the open and the paid list.
    static const QStringList funcPaga = func + QStringList{"COD. PGT. COMISSAO"};
    static const QStringList fechada = {"NUM. O.S.", "NOME FUNC.", "DATA DO SERV."};
    static const QStringList vend = {"NUM. VENDA/OS", "NOME VEND.", "DT. CADASTRO VENDA/OS"};
    static const QStringList vendPaga = vend + QStringList{"COD. PGT. COMISSAO"};
    switch (r) {
    case Relatorio::Func:
        return func;
    case Relatorio::FuncPaga:
        return funcPaga;
    case Relatorio::FuncFechada:
        return fechada;
    case Relatorio::Vend:
        return vend;
    case Relatorio::VendPaga:
        return vendPaga;
    }
    return func;
}

QString CommissionReportQuery::orderLine(Relatorio r, Parte parte, const OrderReportQuery::Order& ordem,
                                         bool todos) {
    const QStringList cols = colunas(r, parte);
    // An index outside the list, such as -1, falls back to the first column, the order or sale
    // number.
    const QString coluna =
        ordem.chave >= 0 && ordem.chave < cols.size() ? cols.at(ordem.chave) : cols.first();
    const QString nome = r == Relatorio::FuncFechada ? "M.NOME" : "F.NOME";
    const QString direcao = ordem.descendente ? "Desc" : "";
    // The name leads because CommissionReportFigures sums runs of equal names. For Func with index
    // 2, descending, this gives "ORDER BY F.NOME, SE.DT_INCLUSAO Desc": the direction applies to
    // the chosen column and the names stay ascending. When the name itself is chosen it is not
    // repeated.
    if (todos && coluna != nome) return "ORDER BY " + nome + ", " + coluna + " " + direcao;
    return "ORDER BY " + coluna + " " + direcao;
}

OrderReportQuery CommissionReportQuery::build(const Choices& c, Parte parte) {
    const Relatorio r = c.relatorio;
    OrderReportQuery q;
    // Adds a line together with its parameter; `nome` must equal the placeholder written in
    // `linha`.
    auto bind = [&q](const QString& linha, const QString& nome, const QVariant& valor) {
        q.sql += "\n" + linha;
        q.params.append({nome, valor});
    };
    auto periodo = [&](const QString& coluna) {
        if (!c.periodo) return;
        // An empty date compares with nothing: the statement selects no row.
        auto data = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
        q.sql += "\nAND (" + coluna + " >= :dt_inicial\nAND " + coluna + " <= :dt_final)";
        q.params.append({"dt_inicial", data(c.periodo->inicio)});
        q.params.append({"dt_final", data(c.periodo->fim)});
    };

    // Heeds only the period, the person and the order; the payment, closing and status choices are
    // not read. The filters have to be added before the GROUP BY.
    if (r == Relatorio::FuncFechada) {
        q.sql = kSelectFechada;
        periodo("O.DATAOUT");
        // The mechanic is left joined, so services without one are reported until a person is
        // asked for; then their null key drops them.
        if (c.pessoa) bind("and M.Codigo = :pessoa", "pessoa", *c.pessoa);
        q.sql += kGroupFechada;
    } else if (vendedor(r)) {
        const bool os = parte == Parte::OS;
        q.sql = os ? selectOrdens(paga(r)) : selectVendas(paga(r));
        periodo(os ? "O.DT_CADASTRO" : "VE.DATA");
        // Each part reads its own payment choice, so one Choices can serve both statements.
        q.sql += os ? simNao(c.pagamentoOS, "AND O.PAG", "= 'N'", "= 'S'")
                    : simNao(c.pagamentoVenda, "AND VE.PAG", "= 'N'", "= 'S'");
        if (c.pessoa) bind("And F.Codigo = :pessoa", "pessoa", *c.pessoa);
        // Applied to paid reports only: the open statement keeps rows whose CHCOMISSAOVEND is
        // null, and comparing those with a code would leave none.
        if (paga(r) && c.codigoPgt) bind("and V.CHCOMISSAOVEND = :codigo", "codigo", *c.codigoPgt);
    } else {
        q.sql = selectFuncionarios(paga(r));
        periodo("SE.DT_INCLUSAO");
        q.sql += simNao(c.pagamentoOS, "AND O.PAG", "= 'N'", "= 'S'");
        // An order counts as open while DATAOUT is null.
        q.sql += simNao(c.fechamentoOS, "AND O.DATAOUT", " IS NULL", " IS NOT NULL");
        q.sql += simNao(c.statusServico, "AND SE.OK", "='N'", "='S'");
        if (c.pessoa) bind("And F.Codigo = :pessoa", "pessoa", *c.pessoa);
        if (paga(r) && c.codigoPgt) bind("and S.CHCOMISSAOFUNC = :codigo", "codigo", *c.codigoPgt);
    }
    q.sql += "\n" + orderLine(r, parte, c.ordem, !c.pessoa);
    return q;
}
