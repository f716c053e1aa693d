#include "RotinasDiversasU.h"

#include "AllOrNothing.h"
#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>

RotinasDiversas::RotinasDiversas(db::Database* database) : database_(database) {}

void RotinasDiversas::progresso(int posicao, int total) {
    if (onProgresso) onProgresso(posicao, total);
}

void RotinasDiversas::Ajusta_Cheques() {
    allOrNothing(database_, [&](db::Transaction& t) {
        db::Query q(database_, &t);
        q.setSQL("select CODIGO from TBL_CHEQUE where CODIGO = 0");
        q.Open();
        if (!q.IsEmpty()) {
            db::Query novo(database_, &t);
            novo.setSQL("update TBL_CHEQUE set CODIGO = gen_id(COD_CHEQUE, 1) where CODIGO = 0");
            novo.ExecSQL();
        }
        q.Close();
        q.setSQL("select CODIGO, CHCLIENTE, ORIGEM, CHORIGEM, CHMOVIMENTO from TBL_CHEQUE order by CODIGO");
        q.Open();
        db::Query contato(database_, &t);
        db::Query grava(database_, &t);
        grava.setSQL(
            "update TBL_CHEQUE set CHCLIENTE = :cliente, CHMOVIMENTO = :movimento where CODIGO = :cod");
        const int total = q.RecordCount();
        progresso(0, total);
        int n = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            progresso(++n, total);
            QVariant cliente = q.FieldByName("CHCLIENTE").Value();
            QVariant movimento = q.FieldByName("CHMOVIMENTO").Value();
            if (q.FieldByName("CHCLIENTE").AsInteger() <= 0) {
                const int origem = q.FieldByName("ORIGEM").AsInteger();
                const int chOrigem = q.FieldByName("CHORIGEM").AsInteger();
                if (origem == 0 && chOrigem > 0 && q.FieldByName("CHMOVIMENTO").AsInteger() <= 0)
                    movimento = chOrigem;
                QString sql;
                int chave = 0;
                if (movimento.toInt() > 0) {
                    sql = "Select CH_COD_CONTATO FROM TBL_MOVIMENTO\rWhere COD_MOVIMENTO = :cod";
                    chave = movimento.toInt();
                } else if (chOrigem > 0) {
                    chave = chOrigem;
                    if (origem == 1)
                        sql = "Select CHCLIENTE FROM TBL_OS\rWhere CODIGO = :cod";
                    else if (origem == 3)
                        sql = "Select CHFORNECEDOR FROM TBL_COMPRA\rWhere CODIGO = :cod";
                    else if (origem == 4)
                        sql = "Select CHCLIENTE FROM TBL_VENDA\rWhere CODIGO = :cod";
                }
                if (!sql.isEmpty()) {
                    contato.Close();
                    contato.setSQL(sql);
                    contato.ParamByName("cod").setAsInteger(chave);
                    contato.Open();
                    if (!contato.IsEmpty() && contato.Fields(0).AsInteger() > 0)
                        cliente = contato.Fields(0).Value();
                    contato.Close();
                }
            }
            grava.ParamByName("cliente").setValue(cliente);
            grava.ParamByName("movimento").setValue(movimento);
            grava.ParamByName("cod").setAsInteger(q.FieldByName("CODIGO").AsInteger());
            grava.ExecSQL();
        }
    });
}

void RotinasDiversas::Ajusta_Saldo(int conta) {
    allOrNothing(database_, [&](db::Transaction& t) {
        db::Query q(database_, &t);
        // An account without settled movements gets 0, not an empty balance.
        q.setSQL("UPDATE TBL_CONTAS_FIN SET SALDO = COALESCE((select SUM(CASE M.TIPO_DC\r"
                 "WHEN 'D' THEN (cast(M.VALOR_TOTAL AS NUMERIC (16,2)) *(-1.00))\r"
                 "WHEN 'C' THEN (cast(M.VALOR_TOTAL AS NUMERIC (16,2)))\r"
                 "WHEN 'I' THEN (cast(M.VALOR_TOTAL AS NUMERIC (16,2)) *(-1.00))\r"
                 "END)\r"
                 "from TBL_MOVIMENTO M,  TBL_CONTAS_FIN C\r"
                 "WHERE C.COD_CONTAS_FIN=M.CH_COD_CONTA_FIN AND\r"
                 "M.BAIXA='S' and M.EXCLUSAO = 'N' and M.CH_COD_CONTA_FIN = :cod_banco\r"
                 "), 0)\r"
                 "WHERE COD_CONTAS_FIN = :cod_banco");
        q.ParamByName("cod_banco").setAsInteger(conta);
        q.ExecSQL();
    });
}

