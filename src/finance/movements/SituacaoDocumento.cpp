#include "SituacaoDocumento.h"

#include "Clock.h"
#include "DbError.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "SituacaoCheque.h"

#include <QVariant>

namespace {

// The document table of a movement origin, its link column and whether it keeps PAG/DATAPAG.
struct Documento {
    const char* tabela;
    const char* vinculo;
    bool pago;
};

const Documento* documentoDe(int origem) {
    static const Documento kOS{"TBL_OS", "CHCOD_MOVIMENTO", true};
    static const Documento kCompra{"TBL_COMPRA", "CHCOD_MOVIMENTO", true};
    static const Documento kVenda{"TBL_VENDA", "CHCOD_MOVIMENTO", true};
    static const Documento kComissaoFunc{"TBL_COMISSAOFUNC", "CHMOVIMENTO", true};
    static const Documento kComissaoVend{"TBL_COMISSAOVEND", "CHMOVIMENTO", true};
    static const Documento kTitulo{"TBL_BORDERO_ITENS", "CHCOD_MOVIMENTO", false};
    static const Documento kContrato{"TBL_CONTRATO_FAC_ITENS", "CHCOD_MOVIMENTO", true};
    static const Documento kFormaPag{"TBL_BORDERO_FORMASPAG", "CHCOD_MOVIMENTO", true};
    switch (origem) {
    case 1:
    case 2:
        return &kOS;
    case 3:
    case 7:
        return &kCompra;
    case 4:
        return &kVenda;
    case 8:
        return &kComissaoFunc;
    case 9:
        return &kComissaoVend;
    case 10:
        return &kTitulo;
    case 11:
    case 12:
        return &kContrato;
    case 13:
        return &kFormaPag;
    default:
        return nullptr;
    }
}

const QString kParcela = "select ORIGEM, coalesce(CH_MOV_PARC1, COD_MOVIMENTO) as GRUPO, BAIXA, DT_BAIXA\n"
                         "from TBL_MOVIMENTO where COD_MOVIMENTO = :COD";
// Live installments of the group and how many of them are settled.
const QString kContagem = "select count(*) as VIVAS,\n"
                          "  coalesce(sum(iif(BAIXA = 'S', 1, 0)), 0) as BAIXADAS\n"
                          "from TBL_MOVIMENTO where CH_MOV_PARC1 = :GRUPO and coalesce(EXCLUSAO, 'N') <> 'S'";
const QString kTituloBaixado = "update TBL_CHEQUE set DTBAIXA = :DATA, SITUACAO = 'OK', STATUS = 'DP'\n"
                               "where CODIGO = (select first 1 CODIGO from TBL_CHEQUE\n"
                               "  where CHMOVIMENTO = :COD order by CODIGO)";
// An extended title stays extended while its receivable is open.
const QString kTituloAberto =
    "update TBL_CHEQUE set DTBAIXA = null, SITUACAO = 'AB', STATUS = " + SituacaoCheque::statusReaberto() +
    "\nwhere CODIGO = (select first 1 CODIGO from TBL_CHEQUE\n"
    "  where CHMOVIMENTO = :COD order by CODIGO)";

// What a movement keeps on its document (its link, the paid state, the title's state) is the program's
// bookkeeping of the movement's action, not a change the user makes to the document.
std::unique_ptr<db::Query> comando(db::Transaction& t, const QString& sql) {
    auto q = std::make_unique<db::Query>(&Modulo->Conect, &t);
    q->setSQL(sql);
    q->declareProgramOwn();
    return q;
}

void gravaVinculo(db::Transaction& t, const Documento& d, int chOrigem, int grupo) {
    // The document as stored, locked: a live movement another workstation made for it meanwhile stays
    // its only one.
    auto atual = comando(
        t, QString("select coalesce(%2, 0) from %1 where CODIGO = :DOC with lock").arg(d.tabela, d.vinculo));
    atual->ParamByName("DOC").setAsInteger(chOrigem);
    atual->Open();
    const int outro = atual->IsEmpty() ? 0 : atual->Fields(0).AsInteger();
    atual->Close();
    if (outro != 0 && outro != grupo) {
        auto vivo = comando(t, "select count(*) from TBL_MOVIMENTO where COD_MOVIMENTO = :GRUPO and "
                               "coalesce(EXCLUSAO, 'N') <> 'S'");
        vivo->ParamByName("GRUPO").setAsInteger(outro);
        vivo->Open();
        if (vivo->Fields(0).AsInteger() > 0)
            throw db::DbError(QString("O documento de origem (%1) já possui o movimento %2; este movimento "
                                      "não foi gravado.")
                                  .arg(chOrigem)
                                  .arg(outro));
    }
    auto q = comando(t, QString("update %1 set %2 = :GRUPO where CODIGO = :DOC").arg(d.tabela, d.vinculo));
    q->ParamByName("GRUPO").setAsInteger(grupo);
    q->ParamByName("DOC").setAsInteger(chOrigem);
    q->ExecSQL();
    if (q->RowsAffected() == 0)
        throw db::DbError(
            QString("O documento de origem (%1) não existe mais no Banco de Dados.").arg(chOrigem), 0, 0,
            db::DbError::kNoRowState);
}

void gravaPago(db::Transaction& t, const Documento& d, int grupo) {
    auto conta = comando(t, kContagem);
    conta->ParamByName("GRUPO").setAsInteger(grupo);
    conta->Open();
    const int vivas = conta->FieldByName("VIVAS").AsInteger();
    const bool pago = vivas > 0 && conta->FieldByName("BAIXADAS").AsInteger() == vivas;
    // The first document carrying the key, by its code.
    const QString alvo =
        QString("(select first 1 CODIGO from %1 where %2 = :GRUPO order by CODIGO)").arg(d.tabela, d.vinculo);
    // The payment date is the day the document became paid: a later save of a paid group keeps it.
    auto q =
        comando(t, pago ? QString("update %1 set DATAPAG = iif(PAG = 'S' and DATAPAG is not null, DATAPAG, "
                                  ":HOJE), PAG = 'S' where CODIGO = %2")
                              .arg(d.tabela, alvo)
                        : QString("update %1 set PAG = 'N' where CODIGO = %2").arg(d.tabela, alvo));
    q->ParamByName("GRUPO").setAsInteger(grupo);
    if (pago) q->ParamByName("HOJE").setAsDate(os::Clock::today());
    q->ExecSQL();
}

// The borderô title's cheque carries the title's group.
void ligaChequeTitulo(db::Transaction& t, int titulo, int grupo) {
    auto q = comando(t, "update TBL_CHEQUE set CHMOVIMENTO = :GRUPO\n"
                        "where CODIGO = (select CHCHEQUE from TBL_BORDERO_ITENS where CODIGO = :TITULO)");
    q->ParamByName("GRUPO").setAsInteger(grupo);
    q->ParamByName("TITULO").setAsInteger(titulo);
    q->ExecSQL();
}

void gravaTitulo(db::Transaction& t, int codMovimento, bool baixada, const QDate& dataBaixa) {
    auto q = comando(t, baixada ? kTituloBaixado : kTituloAberto);
    q->ParamByName("COD").setAsInteger(codMovimento);
    if (baixada) q->ParamByName("DATA").setAsDate(dataBaixa);
    q->ExecSQL();
}

} // namespace

