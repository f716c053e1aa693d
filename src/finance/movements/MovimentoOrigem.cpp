/*
 * Answers what a movement's origin number implies and carries out the writes that deletions and
 * item changes need. The first half is lookup: an origin gives the name of a default account
 * setting, a refusal text, or the title, query and columns of its page, and an unlisted origin
 * gives an empty result that callers can test. The second half works on a transaction supplied by
 * the caller, finding a transfer's partner, marking rows as deleted and completing the change log.
 * Nothing here commits, so the caller decides when the writes become final.
 */
#include "MovimentoOrigem.h"

#include "DbError.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"

namespace movimento {

namespace {

const QString kRecusaOS =
    "O Movimento não pode ser excluído pois esta vinculado a uma O.S. Caso queira excluir o faça "
    "no Cadastro da O.S.!";
const QString kRecusaCompra =
    "O Movimento não pode ser excluído pois esta vinculado a uma Compra. Caso queira excluir o "
    "faça no Cadastro de Compra!";
const QString kRecusaVenda =
    "O Movimento não pode ser excluído pois esta vinculado a uma Venda Caso queira excluir o faça "
    "no Cadastro de Venda!";
const QString kRecusaItemOS =
    "O Item de Movimento não pode ser excluído pois esta vinculado a uma O.S. Caso queira "
    "excluir o faça no Cadastro da O.S.!";
const QString kRecusaItemCompra =
    "O Item de Movimento não pode ser excluído pois esta vinculado a uma Compra. Caso queira "
    "excluir o faça no Cadastro de Compra!";
const QString kRecusaItemVenda =
    "O Item de Movimento não pode ser excluído pois esta vinculado a uma Venda Caso queira "
    "excluir o faça no Cadastro de Venda!";

// Origins 7 to 13: one message for the movement and its items.
QString recusaDocumentoMov(int origem) {
    switch (origem) {
    case 7:
        return "O Item de Movimento não pode ser excluído pois esta vinculado a uma Devolução mercadoria / "
               "Entrada Caso queira excluir o faça no Cadastro de Devolução mercadoria / Entrada!";
    case 8:
        return "O Item de Movimento não pode ser excluído pois esta vinculado a uma Comissão " +
               Termo_Profissional + ". Caso queira excluir o faça no Cadastro de Comissão " +
               Termo_Profissional + "!";
    case 9:
        return "O Item de Movimento não pode ser excluído pois esta vinculado a uma Comissão de Vendedores. "
               "Caso "
               "queira excluir o faça no Cadastro de Comissão de Vendedores!";
    case 10:
        return "O Item de Movimento não pode ser excluído pois esta vinculado a um Item Bordero (título) "
               "Caso "
               "queira excluir o faça no Cadastro de Bordero!";
    case 11:
    case 12:
        return "O Item de Movimento não pode ser excluído pois esta vinculado a uma Item Bordero "
               "(debito/credito) "
               "Caso queira excluir o faça no Cadastro de Bordero!";
    case 13:
        return "O Item de Movimento não pode ser excluído pois esta vinculado a uma Item Bordero (Forma "
               "pagamento) Caso queira excluir o faça no Cadastro de Bordero!";
    default:
        return {};
    }
}

// The pieces are joined into the SQL as they are, so they must be fixed text from this code and
// name their columns through the alias O. A document is found by its link to the movement or by
// its own code, and the caller has to fill both :cod_mov and :cod.
QString origemSqlMov(const QString& colunas, const QString& tabela, const QString& link) {
    return "select " + colunas + "\nfrom " + tabela + " O\nwhere O." + link +
           " = :cod_mov or O.CODIGO = :cod";
}

} // namespace

// Gives only the name of the setting, not the account. Origins 5 and 6, like any other unlisted
// number, give an empty name.
QString Item_Conta_Padrao(int origem) {
    switch (origem) {
    case 1:
        return "CONTA_PD_OS_INDIV";
    case 2:
        return "CONTA_PD_OS_AGRUP";
    case 3:
        return "CONTA_PD_COMPRA";
    case 4:
        return "CONTA_PD_VENDA";
    case 7:
        return "CONTA_PD_DEVOLUCAO";
    case 8:
        return "CONTA_PD_COMISSAO_FUNC";
    case 9:
        return "CONTA_PD_COMISSAO_VENDEDOR";
    case 10:
        return "CONTA_PD_TITULOS_BORDERO";
    case 11:
        return "CONTA_PD_FATURASD_BORDERO";
    case 12:
        return "CONTA_PD_FATURASC_BORDERO";
    case 13:
        return "CONTA_PD_PAG_BORDERO";
    default:
        return {};
    }
}

// Refines the default for sales only: a sale whose TIPO_SAIDA is D uses the returns account, the
// same one as origin 7. A chOrigem of 0 or a sale that is not found falls back to the normal sales
// account.
QString Item_Conta_Documento(db::Transaction& t, int origem, int chOrigem) {
    if (origem == 4 && chOrigem > 0) {
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("select TIPO_SAIDA from TBL_VENDA where CODIGO = :cod");
        q.ParamByName("cod").setAsInteger(chOrigem);
        q.Open();
        // Trimmed so that padding blanks in the column do not defeat the comparison.
        if (!q.IsEmpty() && q.Fields(0).AsString().trimmed() == "D") return "CONTA_PD_DEVOLUCAO";
    }
    return Item_Conta_Padrao(origem);
}

// Origins 1 to 4 have separate wording for the movement and for its items; the rest share one text
// through recusaDocumentoMov.
QString Recusa_Exclusao(int origem) {
    switch (origem) {
    case 1:
    case 2:
        return kRecusaOS;
    case 3:
        return kRecusaCompra;
    case 4:
        return kRecusaVenda;
    default:
        return recusaDocumentoMov(origem);
    }
}

QString Recusa_Exclusao_Item(int origem) {
    switch (origem) {
    case 1:
    case 2:
        return kRecusaItemOS;
    case 3:
        return kRecusaItemCompra;
    case 4:
        return kRecusaItemVenda;
    default:
        return recusaDocumentoMov(origem);
    }
}

// Each column's first name must match a name in its own select, which is why the amounts are given
// the alias VALOR whatever their source. The shared column valor depends on that.
PaginaOrigem Pagina_Origem(int origem) {
    const QString titulo = "Origem do Movimento: ";
    const ColunaOrigem valor{"VALOR", "Valor"};
    switch (origem) {
    case 1:
    case 2:
        return {titulo + (origem == 1 ? "O.S. Individual" : "O.S. Agrupada"),
                origemSqlMov("O.CODIGO, O.DATAIN, (Select TOTAL from CALCULA_OS(O.CODIGO)) as VALOR",
                             "TBL_OS", "CHCOD_MOVIMENTO"),
                {{"CODIGO", "Num. O.S."}, {"DATAIN", "Entrada"}, valor}};
    case 3:
        return {
            titulo + "Compras",
            origemSqlMov("O.CODIGO, O.NUM_NF, O.DATA, O.TOTAL_NF as VALOR", "TBL_COMPRA", "CHCOD_MOVIMENTO"),
            {{"CODIGO", "Cód. Compra"}, {"NUM_NF", "Num. NF."}, {"DATA", "Data"}, valor}};
    // The amount is worked out from the sale's own fields: 100.00 before discounts, less 10.00 and
    // 5.00, shows 85.00.
    case 4:
        return {titulo + "Vendas/Orçamentos",
                origemSqlMov("O.CODIGO, O.NUM_NF, O.DATA, (O.VLSEM_DESC-O.VL_DESC_FINAL-O.VL_DESC) as VALOR",
                             "TBL_VENDA", "CHCOD_MOVIMENTO"),
                {{"CODIGO", "Cód. Venda"}, {"NUM_NF", "Num. NF."}, {"DATA", "Data"}, valor}};
    // Reads the same table as purchases, origin 3, and differs in title and columns.
    case 7:
        return {titulo + "Devolução mercadoria / Entrada",
                origemSqlMov("O.CODIGO, O.DATA, O.TOTAL_NF as VALOR", "TBL_COMPRA", "CHCOD_MOVIMENTO"),
                {{"CODIGO", "Cód. Devolução/Entrada"}, {"DATA", "Data"}, valor}};
    case 8:
        return {titulo + "Comissão " + Termo_Profissional,
                origemSqlMov("O.CODIGO, O.DT_CADASTRO, O.VL_COMISSAO as VALOR", "TBL_COMISSAOFUNC",
                             "CHMOVIMENTO"),
                {{"CODIGO", "Cód. Comissão Func."}, {"DT_CADASTRO", "Data"}, valor}};
    case 9:
        return {titulo + "Comissão Vendedor",
                origemSqlMov("O.CODIGO, O.DT_CADASTRO, O.VL_COMISSAO as VALOR", "TBL_COMISSAOVEND",
                             "CHMOVIMENTO"),
                {{"CODIGO", "Cód. Comissão Vend."}, {"DT_CADASTRO", "Data"}, valor}};
    case 10:
        return {titulo + "Itens Título Bordero",
                origemSqlMov("O.CODIGO, O.DT_VENCIMENTO, O.VL_ORIGINAL as VALOR, O.CHBORDERO",
                             "TBL_BORDERO_ITENS", "CHCOD_MOVIMENTO"),
                {{"CODIGO", "Cód. Título Bordero"},
                 {"DT_VENCIMENTO", "Data"},
                 valor,
                 {"CHBORDERO", "Cód. Bordero"}}};
    case 11:
    case 12:
        return {titulo + (origem == 11 ? "Itens Débito Bordero" : "Itens Crédito Bordero"),
                origemSqlMov("O.CODIGO, O.DT_VENCIMENTO, O.VL_TOTAL as VALOR, O.CHCONTRATO_FAC",
                             "TBL_CONTRATO_FAC_ITENS", "CHCOD_MOVIMENTO"),
                {{"CODIGO", "Cód. Fat.Aberto Contrato"},
                 {"DT_VENCIMENTO", "Data"},
                 valor,
                 {"CHCONTRATO_FAC", "Cód.Contr.Fac"}}};
    case 13:
        return {titulo + "Forma Pag. Bordero",
                origemSqlMov("O.CODIGO, O.DT_VENCIMENTO, O.VALOR, O.CHBORDERO", "TBL_BORDERO_FORMASPAG",
                             "CHCOD_MOVIMENTO"),
                {{"CODIGO", "Cód. Form.Pag Bordero"},
                 {"DT_VENCIMENTO", "Data"},
                 valor,
                 {"CHBORDERO", "Cód. Bordero"}}};
    default:
        return {};
    }
}

qint64 Unidades_Inteiras(db::Money valor) {
    const qint64 u = valor.units();
    qint64 q = u / db::Money::kOne;
    qint64 r = u % db::Money::kOne;
    // Division truncates toward zero, so a negative remainder is moved up to make q the floor. For
    // -2.50, q goes from -2 to -3 and r becomes a half; -3 is odd, so the result is -2.
    if (r < 0) {
        r += db::Money::kOne;
        --q;
    }
    const qint64 meio = db::Money::kOne / 2;
    // Tested against 0 and not 1, because a negative odd q leaves a remainder of -1.
    if (r > meio || (r == meio && q % 2 != 0)) ++q;
    return q;
}

// Compares rounded units, so small changes go without a note: 10.20 to 10.40 is 10 both times,
// while 10.40 to 10.60 goes from 10 to 11 and is noted.
bool Alteracao_Anotada(db::Money antes, db::Money depois) {
    return Unidades_Inteiras(antes) != Unidades_Inteiras(depois);
}

namespace {

// Soft-deletes a live installment and its live items; false when it was not live.
bool excluiViva(db::Transaction& t, int codMovimento, int usuario, const QDateTime& quando) {
    db::Query q(&Modulo->Conect, &t);
    // The filter on N keeps the date and user of items deleted earlier.
    q.setSQL(
        "UPDATE TBL_ITENS_MOV SET EXCLUSAO = 'S', DT_EXCLUSAO = :QUANDO, CH_COD_USUARIO_EXCLUSAO = :USUARIO\n"
        "WHERE CH_COD_MOVIMENTO = :COD AND EXCLUSAO = 'N'");
    // marked deleted: a deletion
    q.declareWrite(db::WriteKind::Delete);
    q.ParamByName("QUANDO").setAsDateTime(quando);
    q.ParamByName("USUARIO").setAsInteger(usuario);
    q.ParamByName("COD").setAsInteger(codMovimento);
    q.ExecSQL();
    q.setSQL(
        "UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S', DT_EXCLUSAO = :QUANDO, CH_COD_USUARIO_EXCLUSAO = :USUARIO\n"
        "WHERE COD_MOVIMENTO = :COD AND EXCLUSAO = 'N'");
    q.declareWrite(db::WriteKind::Delete);
    q.ParamByName("QUANDO").setAsDateTime(quando);
    q.ParamByName("USUARIO").setAsInteger(usuario);
    q.ParamByName("COD").setAsInteger(codMovimento);
    q.ExecSQL();
    // Only the movement's own row decides the result; an installment without items is still
    // deleted correctly.
    return q.RowsAffected() == 1;
}

} // namespace

// Both movements must be flagged as transfers, and a movement linked to itself does not count.
// EXCLUSAO is not tested, so the partner is still found after the first half has been marked
// deleted. Returns 0 when there is none.
int Par_Transferencia(db::Transaction& t, int codMovimento) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("SELECT P.COD_MOVIMENTO FROM TBL_MOVIMENTO M\n"
             "JOIN TBL_MOVIMENTO P ON P.COD_MOVIMENTO = M.CH_MOV_TRANSFERENCIA\n"
             "WHERE M.COD_MOVIMENTO = :COD AND M.TRANSFERENCIA = 'S' AND P.TRANSFERENCIA = 'S'\n"
             "AND P.COD_MOVIMENTO <> M.COD_MOVIMENTO");
    q.ParamByName("COD").setAsInteger(codMovimento);
    q.Open();
    return q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
}