void RotinasDiversas::Corrige_Origens() {
    allOrNothing(database_, [&](db::Transaction& t) {
        db::Query q(database_, &t);
        q.setSQL("SELECT M.COD_MOVIMENTO, M.ORIGEM\rFROM TBL_MOVIMENTO M\r"
                 "Where M.Origem in (1, 3, 4) and M.CH_ORIGEM is null\rorder by M.COD_MOVIMENTO");
        q.Open();
        db::Query busca(database_, &t);
        db::Query liga(database_, &t);
        liga.setSQL("UPDATE TBL_MOVIMENTO SET CH_ORIGEM = :numCod\rWhere COD_MOVIMENTO = :mov");
        db::Query zera(database_, &t);
        zera.setSQL("UPDATE TBL_MOVIMENTO SET ORIGEM = 0\rWhere COD_MOVIMENTO = :mov");
        for (q.First(); !q.Eof(); q.Next()) {
            const int mov = q.Fields(0).AsInteger();
            const int origem = q.Fields(1).AsInteger();
            const QString tabela = origem == 1 ? "TBL_OS" : origem == 3 ? "TBL_COMPRA" : "TBL_VENDA";
            busca.Close();
            busca.setSQL("select first 1 CODIGO from " + tabela +
                         " where CHCOD_MOVIMENTO = :mov order by CODIGO");
            busca.ParamByName("mov").setAsInteger(mov);
            busca.Open();
            const int documento = busca.IsEmpty() ? 0 : busca.Fields(0).AsInteger();
            busca.Close();
            if (documento > 0) {
                liga.ParamByName("numCod").setAsInteger(documento);
                liga.ParamByName("mov").setAsInteger(mov);
                liga.ExecSQL();
            } else {
                zera.ParamByName("mov").setAsInteger(mov);
                zera.ExecSQL();
            }
        }
    });
}

namespace {

// How often one product is tried: first waiting for its row as a document does, then without waiting,
// so that a row changed meanwhile is counted again and one still held costs a single wait.
constexpr int kTentativasEstoque = 3;
// Products counted on one transaction at the most: the rows it changes are held only that long.
constexpr int kLoteEstoque = 100;

} // namespace

