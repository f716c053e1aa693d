/*
 * Puts together the select that lists a person's commission rows not yet tied to a payment. A
 * fixed part per source supplies the joins and the column names, and build appends the chosen
 * filters and then the order. The text and its parameters stay in the object, so reorder can
 * change the sorting before applyTo hands both to a query.
 */
#include "CommissionPickQuery.h"

#include "Query.h"

#include <QStringList>

namespace {

// fixo must end inside a Where clause that already has a condition, since each filter is appended
// with AND.
struct CmFonteSql {
    QString fixo, pessoa, periodo, pagamento, ordem;
};

// COALESCE keeps rows whose CANCELADA is null: a bare null <> 'S' is not true in SQL and would
// drop them.
CmFonteSql cmFonteSql(CommissionPickQuery::Fonte fonte) {
    switch (fonte) {
    case CommissionPickQuery::Fonte::ServFunc:
        return {"Select S.*, O.CODIGO AS COD_OS, SP.NOME AS SERVICO, CAST(NULL AS CHAR(1)) AS SEL\n"
                "From TBL_SERVFUNC S\n"
                "Inner Join TBL_SERVICO SE On (SE.CODIGO = S.CHSERVICO)\n"
                "Inner Join TBL_OS O On (O.CODIGO = SE.CHOS)\n"
                "Inner Join TBL_SERVICOP SP On (SP.CODIGO = SE.CHSERVICOP)\n"
                "Where S.CHCOMISSAOFUNC IS NULL AND COALESCE(O.CANCELADA, 'N') <> 'S'",
                "S.CHFUNCIONARIO", "SE.DT_INCLUSAO", "O.PAG", "O.CODIGO"};
    case CommissionPickQuery::Fonte::VendVendas:
        return {"Select V.*, VE.CODIGO AS COD_VENDA, VE.DATA AS DATA_VENDA, CAST(NULL AS CHAR(1)) AS SEL\n"
                "From TBL_VENDEDORES_VENDA V\n"
                "Inner Join TBL_VENDA VE On (VE.CODIGO = V.CHVENDA)\n"
                "Where V.CHCOMISSAOVEND IS NULL AND VE.TIPO=2 AND COALESCE(VE.TIPO_SAIDA, 'V') <> 'D'\n"
                "AND COALESCE(VE.CANCELADA, 'N') <> 'S'",
                "V.CHVENDEDOR", "VE.DATA", "VE.PAG", "VE.CODIGO"};
    case CommissionPickQuery::Fonte::VendOS:
        break;
    }
    return {"Select V.*, O.CODIGO AS COD_OS, O.DT_CADASTRO AS DATA_OS, CAST(NULL AS CHAR(1)) AS SEL\n"
            "From TBL_VENDEDORES_OS V\n"
            "Inner Join TBL_OS O On (O.CODIGO = V.CHOS)\n"
            "Where V.CHCOMISSAOVEND IS NULL AND COALESCE(O.CANCELADA, 'N') <> 'S'",
            "V.CHVENDEDOR", "O.DT_CADASTRO", "O.PAG", "O.CODIGO"};
}

} // namespace

CommissionPickQuery CommissionPickQuery::build(Fonte fonte, const Choices& c) {
    const CmFonteSql f = cmFonteSql(fonte);
    CommissionPickQuery q;
    q.sql = f.fixo + "\nAND " + f.pessoa + " = :pessoa";
    q.params.append({"pessoa", c.pessoa});
    // Both ends are included. The two date parameters are added only along with their text, so the
    // list matches the statement.
    if (c.periodo) {
        q.sql += "\nAND (" + f.periodo + " >= :dt_inicial\nAND " + f.periodo + " <= :dt_final)";
        q.params.append({"dt_inicial", c.periodo->inicio});
        q.params.append({"dt_final", c.periodo->fim});
    }
    // Todas adds no condition, so rows with a null flag appear only under it.
    if (c.pagamento == Pagamento::Pagas) q.sql += "\nAND " + f.pagamento + "= 'S'";
    if (c.pagamento == Pagamento::AReceber) q.sql += "\nAND " + f.pagamento + "= 'N'";
    // The sales select has no table under the alias O, so this filter would make it invalid.
    if (fonte != Fonte::VendVendas) {
        if (c.fechamento == Fechamento::Fechadas) q.sql += "\nAND O.DATAOUT IS NOT NULL";
        if (c.fechamento == Fechamento::Abertas) q.sql += "\nAND O.DATAOUT IS NULL";
    }
    if (fonte == Fonte::ServFunc) {
        if (c.servico == Servico::Realizado) q.sql += "\nAND SE.OK='S'";
        if (c.servico == Servico::Aberto) q.sql += "\nAND SE.OK='N'";
    }
    q.sql += "\nOrder By " + f.ordem;
    return q;
}

void CommissionPickQuery::applyTo(db::Query& query) const {
    // The text goes first, because the parameters looked up below come from it.
    query.setSQL(sql);
    for (const auto& [name, value] : params)
        query.ParamByName(name).setValue(value);
}

// Searches from the end and ignores case, since build writes "Order By": "Order By O.CODIGO" with
// DT_CADASTRO descending becomes "ORDER BY DT_CADASTRO DESC". The column is pasted in as text, not
// bound, so it must be a valid column name.
void CommissionPickQuery::reorder(const QString& column, bool descending) {
    QStringList lines = sql.split('\n');
    const QString line = "ORDER BY " + column + (descending ? " DESC" : " ASC");
    for (int i = lines.size() - 1; i >= 0; --i)
        if (lines[i].toUpper().contains("ORDER BY")) {
            lines[i] = line;
            sql = lines.join('\n');
            return;
        }
    sql += "\n" + line;
}
