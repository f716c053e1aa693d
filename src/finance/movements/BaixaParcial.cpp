/*
 * Splits an installment that is paid in part: its single item drops to the amount paid, and a new
 * open installment takes the difference. Confere judges the figures it is given without touching
 * the database; Executa calls it twice, first with the caller's total and then with the stored
 * one. The writes run in the caller's transaction and are not committed here, so they stand or
 * fall together with the rest of that transaction. Amounts are compared after rounding to two
 * places.
 */
#include "BaixaParcial.h"

#include "Clock.h"
#include "DbError.h"
#include "MovimentoOrigem.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

namespace {

const QString kMaiorQueTotal = "O Valor Pago não pode ser maior que o Valor Total!";
const QString kMaisDeUmItem = "O Valor Pago não pode ser diferente que o Valor Total quando a mais de 1 item "
                              "nos \"Itens da Movimentação\"!";
const QString kSemVencimento = "Defina a data de vencimento da diferença";

// A null EXCLUSAO counts as live. The lock keeps another transaction from changing the item
// between this read and the update.
const QString kItens = "select COD_ITENS_MOV, CH_COD_CONTA, VALOR from TBL_ITENS_MOV\n"
                       "where CH_COD_MOVIMENTO = :COD and coalesce(EXCLUSAO, 'N') <> 'S'\n"
                       "with lock";
const QString kBaixado = "select BAIXA from TBL_MOVIMENTO where COD_MOVIMENTO = :COD";
const QString kReduzItem = "update TBL_ITENS_MOV set VALOR = :VALOR where COD_ITENS_MOV = :ITEM";
// An installment without CH_MOV_PARC1 is the head of its own group, so its own code is used.
const QString kParcela = "select coalesce(CH_MOV_PARC1, COD_MOVIMENTO) as GRUPO from TBL_MOVIMENTO\n"
                         "where COD_MOVIMENTO = :COD";
// The group's first installment, locked until the commit: one partial settlement of the group at a time
// takes the next installment number.
const QString kTravaGrupo = "select COD_MOVIMENTO from TBL_MOVIMENTO where COD_MOVIMENTO = :GRUPO with lock";
const QString kMaiorParcela =
    "select max (parcela) as maxparcela from tbl_movimento where CH_MOV_PARC1=:cod_conta_parcelas";
// Generator values are not given back on rollback, so a failed settlement may leave a gap in the
// codes.
const QString kNovaChave = "select gen_id(GEN_COD_MOVIMENTO, 1) from RDB$DATABASE";
const QString kNovaChaveItem = "select gen_id(GEN_COD_ITENS_MOV, 1) from RDB$DATABASE";
// Contact, invoice type, user and origin are copied from the split installment by the select; the
// parameters supply only what differs. The new row starts open and live.
const QString kDiferenca =
    "insert into TBL_MOVIMENTO (COD_MOVIMENTO, NUM_DOC, HISTORICO, TIPO_DC, DT_FATURAMENTO, DT_CADASTRO,\n"
    "  DT_VENCIMENTO, BAIXA, CUSTODIA, EXCLUSAO, CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_USUARIO,\n"
    "  CH_MOV_PARC1, CH_ORIGEM, ORIGEM, PARCELA)\n"
    "select :NOVA, NUM_DOC, :HISTORICO, TIPO_DC, :HOJE, :HOJE, :VENCIMENTO, 'N', 'N', 'N', CH_COD_CONTATO,\n"
    "  CH_COD_TIPO_FATURA, CH_COD_USUARIO, :GRUPO, CH_ORIGEM, ORIGEM, :PARCELA\n"
    "from TBL_MOVIMENTO where COD_MOVIMENTO = :COD";
const QString kItemDiferenca =
    "insert into TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO)\n"
    "values (:ITEM, :VALOR, :CONTA, :NOVA, 'N')";

db::Money dois(db::Money v) {
    return RoundN(v, 2);
}

// The query is bound to the transaction passed in, so it sees that transaction's earlier writes
// and must not outlive it.
std::unique_ptr<db::Query> comando(db::Transaction& t, const QString& sql) {
    auto q = std::make_unique<db::Query>(t.database(), &t);
    q->setSQL(sql);
    return q;
}

int geraChave(db::Transaction& t, const QString& sql) {
    auto q = comando(t, sql);
    q->Open();
    return q->Fields(0).AsInteger();
}

} // namespace