void Grava_Situacao_Documento(db::Transaction& t, int codMovimento, int chOrigem) {
    t.ensureStarted();
    auto parcela = comando(t, kParcela);
    parcela->ParamByName("COD").setAsInteger(codMovimento);
    parcela->Open();
    if (parcela->IsEmpty()) return;
    const int origem = parcela->FieldByName("ORIGEM").AsInteger();
    const Documento* d = documentoDe(origem);
    if (!d) return;
    const int grupo = parcela->FieldByName("GRUPO").AsInteger();
    if (chOrigem != 0) gravaVinculo(t, *d, chOrigem, grupo);
    if (d->pago)
        gravaPago(t, *d, grupo);
    else
        gravaTitulo(t, codMovimento, parcela->FieldByName("BAIXA").AsString() == "S",
                    parcela->FieldByName("DT_BAIXA").AsDate());
    // the title's receivable made just now: its cheque is linked with it
    if (chOrigem != 0 && origem == 10 && codMovimento == grupo) ligaChequeTitulo(t, chOrigem, grupo);
}

std::optional<db::Money> Total_Documento(db::Transaction& t, int origem, int chOrigem,
                                         const QString& coluna) {
    const Documento* d = documentoDe(origem);
    if (!d) return std::nullopt;
    // the same lock the link takes below: nothing changes the total until the commit
    auto q = comando(t, QString("select %2 from %1 where CODIGO = :DOC with lock").arg(d->tabela, coluna));
    q->ParamByName("DOC").setAsInteger(chOrigem);
    q->Open();
    if (q->IsEmpty()) return std::nullopt;
    return RoundN(q->Fields(0).AsMoney(), 2);
}
