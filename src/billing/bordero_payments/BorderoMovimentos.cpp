/*
 * Tracks which titles and payment forms of a borderô already have a financial movement, and undoes
 * that link when movements are deleted. The shared state is CHCOD_MOVIMENTO on TBL_BORDERO_ITENS
 * and TBL_BORDERO_FORMASPAG: null or 0 means pending, any other value is used as the key of a
 * movement group. The pending lists and the checks read it; both deletions soft-delete the group
 * and then clear it, so the row can count as pending again. Everything runs on the caller's
 * transaction, which is started if needed but not committed or rolled back by this code, so the
 * caller decides whether the work stands.
 */
#include "BorderoMovimentos.h"

#include "Field.h"
#include "MovementGroup.h"
#include "Query.h"
#include "SituacaoCheque.h"
#include "TituloVigente.h"
#include "Transaction.h"

#include <QVariant>

namespace bordero_movimentos {

// Both :cod and :cod2 must be bound. A movement qualifies by its own CH_ORIGEM_SEC or through the
// first installment of its group, which CH_MOV_PARC1 points to. The coalesce keeps rows whose
// EXCLUSAO is null.
const char* const kSelMovimentos =
    "select M.BAIXA, M.CH_ORIGEM, M.COD_MOVIMENTO, M.DT_BAIXA, M.ORIGEM, M.TIPO_DC, M.VALOR_TOTAL, "
    "M.DT_VENCIMENTO\n"
    "from TBL_MOVIMENTO M\n"
    "where coalesce(M.EXCLUSAO, 'N') = 'N' and M.ORIGEM in (10, 13)\n"
    "  and (M.CH_ORIGEM_SEC = :cod or exists (select 1 from TBL_MOVIMENTO P\n"
    "    where P.COD_MOVIMENTO = M.CH_MOV_PARC1 and P.ORIGEM_SEC = 14 and P.CH_ORIGEM_SEC = :cod2))\n"
    "order by M.COD_MOVIMENTO";

namespace {

std::unique_ptr<db::Query> bmComando(db::Transaction& t, const QString& sql) {
    t.ensureStarted();
    auto q = std::make_unique<db::Query>(t.database(), &t);
    q->setSQL(sql);
    return q;
}

db::Money bmValor(db::Transaction& t, const QString& sql, int bordero) {
    auto q = bmComando(t, sql);
    q->ParamByName("cod").setAsInteger(bordero);
    q->Open();
    // A sum over no rows still returns one row, holding null, so the null test is needed beside
    // IsEmpty; both cases give a default Money.
    if (q->IsEmpty() || q->Fields(0).IsNull()) return {};
    return q->Fields(0).AsMoney();
}

// Reopens the cheque as well as clearing the link, because Titulos_Sem_Movimento asks for SITUACAO
// 'AB' and an empty CHCOD_MOVIMENTO together.
void bmDesligaTitulo(db::Transaction& t, int titulo) {
    // an extended title stays extended
    auto c = bmComando(t, "update TBL_CHEQUE set CHMOVIMENTO = null, SITUACAO = 'AB', STATUS = " +
                              SituacaoCheque::statusReaberto() +
                              ", DTBAIXA = null\n"
                              "where CODIGO = (select CHCHEQUE from TBL_BORDERO_ITENS where CODIGO = :cod)");
    c->ParamByName("cod").setAsInteger(titulo);
    c->ExecSQL();
    auto q = bmComando(t, "update TBL_BORDERO_ITENS set CHCOD_MOVIMENTO = null where CODIGO = :cod");
    q->ParamByName("cod").setAsInteger(titulo);
    q->ExecSQL();
}

// Payment marks go with the link; amount, due date and account stay, ready for a new movement.
void bmDesligaForma(db::Transaction& t, int forma) {
    auto q =
        bmComando(t, "update TBL_BORDERO_FORMASPAG set CHCOD_MOVIMENTO = null, PAG = 'N', DATAPAG = null "
                     "where CODIGO = :cod");
    q->ParamByName("cod").setAsInteger(forma);
    q->ExecSQL();
}

} // namespace

db::Money Soma_Formas(db::Transaction& t, int bordero) {
    return bmValor(t, "select sum(VALOR) from TBL_BORDERO_FORMASPAG where CHBORDERO = :cod", bordero);
}

db::Money Liquido_Liberado(db::Transaction& t, int bordero) {
    return bmValor(t, "select VL_LIQUIDO_LIBERADO from TBL_BORDERO where CODIGO = :cod", bordero);
}

namespace {

// Rows of one select read as the same columns: CODIGO, CHEQUE, DATA, VALOR and CONTA.
QList<Pendente> bmPendentes(db::Transaction& t, const QString& sql, int bordero) {
    auto q = bmComando(t, sql);
    q->ParamByName("cod").setAsInteger(bordero);
    q->Open();
    QList<Pendente> r;
    for (q->First(); !q->Eof(); q->Next()) {
        Pendente p;
        p.codigo = q->FieldByName("CODIGO").AsInteger();
        p.cheque = q->FieldByName("CHEQUE").AsInteger();
        p.data = q->FieldByName("DATA").AsDate();
        p.valor = q->FieldByName("VALOR").AsMoney();
        p.conta = q->FieldByName("CONTA").AsInteger();
        r << p;
    }
    return r;
}

} // namespace

QList<Pendente> Titulos_Sem_Movimento(db::Transaction& t, int bordero) {
    // The inner join leaves out titles without a cheque. CONTA is a constant 0 because bmPendentes
    // reads the same five columns from both selects.
    return bmPendentes(
        t,
        "select BI.CODIGO, BI.CHCHEQUE as CHEQUE, BI.DT_PREVBAIXA as DATA, BI.VL_ORIGINAL as VALOR, 0 as "
        "CONTA\n"
        "from TBL_BORDERO_ITENS BI\n"
        "inner join TBL_CHEQUE CH on (CH.CODIGO = BI.CHCHEQUE)\n"
        "where BI.CHBORDERO = :cod and CH.SITUACAO = 'AB' and coalesce(BI.CHCOD_MOVIMENTO, 0) = 0 and " +
            Titulo_Vigente() +
            "\n"
            "order by BI.CODIGO",
        bordero);
}

QList<Pendente> Formas_Sem_Movimento(db::Transaction& t, int bordero) {
    return bmPendentes(t,
                       "select CODIGO, 0 as CHEQUE, DT_VENCIMENTO as DATA, VALOR, CHCONTASFIN as CONTA\n"
                       "from TBL_BORDERO_FORMASPAG\n"
                       "where CHBORDERO = :cod and coalesce(CHCOD_MOVIMENTO, 0) = 0\n"
                       "order by CODIGO",
                       bordero);
}

// Applies the conditions of Titulos_Sem_Movimento to a single title, so a change to one belongs in
// the other. An unknown code counts 0 and gives false.
bool Titulo_Pendente(db::Transaction& t, int titulo) {
    auto q =
        bmComando(t, "select count(*) from TBL_BORDERO_ITENS BI\n"
                     "inner join TBL_CHEQUE CH on (CH.CODIGO = BI.CHCHEQUE)\n"
                     "where BI.CODIGO = :cod and CH.SITUACAO = 'AB' and coalesce(BI.CHCOD_MOVIMENTO, 0) = 0 "
                     "and " +
                         Titulo_Vigente());
    q->ParamByName("cod").setAsInteger(titulo);
    q->Open();
    return q->Fields(0).AsInteger() > 0;
}

bool Forma_Tem_Movimento(db::Transaction& t, int forma) {
    auto q =
        bmComando(t, "select coalesce(CHCOD_MOVIMENTO, 0) from TBL_BORDERO_FORMASPAG where CODIGO = :cod");
    q->ParamByName("cod").setAsInteger(forma);
    q->Open();
    // Unlike the count in Titulo_Pendente, this select returns no row for an unknown form, hence
    // the IsEmpty test.
    return !q->IsEmpty() && q->Fields(0).AsInteger() != 0;
}

bool Exclui_Parcela(db::Transaction& t, int codMovimento, const QDateTime& quando) {
    // The whole group goes, not just the given installment: movement 52 with CH_MOV_PARC1 50 gives
    // group 50, and with a null there it gives group 52.
    auto q = bmComando(t, "select ORIGEM, CH_ORIGEM, coalesce(CH_MOV_PARC1, COD_MOVIMENTO) as GRUPO\n"
                          "from TBL_MOVIMENTO where COD_MOVIMENTO = :cod");
    q->ParamByName("cod").setAsInteger(codMovimento);
    q->Open();
    if (q->IsEmpty()) return false;
    const int origem = q->FieldByName("ORIGEM").AsInteger();
    const int chOrigem = q->FieldByName("CH_ORIGEM").AsInteger();
    const int grupo = q->FieldByName("GRUPO").AsInteger();
    q->Close();
    movement_group::softDelete(t, grupo, quando);
    // CH_ORIGEM is a title's or a form's code depending on ORIGEM; with any other origin the group
    // is deleted and no link is touched.
    if (origem == kOrigemTitulo) bmDesligaTitulo(t, chOrigem);
    if (origem == kOrigemForma) bmDesligaForma(t, chOrigem);
    return true;
}

void Exclui_Todas(db::Transaction& t, int bordero, const QDateTime& quando) {
    // Pairs each table with the function that unlinks its rows, so one loop serves both.
    const struct {
        const char* tabela;
        void (*desliga)(db::Transaction&, int);
    } origens[] = {{"TBL_BORDERO_ITENS", &bmDesligaTitulo}, {"TBL_BORDERO_FORMASPAG", &bmDesligaForma}};
    for (const auto& o : origens) {
        auto q = bmComando(t, QString("select CODIGO, CHCOD_MOVIMENTO from %1\n"
                                      "where CHBORDERO = :cod and coalesce(CHCOD_MOVIMENTO, 0) <> 0\n"
                                      "order by CODIGO")
                                  .arg(o.tabela));
        q->ParamByName("cod").setAsInteger(bordero);
        q->Open();
        // The pairs are collected and the cursor closed first, because unlinking updates the very
        // column this select filters on.
        QList<std::pair<int, int>> ligados;
        for (q->First(); !q->Eof(); q->Next())
            ligados << std::pair{q->Fields(0).AsInteger(), q->Fields(1).AsInteger()};
        q->Close();
        for (const auto& [codigo, grupo] : ligados) {
            // CHCOD_MOVIMENTO serves directly as the group key: title 7 holding 50 gives the pair
            // 7 and 50, so group 50 is deleted and then title 7 is unlinked.
            movement_group::softDelete(t, grupo, quando);
            o.desliga(t, codigo);
        }
    }
}

} // namespace bordero_movimentos
