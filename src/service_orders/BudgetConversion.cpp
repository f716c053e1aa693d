/*
 * Turns one budget into a service order inside a single transaction: the header goes first, then
 * the part lines, the service lines with their commission rows, the seller row, and last the mark
 * that ties the budget to the new order. Insert-select statements do the copying, so the program
 * mainly supplies new codes, dates and people. Two queries share the transaction: one walks the
 * budget's lines while the other is reused for the writes. An exception on the way rolls back what
 * was written and goes on to the caller.
 */
#include "BudgetConversion.h"

#include "Clock.h"
#include "DbError.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

#include <QList>

namespace {

const QString kNaoLocalizado = "Orçamento não localizado!";

// The order from the budget's header: customer, vehicle, kilometres, condition, texts and discount kind.
const QString kInsereOS =
    "insert into TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, DATAIN, HORAIN, AGRUPA_SERV_MEC, CHMECANICO, KM, "
    "PAG,\n"
    "  CANCELADA, CHCONDPAG, OBS, OBS_LONGA, CORTESIA, TIPO_DESC, CHUSUARIO)\n"
    "select cast(:OS as integer), CHCLIENTE, CHVEICULO, cast(:DATAIN as date), cast(:HORAIN as time),\n"
    "  cast(:AGRUPA as char(1)), cast(:MECANICO as integer), KM, 'N', 'N',\n"
    "  nullif(CHCONDPAG, 0), DESCRICAO, OBSERVACAO, CORTESIA, TIPO_DESC, cast(:USUARIO as integer)\n"
    "from TBL_ORCAMENTO where CODIGO = :COD";

// Only the keys are listed; kInserePeca copies the columns itself from the row named by LINHA. The
// order by hands out the new codes in the order of the budget's lines.
const QString kPecas = "select CODIGO from TBL_PECA_OR where CHORCAMENTO = :COD order by CODIGO";
// Measures only when above 0; the quantity description and additional information stay behind.
const QString kInserePeca =
    "insert into TBL_PECA (CODIGO, CHOS, PRECO, CHPRODUTO, QTD, VL_FRETE, VL_SEGURO, VL_OUTRASDESPESAS,\n"
    "  VL_DESC, PRECO_CUSTO, COMPRIMENTO, LARGURA, ALTURA)\n"
    "select cast(:CODIGO as integer), cast(:OS as integer), PRECO, CHPRODUTO, QTD, VL_FRETE, VL_SEGURO, "
    "VL_OUTRASDESPESAS, VL_DESC,\n"
    "  PRECO_CUSTO, case when COMPRIMENTO > 0 then COMPRIMENTO end, case when LARGURA > 0 then LARGURA end,\n"
    "  case when ALTURA > 0 then ALTURA end\n"
    "from TBL_PECA_OR where CODIGO = :LINHA";

// Each service line with what its catalogue service says about commission.
const QString kServicos =
    "select L.CODIGO, coalesce(S.CHMECANICO, 0) as CHMECANICO, S.PERC_COMISSAO, S.PRECO as PRECO_CATALOGO\n"
    "from TBL_SERVICO_OR L\n"
    "left join TBL_SERVICOP S on S.CODIGO = L.CHSERVICOP\n"
    "where L.CHORCAMENTO = :COD order by L.CODIGO";
// PRECO is the budget line's own price. The catalogue price read by kServicos does not reach the
// order; it only serves as a null test in the commission rule.
const QString kInsereServico =
    "insert into TBL_SERVICO (CODIGO, CHOS, PRECO, CHSERVICOP, QTD, VL_DESC)\n"
    "select cast(:CODIGO as integer), cast(:OS as integer), PRECO, CHSERVICOP, QTD, VL_DESC\n"
    "from TBL_SERVICO_OR where CODIGO = :LINHA";
// The base is the line's unit price; the database keeps an open row's base at the line's total.
const QString kInsereComissao =
    "insert into TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO, VL_SERVICO)\n"
    "select cast(:CODIGO as integer), CODIGO, cast(:FUNCIONARIO as integer), cast(:PERC as numeric(15,2)), "
    "PRECO\n"
    "from TBL_SERVICO where CODIGO = :CHSERVICO";

// The budget's seller, else the user's linked salesperson; only a contact that exists.
const QString kVendedor =
    "select first 1 C.CODIGO, C.PORC_COMISSAOVEND_PROD_OS, C.PORC_COMISSAOVEND_SERV_OS from (\n"
    "  select 1 as ORDEM, O.CH_COD_VENDEDOR as VENDEDOR from TBL_ORCAMENTO O\n"
    "  where O.CODIGO = :COD and coalesce(O.CH_COD_VENDEDOR, 0) <> 0\n"
    "  union all\n"
    "  select 2, U.CH_COD_VENDEDOR from TBL_USUARIO U\n"
    "  where U.CODIGO = :USUARIO and not exists (select 1 from TBL_ORCAMENTO O\n"
    "    where O.CODIGO = :COD and coalesce(O.CH_COD_VENDEDOR, 0) <> 0)\n"
    ") V join TBL_CLIENTE C on C.CODIGO = V.VENDEDOR\n"
    "order by V.ORDEM";
// The totals come from the budget's header, not from the lines just inserted. The casts give each
// parameter a type, which the database cannot infer for a bare parameter in a select list.
const QString kInsereVendedor =
    "insert into TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR, PERC_COMISSAO_PROD, PERC_COMISSAO_SERV,\n"
    "  VLTOTAL_PROD, VLTOTAL_SERV)\n"
    "select cast(:CODIGO as integer), cast(:OS as integer), cast(:VENDEDOR as integer),\n"
    "  cast(:PERC_PROD as numeric(15,2)), cast(:PERC_SERV as numeric(15,2)), VLTOTAL_PROD, VLTOTAL_SERV\n"
    "from TBL_ORCAMENTO where CODIGO = :COD";

const QString kMarca = "update TBL_ORCAMENTO set VIROU_OS = 'S', CHOS = :OS where CODIGO = :COD";

} // namespace