void RotinasDiversas::Ajusta_Estoque() {
    // The keys on a transaction of their own that holds no row.
    QList<int> codigos;
    {
        db::Transaction t(database_, db::Isolation::ReadOnlyReadCommitted);
        db::Query produtos(database_, &t);
        produtos.setSQL("SELECT CODIGO\rFROM TBL_PRODUTO\rorder by codigo");
        produtos.Open();
        for (produtos.First(); !produtos.Eof(); produtos.Next())
            codigos << produtos.Fields(0).AsInteger();
        produtos.Close();
        t.Commit();
    }
    // The stock read and written in one short snapshot: a document line committed after the read makes
    // the write conflict, and the count is made again with it. The statements are prepared once and run
    // on each short transaction in turn.
    db::Transaction t(database_, db::Isolation::Snapshot);
    db::Query conta(database_, &t);
    conta.setSQL("select ESTOQUE_REAL from CONTA_ESTOQUE(:cod_produto)");
    conta.Prepare();
    // A stock already right is left alone: its row is not held even for a moment.
    db::Query grava(database_, &t);
    grava.setSQL("update TBL_PRODUTO set ESTFISICO = :estoque\r"
                 "where CODIGO = :cod_produto and ESTFISICO is distinct from :estoque");
    grava.Prepare();
    t.Commit();
    auto reconta = [&](const QList<int>& lote) {
        t.ensureStarted();
        for (const int codigo : lote) {
            conta.ParamByName("cod_produto").setAsInteger(codigo);
            conta.Open();
            const db::Money estoque = conta.Fields(0).AsMoney();
            conta.Close();
            grava.ParamByName("estoque").setAsMoney(estoque);
            grava.ParamByName("cod_produto").setAsInteger(codigo);
            grava.ExecSQL();
        }
        t.Commit();
    };
    // One product, waiting for its row as a document does; false when it stayed held.
    auto recontaProduto = [&](int codigo) {
        for (int tentativa = 1; tentativa <= kTentativasEstoque; ++tentativa) {
            t.setLockTimeout(tentativa == 1 ? db::Transaction::kDefaultLockTimeout : 0);
            try {
                reconta({codigo});
                return true;
            } catch (const db::DbError& e) {
                if (t.InTransaction()) t.Rollback();
                if (!e.isUpdateConflict()) throw;
            }
        }
        return false;
    };
    const int total = int(codigos.size());
    // The products go in batches, each on a transaction of its own that waits for no row: a batch that
    // meets one held or changed meanwhile is undone and made again product by product. The bar moves in
    // hundredths of the walk; each step redraws the window.
    const int passo = std::max(1, total / 100);
    const int tamanho = std::min(passo, kLoteEstoque);
    progresso(0, total);
    QStringList presos;
    for (int n = 0; n < total; n += tamanho) {
        const QList<int> lote = codigos.mid(n, tamanho);
        t.setLockTimeout(0);
        try {
            reconta(lote);
        } catch (const db::DbError& e) {
            if (t.InTransaction()) t.Rollback();
            if (!e.isUpdateConflict()) throw;
            for (const int codigo : lote)
                if (!recontaProduto(codigo)) presos << QString::number(codigo);
        }
        const int feitos = std::min(n + tamanho, total);
        if (feitos / passo > n / passo || feitos == total) progresso(feitos, total);
    }
    if (!presos.isEmpty())
        throw db::DbError((presos.size() == 1
                               ? "O estoque do produto " + presos.constFirst() + " não foi recalculado"
                               : "O estoque dos produtos " + presos.join(", ") + " não foi recalculado") +
                          ": o registro está sendo alterado em outra estação.");
}

void RotinasDiversas::Ajusta_Datas_Pecas() {
    allOrNothing(database_, [&](db::Transaction& t) {
        db::Query linhas(database_, &t);
        linhas.setSQL("select CODIGO from TBL_PECA order by CODIGO");
        linhas.Open();
        db::Query data(database_, &t);
        // The order's entry date; without one the line keeps its own date, else takes the order's
        // registration date or today's, so no line stays undated and the repair runs once.
        data.setSQL(
            "SELECT COALESCE(MAX(OS.datain), MAX(P.DT_INCLUSAO), MAX(OS.DT_CADASTRO), CAST(:hoje AS "
            "DATE))\rFROM tbl_peca P LEFT JOIN tbl_os OS ON P.CHOS=OS.CODIGO WHERE P.CODIGO = :cod_produto");
        // A line's change date written unchanged is stamped with today by the table's trigger: it is
        // first moved to another date, then set, so the order's date always stands.
        db::Query desvia(database_, &t);
        desvia.setSQL("update TBL_PECA set DT_ALTERACAO = :outra where CODIGO = :cod");
        db::Query grava(database_, &t);
        grava.setSQL("update TBL_PECA set DT_INCLUSAO = :data, DT_ALTERACAO = :data where CODIGO = :cod");
        const int total = linhas.RecordCount();
        progresso(0, total);
        int n = 0;
        for (linhas.First(); !linhas.Eof(); linhas.Next()) {
            const int codigo = linhas.Fields(0).AsInteger();
            data.ParamByName("cod_produto").setAsInteger(codigo);
            data.ParamByName("hoje").setAsDate(os::Clock::now().date());
            data.Open();
            const QDate entrada = data.Fields(0).AsDate();
            data.Close();
            desvia.ParamByName("outra").setAsDate(entrada.isValid() ? entrada.addDays(-1)
                                                                    : QDate(1900, 1, 1));
            desvia.ParamByName("cod").setAsInteger(codigo);
            desvia.ExecSQL();
            grava.ParamByName("data").setAsDate(entrada);
            grava.ParamByName("cod").setAsInteger(codigo);
            grava.ExecSQL();
            progresso(++n, total);
        }
    });
}