// The items may already be marked when this throws, so the caller must roll the transaction back
// on an error.
void Exclui_Parcela(db::Transaction& t, int codMovimento, int usuario, const QDateTime& quando) {
    if (!excluiViva(t, codMovimento, usuario, quando))
        throw db::DbError("O movimento não foi excluído: ele foi excluído ou alterado em outra estação.");
    // A transfer goes whole: the other account's movement with it.
    if (const int par = Par_Transferencia(t, codMovimento)) excluiViva(t, par, usuario, quando);
}

// Completes an existing log row and never creates one; it returns false when the item has none. In
// the log, COD_ITENS_MOV is the row's own key and COD_ITENS_MOV_EXCLUIDO the item's code, so with
// rows 40 and 57 for one item, 57 is the latest and gets the type and user.
bool Anota_Alteracao(db::Transaction& t, int codItem, bool baixado, int usuario) {
    db::Query q(t.database(), &t);
    q.setSQL("select first 1 COD_ITENS_MOV from TBL_ITENS_MOV_BACKUP\nwhere COD_ITENS_MOV_EXCLUIDO = :ITEM\n"
             "order by COD_ITENS_MOV desc");
    q.ParamByName("ITEM").setAsInteger(codItem);
    q.Open();
    if (q.IsEmpty()) return false;
    const int log = q.Fields(0).AsInteger();
    q.Close();
    q.setSQL("UPDATE TBL_ITENS_MOV_BACKUP SET TIPO = :TIPO, CH_COD_USUARIO_EXCLUSAO = :USUARIO\n"
             "WHERE COD_ITENS_MOV = :LOG");
    q.ParamByName("TIPO").setAsString(baixado ? "Item Alterado (Baixado)" : "Item Alterado (Não Baixado)");
    q.ParamByName("USUARIO").setAsInteger(usuario);
    q.ParamByName("LOG").setAsInteger(log);
    q.ExecSQL();
    return true;
}

} // namespace movimento