// Returns the new order's code, and only after the commit; a failure leaves by exception.
// `mecanico` counts only when the grouping setting is "S", and 0 or less means that no mechanic
// was chosen.
int BudgetConversion::execute(int mecanico, int usuario) {
    const QString agrupa = Modulo->Le_Config("AGRUPA_SERV_MEC", "S");
    // Declared before the two queries that hold its address, so it is destroyed after them.
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    db::Query linhas(&Modulo->Conect, &t);
    // Hands back `q` itself, so `ordem`, `peca`, `linha`, `comissao`, `vendedor` and `marca` are
    // all the same object. A new call closes the previous statement, so anything still needed from
    // its result must be copied out first.
    const auto comando = [&q](const QString& sql) -> db::Query& {
        q.Close();
        q.setSQL(sql);
        return q;
    };
    // Walks the lines on a query of its own, because `q` is closed and refilled for each insert
    // while this cursor is still open.
    const auto keys = [&linhas, this](const QString& sql) {
        linhas.Close();
        linhas.setSQL(sql);
        linhas.ParamByName("COD").setAsInteger(codOrcamento_);
        linhas.Open();
    };

    try {
        const int os = Modulo->Gera_codigo("COD_OS");
        db::Query& ordem = comando(kInsereOS);
        ordem.ParamByName("OS").setAsInteger(os);
        ordem.ParamByName("DATAIN").setAsDate(os::Clock::today());
        ordem.ParamByName("HORAIN").setAsTime(os::Clock::now().time());
        ordem.ParamByName("AGRUPA").setAsString(agrupa);
        // The header names a mechanic only when services are grouped and one was chosen; otherwise
        // the column is null, not 0. With "N" and mechanic 7 it stays null.
        if (agrupa == "S" && mecanico > 0)
            ordem.ParamByName("MECANICO").setAsInteger(mecanico);
        else
            ordem.ParamByName("MECANICO").Clear();
        ordem.ParamByName("USUARIO").setAsInteger(usuario);
        ordem.ParamByName("COD").setAsInteger(codOrcamento_);
        ordem.ExecSQL();
        // The insert-select writes no row when no budget has this code, so the row count is the
        // existence test. The rollback comes before the message, so the transaction does not stay
        // open while the user reads it.
        if (ordem.RowsAffected() == 0) {
            t.Rollback();
            Mensagem(kNaoLocalizado, MessageKind::Informacao);
            db::Abort();
        }

        keys(kPecas);
        for (; !linhas.Eof(); linhas.Next()) {
            db::Query& peca = comando(kInserePeca);
            peca.ParamByName("CODIGO").setAsInteger(Modulo->Gera_codigo("COD_PECA_OS"));
            peca.ParamByName("OS").setAsInteger(os);
            peca.ParamByName("LINHA").setAsInteger(linhas.FieldByName("CODIGO").AsInteger());
            peca.ExecSQL();
        }

        keys(kServicos);
        for (; !linhas.Eof(); linhas.Next()) {
            // Kept in a variable because the commission insert below finds the new service line by
            // this code.
            const int servico = Modulo->Gera_codigo("COD_SERV_OS");
            db::Query& linha = comando(kInsereServico);
            linha.ParamByName("CODIGO").setAsInteger(servico);
            linha.ParamByName("OS").setAsInteger(os);
            linha.ParamByName("LINHA").setAsInteger(linhas.FieldByName("CODIGO").AsInteger());
            linha.ExecSQL();

            // The mechanic rule: per service its catalogue employee, grouped the chosen one.
            int funcionario = 0;
            QVariant perc;
            const db::Field& percCatalogo = linhas.FieldByName("PERC_COMISSAO");
            if (agrupa == "N") {
                // A line without a catalogue service gives 0 here through the coalesce in
                // kServicos, and so gets no commission row.
                funcionario = linhas.FieldByName("CHMECANICO").AsInteger();
                if (funcionario != 0 && !linhas.FieldByName("PRECO_CATALOGO").IsNull() &&
                    !percCatalogo.IsNull())
                    perc = QVariant::fromValue(RoundN(percCatalogo.AsMoney(), 2));
            } else if (agrupa == "S") {
                funcionario = mecanico;
                if (!percCatalogo.IsNull()) perc = QVariant::fromValue(percCatalogo.AsMoney());
            }
            // No employee means no commission row, but the service line itself is already in. A
            // missing percentage does not stop the row: `perc` is then passed on empty.
            if (funcionario < 1) continue;
            db::Query& comissao = comando(kInsereComissao);
            comissao.ParamByName("CODIGO").setAsInteger(Modulo->Gera_codigo("GEN_COD_SERVFUNC"));
            comissao.ParamByName("FUNCIONARIO").setAsInteger(funcionario);
            comissao.ParamByName("PERC").setValue(perc);
            comissao.ParamByName("CHSERVICO").setAsInteger(servico);
            comissao.ExecSQL();
        }

        db::Query& vendedor = comando(kVendedor);
        vendedor.ParamByName("COD").setAsInteger(codOrcamento_);
        vendedor.ParamByName("USUARIO").setAsInteger(usuario);
        vendedor.Open();
        if (!vendedor.IsEmpty()) {
            // Code and percentages are copied out before `comando` reuses the same query for the
            // insert.
            const int chVendedor = vendedor.FieldByName("CODIGO").AsInteger();
            const QVariant prod = vendedor.FieldByName("PORC_COMISSAOVEND_PROD_OS").Value();
            const QVariant serv = vendedor.FieldByName("PORC_COMISSAOVEND_SERV_OS").Value();
            db::Query& linha = comando(kInsereVendedor);
            linha.ParamByName("CODIGO").setAsInteger(Modulo->Gera_codigo("GEN_COD_VENDEDORES_OS"));
            linha.ParamByName("OS").setAsInteger(os);
            linha.ParamByName("VENDEDOR").setAsInteger(chVendedor);
            linha.ParamByName("PERC_PROD").setValue(prod);
            linha.ParamByName("PERC_SERV").setValue(serv);
            linha.ParamByName("COD").setAsInteger(codOrcamento_);
            linha.ExecSQL();
        }

        db::Query& marca = comando(kMarca);
        marca.ParamByName("OS").setAsInteger(os);
        marca.ParamByName("COD").setAsInteger(codOrcamento_);
        marca.ExecSQL();
        t.Commit();
        return os;
    } catch (...) {
        // The path for a budget not found has already rolled back, hence the test before a second
        // rollback.
        if (t.InTransaction()) t.Rollback();
        throw;
    }
}