namespace baixa_parcial {

bool Divide(db::Money valorPago, db::Money total) {
    const db::Money pago = dois(valorPago);
    return pago != db::Money() && pago != dois(total);
}

// The first rule broken decides the message and the field to focus. The due date is asked for only
// when there is a difference to charge, so a full payment passes without one.
std::optional<Recusa> Confere(const Pagamento& p) {
    if (!Divide(p.valorPago, p.total)) return std::nullopt;
    if (dois(p.valorPago) > dois(p.total)) return Recusa{kMaiorQueTotal, Foco::ValorPago};
    if (p.itens > 1) return Recusa{kMaisDeUmItem, Foco::ValorPago};
    if (!p.vencimento.isValid()) return Recusa{kSemVencimento, Foco::DataVencimento};
    return std::nullopt;
}

// Returns with recusa set when refused, with neither recusa nor novaParcela set when there is
// nothing to split, and with the new code and a message after a split. Database errors leave as
// exceptions.
Resultado Executa(db::Transaction& t, const Pagamento& p) {
    Resultado r;
    r.recusa = Confere(p);
    if (r.recusa || !Divide(p.valorPago, p.total)) return r;
    // Comes after the first check, so a payment refused on the caller's figures starts no
    // transaction.
    t.ensureStarted();
    const db::Money pago = dois(p.valorPago);

    // The installment as saved: its one live item, by the database, locked until the commit.
    auto itens = comando(t, kItens);
    itens->ParamByName("COD").setAsInteger(p.codMovimento);
    itens->Open();
    // p.itens is the caller's count; this one comes from the database and can differ from it.
    if (itens->RecordCount() > 1) {
        r.recusa = Recusa{kMaisDeUmItem, Foco::ValorPago};
        return r;
    }
    if (itens->IsEmpty())
        throw db::DbError(QString("A parcela %1 não tem itens no Banco de Dados.").arg(p.codMovimento), 0, 0,
                          db::DbError::kNoRowState);
    const int item = itens->FieldByName("COD_ITENS_MOV").AsInteger();
    const int conta = itens->FieldByName("CH_COD_CONTA").AsInteger();
    const db::Money guardado = itens->FieldByName("VALOR").AsMoney();
    // The stored total decides: a payment above it is refused, one equal to it splits nothing.
    Pagamento atual = p;
    // Only the total is replaced. If the caller held 100.00 but 80.00 is stored, a payment of
    // 90.00 passes the first check and is refused here.
    atual.total = guardado;
    r.recusa = Confere(atual);
    if (r.recusa || !Divide(pago, guardado)) return r;
    // A stored 100.00 with 40.00 paid leaves 60.00. Both parts are already rounded, so they add up
    // to the rounded stored value.
    const db::Money diferenca = dois(guardado) - pago;

    auto reduz = comando(t, kReduzItem);
    reduz->ParamByName("VALOR").setAsMoney(pago);
    reduz->ParamByName("ITEM").setAsInteger(item);
    reduz->ExecSQL();
    // The item's change is noted with the installment's settled state as stored at this moment,
    // read inside the same transaction.
    if (movimento::Alteracao_Anotada(guardado, pago)) {
        auto baixado = comando(t, kBaixado);
        baixado->ParamByName("COD").setAsInteger(p.codMovimento);
        baixado->Open();
        movimento::Anota_Alteracao(t, item, baixado->Fields(0).AsString() == "S", p.usuario);
    }

    auto parcela = comando(t, kParcela);
    parcela->ParamByName("COD").setAsInteger(p.codMovimento);
    parcela->Open();
    const int grupo = parcela->FieldByName("GRUPO").AsInteger();
    // The lock has to come before the highest number is read; in the other order two settlements
    // could both read 3 and both create installment 4.
    auto trava = comando(t, kTravaGrupo);
    trava->ParamByName("GRUPO").setAsInteger(grupo);
    trava->Open();
    auto maior = comando(t, kMaiorParcela);
    maior->ParamByName("cod_conta_parcelas").setAsInteger(grupo);
    maior->Open();
    const int numero = maior->Fields(0).AsInteger() + 1;

    r.novaParcela = geraChave(t, kNovaChave);
    auto nova = comando(t, kDiferenca);
    // what is left to pay stays owed in an installment of its own: part of the settlement, a change
    nova->declareWrite(db::WriteKind::Modify);
    nova->ParamByName("NOVA").setAsInteger(r.novaParcela);
    nova->ParamByName("HISTORICO").setAsString("Diferença Movimento " + QString::number(p.codMovimento));
    nova->ParamByName("HOJE").setAsDate(os::Clock::today());
    nova->ParamByName("VENCIMENTO").setAsDate(p.vencimento);
    nova->ParamByName("GRUPO").setAsInteger(grupo);
    nova->ParamByName("PARCELA").setAsInteger(numero);
    nova->ParamByName("COD").setAsInteger(p.codMovimento);
    nova->ExecSQL();

    // Written after its movement, because the item refers to it by code. It keeps the account of
    // the item that was split.
    auto novoItem = comando(t, kItemDiferenca);
    novoItem->declareWrite(db::WriteKind::Modify);
    novoItem->ParamByName("ITEM").setAsInteger(geraChave(t, kNovaChaveItem));
    novoItem->ParamByName("VALOR").setAsMoney(diferenca);
    novoItem->ParamByName("CONTA").setAsInteger(conta);
    novoItem->ParamByName("NOVA").setAsInteger(r.novaParcela);
    novoItem->ExecSQL();

    r.mensagem = "A parcela de Núm.: " + QString::number(r.novaParcela) + " foi gerada com a diferença.";
    return r;
}

// The ratio itself is rounded to two places before it is applied: 40 paid of 120 gives 0.33, so an
// item of 50.00 becomes 16.50. A zero total returns the item unchanged and avoids the division.
db::Money Escala_Custodia(db::Money valorItem, db::Money valorPago, db::Money total) {
    if (dois(total) == db::Money()) return valorItem;
    const db::Money razao = dois(dois(valorPago) / dois(total));
    return dois(dois(valorItem) * razao);
}

} // namespace baixa_parcial
