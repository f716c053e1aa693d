/*
 * Reads one flavour of a contract's open-titles report into a plain object. le runs four queries
 * in turn through the caller's transaction, for the contract, its items, its titles and the
 * titles' total, sharing one contract code and one date bound, and then calls soma for the item
 * sums. The flavour acts through the bound, the title situation and the item condition.
 */
#include "ContratoFacAberto.h"

#include "Database.h"
#include "Query.h"
#include "TituloVigente.h"
#include "Transaction.h"

// Must stay defined above the two title statements: they are built from it at start-up, and
// statics in one source file are initialised in order of definition. A title with neither date
// yields null, fails the comparison with the bound and is left out.
const QString ContratoFacAberto::kPrevisao = "coalesce(BI.DT_PREVBAIXA, CH.DTPREVISTA)";

// The inner join on the issuer drops a title whose issuer has no client row, though
// kSqlTotalTitulos still counts it. Any change to the conditions belongs in both statements, or
// the list and its total drift apart.
const QString ContratoFacAberto::kSqlTitulos =
    "select BI.*, CH.BANCO, CH.NUMERO,C.NOME AS NOME_EMITENTE, CH.SITUACAO, C.CGC, C.CPF, C.TIPOPESSOA, "
    "CH.SEMFUNDO, CH.STATUS, CH.DTBAIXA\n"
    "from TBL_BORDERO_ITENS BI\n"
    "INNER JOIN TBL_BORDERO B ON (BI.CHBORDERO=B.CODIGO)\n"
    "INNER JOIN TBL_CHEQUE CH ON (CH.CODIGO=BI.CHCHEQUE)\n"
    "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=CH.CHEMITENTE)\n"
    "WHERE B.CHCONTRATO_FAC=:VCONTRATO AND CH.SITUACAO=:VPAG AND " +
    ContratoFacAberto::kPrevisao + "<=:VDATAPREVBAIXA AND " + Titulo_Vigente() +
    "\n"
    "ORDER BY BI.CODIGO";

// The coalesce makes the sum 0 instead of null when no title matches.
const QString ContratoFacAberto::kSqlTotalTitulos =
    "select coalesce(sum(BI.VL_ORIGINAL), 0), count(BI.CODIGO)\n"
    "from TBL_BORDERO_ITENS BI\n"
    "INNER JOIN TBL_BORDERO B ON (BI.CHBORDERO=B.CODIGO)\n"
    "INNER JOIN TBL_CHEQUE CH ON (CH.CODIGO=BI.CHCHEQUE)\n"
    "WHERE B.CHCONTRATO_FAC=:VCONTRATO AND CH.SITUACAO=:VPAG AND " +
    ContratoFacAberto::kPrevisao + "<=:VDATAPREVBAIXA AND " + Titulo_Vigente();

// Indexed by the enum's value, so the rows must keep the order of Tipo. Aberto and Atraso share
// the situation AB and differ only in the bound from limite.
const ContratoFacAberto::Sabor& ContratoFacAberto::sabor(Tipo tipo) {
    static const Sabor sabores[] = {
        {"Títtulos em Aberto", "Títulos em Aberto", "( = ) Valor Total em Aberto:", "AB"},
        {"Títulos em Atraso", "Títulos em Atraso", "( = ) Valor Total em Atraso:", "AB"},
        {"Títulos Baixados", "Títulos Baixados", "( = ) Valor Total Baixado:", "OK"}};
    return sabores[int(tipo)];
}

// Atraso stops at the present moment. The other flavours reach 36500 days ahead, about a hundred
// years, so the same statements serve without a practical date limit.
QDateTime ContratoFacAberto::limite(Tipo tipo, const QDateTime& agora) {
    if (tipo == Tipo::Atraso) return agora;
    return QDateTime(agora.date().addDays(36500), agora.time());
}

// Baixados takes items that are paid or in a borderô, the others those that are neither: an unpaid
// item in borderô 12 shows only under Baixados. The parentheses keep the "or" from escaping the
// contract and date conditions.
QString ContratoFacAberto::sqlItens(Tipo tipo) {
    const QString condicao =
        tipo == Tipo::Baixados
            ? "CI.DT_VENCIMENTO <= :VDATAPREVBAIXA and (CI.CHBORDERO IS NOT NULL or "
              "CI.PAG = 'S')"
            : "CI.PAG = 'N' and CI.CHBORDERO IS NULL and CI.DT_VENCIMENTO <= :VDATAPREVBAIXA";
    return "select CI.* from TBL_CONTRATO_FAC_ITENS CI\n"
           "where CI.CHCONTRATO_FAC = :VCONTRATO and " +
           condicao + "\norder by CI.CODIGO";
}

