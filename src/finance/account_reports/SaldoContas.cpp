/*
 * Writes the balance listing's statement and binds its values. For each account, sql() embeds two
 * correlated sums built by somaMovimentos, one for the settled and one for the projected balance.
 * prepare() then sets the parameters that sql() has named, so the two must change together.
 */
#include "SaldoContas.h"

#include "FormatoFinanceiro.h"
#include "Query.h"

namespace {

// The signed sum of the movements `alias` of the account C that match `condicao`.
QString somaMovimentos(const QString& alias, const QString& condicao) {
    // Receivables of 100.00 (C), payables of 30.00 (D) and investments of 20.00 (I) give 50.00. A
    // row of another type yields null, which SUM skips.
    const QString v = "CAST(" + alias + ".VALOR_TOTAL AS NUMERIC(15,2))";
    return "(SELECT CAST(SUM(CASE " + alias + ".TIPO_DC WHEN 'C' THEN " + v + " WHEN 'D' THEN -" + v +
           " WHEN 'I' THEN -" + v + " END) AS NUMERIC(15,2))\n FROM TBL_MOVIMENTO " + alias + "\n WHERE " +
           alias + ".CH_COD_CONTA_FIN = C.COD_CONTAS_FIN AND " + condicao + ")";
}

} // namespace

QString SaldoContas::sql() const {
    QString s = "SELECT C.COD_CONTAS_FIN, C.DESCRICAO, C.OUTROS, C.NUM_AGENCIA, C.NUM_CONTA,\n" +
                somaMovimentos("MV", "(MV.BAIXA = 'S' OR MV.CUSTODIA = 'S') AND MV.EXCLUSAO = 'N' AND "
                                     "(MV.DT_BAIXA <= :DTBAIXA OR MV.DT_CUSTODIA <= :DTBAIXA)") +
                " AS SALDO,\n" + somaMovimentos("M", "M.EXCLUSAO='N' AND M.DT_VENCIMENTO <= :DATALIMITE") +
                " AS SALDO_PREVISTO\n"
                "FROM TBL_CONTAS_FIN C\n"
                "where C.COD_CONTAS_FIN > 0";
    if (conta) s += "\nAND C.DESCRICAO = :CONTA";
    // The stored balance orders the rows, not the one computed here.
    s += "\nORDER BY C." + QString(ordemSaldo ? "SALDO" : "DESCRICAO");
    if (descendente) s += " Desc";
    return s;
}

void SaldoContas::prepare(db::Query& q) const {
    q.Close();
    q.setSQL(sql());
    q.ParamByName("DTBAIXA").setAsDate(saldoBancario);
    q.ParamByName("DATALIMITE").setAsDate(saldoPrevisto);
    // :CONTA is in the statement only when a name was given, so the same test guards its value.
    if (conta) q.ParamByName("CONTA").setAsString(*conta);
}

QString SaldoContas::texto(const std::optional<db::Money>& saldo) {
    return saldo ? Formato_Ponto00(*saldo) : QString();
}