ContratoFacAberto ContratoFacAberto::le(db::Database& banco, db::Transaction& transacao, int codigo,
                                        Tipo tipo, const QDateTime& agora) {
    ContratoFacAberto r;
    const QDateTime bound = limite(tipo, agora);
    const QString situacao = QString::fromUtf8(sabor(tipo).situacao);

    db::Query c(&banco, &transacao);
    c.setSQL("select CF.CODIGO, CF.TIPO_JUROS, CF.DT_CADASTRO, CF.DT_VALIDADE, CF.TX_COMPRA, "
             "CF.VL_LIMITE_CREDITO, C.NOME, C.CGC\n"
             "from TBL_CONTRATO_FAC CF\n"
             "left join TBL_CLIENTE C on (C.CODIGO = CF.CHCONTRATANTE)\n"
             "where CF.CODIGO = :cod");
    c.ParamByName("cod").setValue(codigo);
    c.Open();
    // An unknown code leaves the contract at its defaults, with codigo 0, and the reading goes on.
    // The left join above keeps a contract whose client is not found.
    if (!c.IsEmpty()) {
        r.contrato.codigo = c.FieldByName("CODIGO").AsInteger();
        r.contrato.nome = c.FieldByName("NOME").AsString();
        r.contrato.cgc = c.FieldByName("CGC").AsString();
        r.contrato.tipoJuros = c.FieldByName("TIPO_JUROS").AsString();
        r.contrato.dtCadastro = c.FieldByName("DT_CADASTRO").AsDate();
        r.contrato.dtValidade = c.FieldByName("DT_VALIDADE").AsDate();
        r.contrato.txCompra = c.FieldByName("TX_COMPRA").AsMoney();
        r.contrato.vlLimiteCredito = c.FieldByName("VL_LIMITE_CREDITO").AsMoney();
    }
    c.Close();

    db::Query i(&banco, &transacao);
    i.setSQL(sqlItens(tipo));
    i.ParamByName("VCONTRATO").setValue(codigo);
    i.ParamByName("VDATAPREVBAIXA").setValue(bound);
    i.Open();
    for (; !i.Eof(); i.Next())
        r.itens << Item{i.FieldByName("CODIGO").AsInteger(), i.FieldByName("DESCRICAO").AsString(),
                        i.FieldByName("TIPO_RD").AsString(), i.FieldByName("VL_TOTAL").AsMoney()};
    i.Close();

    // the titles and their total take the same three parameters
    auto abre = [&](db::Query& q, const QString& sql) {
        q.setSQL(sql);
        q.ParamByName("VCONTRATO").setValue(codigo);
        q.ParamByName("VPAG").setValue(situacao);
        q.ParamByName("VDATAPREVBAIXA").setValue(bound);
        q.Open();
    };
    db::Query t(&banco, &transacao);
    abre(t, kSqlTitulos);
    for (; !t.Eof(); t.Next()) {
        Titulo x;
        x.numero = t.FieldByName("NUMERO").AsString();
        x.sacado = t.FieldByName("NOME_EMITENTE").AsString();
        x.banco = t.FieldByName("BANCO").AsString();
        x.documento = t.FieldByName(t.FieldByName("TIPOPESSOA").AsString() == "J" ? "CGC" : "CPF").AsString();
        x.vencimento = t.FieldByName("DT_VENCIMENTO").AsDate();
        x.valor = t.FieldByName("VL_ORIGINAL").AsMoney();
        r.titulos << x;
    }
    t.Close();

    db::Query s(&banco, &transacao);
    abre(s, kSqlTotalTitulos);
    // Column 0 is the sum; the count in column 1 is not used here.
    r.totalTitulos = s.Fields(0).AsMoney();
    s.Close();
    // Needs the items already read, since it adds up the list in memory and not the database rows.
    r.soma();
    return r;
}

// Starting from zero lets it run again without doubling. An item of another kind stays listed but
// enters neither sum. With titles of 1000.00, a debit of 100.00 and a credit of 30.00, total()
// gives 1070.00.
void ContratoFacAberto::soma() {
    debitos = db::Money();
    creditos = db::Money();
    for (const Item& i : itens) {
        if (i.tipoRd == "D") debitos += i.valor;
        if (i.tipoRd == "C") creditos += i.valor;
    }
}
