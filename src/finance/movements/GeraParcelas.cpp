/*
 * Splits a movement's items into installments by a payment condition, copies them as provisions,
 * and deletes such installments again. The arithmetic runs on whole cents and hundredths of a
 * percent in GeraParcelas, which also works a split backwards to the value before it.
 * ParcelasMovimento applies it to the tables: each operation opens an OperacaoParcelas, locks
 * installment 1, makes its checks, writes the installments and items, then updates the generation
 * figures where they change and the document's state, and commits last. A refusal returns before
 * the commit, so an operation on its own transaction leaves nothing behind. Installment 1's code
 * is the group's key throughout.
 */
#include "GeraParcelas.h"

#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "Field.h"
#include "MovementGroup.h"
#include "Query.h"
#include "SituacaoDocumento.h"
#include "Transaction.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

// File-local helpers in a named namespace: the library is compiled in batches of sources.
namespace geracao_parcelas {

// ---- exact cents ----

using Largo = __int128;

// num / den rounded half away from zero (den != 0).
qint64 divideArredondando(Largo num, Largo den) {
    // The divisor can be negative, as 10000 + j1 is for interest below -100 percent; moving the
    // sign to the numerator lets the rounding below assume den > 0.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Integer division cuts toward zero, so the sign is taken off first and put back after, which
    // makes halves round the same way on both sides: 5 / 2 gives (10 + 2) / 4 = 3, and -5 / 2
    // gives -3.
    const bool negative = num < 0;
    if (negative) num = -num;
    const Largo q = (2 * num + den) / (2 * den);
    return qint64(negative ? -q : q);
}

// Percentages go through here as well as amounts: 33,33 percent becomes 3333 and 100 percent
// becomes 10000, which is why 10000 is the divisor in the formulas below.
qint64 emCentesimos(db::Money m) {
    return m.scaledTo(2);
}

db::Money deCentesimosParcela(qint64 c) {
    return db::Money::fromScaled(c, -2);
}

// ---- statements ----

const QString kCabecalhoGeracao =
    "select COD_MOVIMENTO, NUM_DOC, HISTORICO, TIPO_DC, PARCELA, CH_MOV_PARC1, DT_FATURAMENTO,\n"
    "DT_VENCIMENTO, DT_CADASTRO, CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_USUARIO, CH_COD_CONTA_FIN,\n"
    "ORIGEM, CH_ORIGEM, CH_COD_CONDPAG from TBL_MOVIMENTO\n"
    "where COD_MOVIMENTO = :COD and EXCLUSAO = 'N'\n"
    "with lock";
// Read by position in parcelasVivas, so the order of the columns matters. The order by number is
// what lets itensAntesDaDivisao match each row to a term.
const QString kParcelasVivasGeracao = "select COD_MOVIMENTO, PARCELA, VALOR_TOTAL, CH_CONDPAG_GERACAO\n"
                                      "from TBL_MOVIMENTO\n"
                                      "where CH_MOV_PARC1 = :GRUPO and EXCLUSAO = 'N'\n"
                                      "order by PARCELA";
// Deleted rows count too, so a number is never given twice in a group.
const QString kMaiorParcelaGeracao = "select max(PARCELA) from TBL_MOVIMENTO where CH_MOV_PARC1 = :GRUPO";
// The shortest term comes first and becomes installment 1; CODIGO settles equal terms, so
// generating and undoing a split see the terms in the same order. The join repeats the condition's
// TIPO on each row, and a condition without terms gives no row at all.
const QString kTermosGeracao = "Select I.*, C.DESCRICAO,C.TIPO from TBL_ITENS_CONDPAG I\n"
                               "join TBL_CONDPAG C on I.CHCONDPAG = C.CODIGO\n"
                               "Where C.Codigo = :cod\n"
                               "ORDER BY I.PRAZO, I.CODIGO";
const QString kItensVivosGeracao = "select COD_ITENS_MOV, CH_COD_CONTA, VALOR from TBL_ITENS_MOV\n"
                                   "where CH_COD_MOVIMENTO = :COD and EXCLUSAO = 'N'\n"
                                   "order by COD_ITENS_MOV";
// The total is not among the columns: it comes from the items, written afterwards.
// CH_CONDPAG_GERACAO records the condition that made the row, which a later deletion needs to undo
// the split.
const QString kInsereParcelaGeracao =
    "insert into TBL_MOVIMENTO (COD_MOVIMENTO, NUM_DOC, HISTORICO, TIPO_DC, PARCELA, CH_MOV_PARC1,\n"
    "DT_FATURAMENTO, DT_VENCIMENTO, DT_CADASTRO, CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_USUARIO,\n"
    "CH_COD_CONTA_FIN, ORIGEM, CH_ORIGEM, CH_CONDPAG_GERACAO, BAIXA, CUSTODIA, EXCLUSAO)\n"
    "values (GEN_ID(GEN_COD_MOVIMENTO, 1), :NUM_DOC, :HISTORICO, :TIPO_DC, :PARCELA, :CH_MOV_PARC1,\n"
    ":DT_FATURAMENTO, :DT_VENCIMENTO, :DT_CADASTRO, :CH_COD_CONTATO, :CH_COD_TIPO_FATURA, :CH_COD_USUARIO,\n"
    ":CH_COD_CONTA_FIN, :ORIGEM, :CH_ORIGEM, :CH_CONDPAG_GERACAO, 'N', 'N', 'N')\n"
    "returning COD_MOVIMENTO";
const QString kGravaGeracao =
    "update TBL_MOVIMENTO set VALOR_GERACAO = :VALOR, TOTAL_GERACAO = :TOTAL where COD_MOVIMENTO = :COD";
const QString kVencimentoCabecalho =
    "update TBL_MOVIMENTO set DT_VENCIMENTO = :DT_VENCIMENTO where COD_MOVIMENTO = :COD";
const QString kAlteraItemGeracao = "update TBL_ITENS_MOV set VALOR = :VALOR where COD_ITENS_MOV = :COD";
const QString kItemDaContaGeracao = "select first 1 COD_ITENS_MOV from TBL_ITENS_MOV\n"
                                    "where CH_COD_MOVIMENTO = :COD and CH_COD_CONTA = :CONTA\n"
                                    "order by COD_ITENS_MOV";
const QString kInsereItemGeracao =
    "insert into TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO)\n"
    "values (GEN_ID(GEN_COD_ITENS_MOV, 1), :VALOR, :CONTA, :COD, 'N')";
// Has to run before kApagaParcelas: it finds the items through the installments' rows and would
// match nothing once those are gone. Both statements use the same filter, which leaves out
// installment 1 by number and by key.
const QString kApagaItensParcelas =
    "delete from TBL_ITENS_MOV where CH_COD_MOVIMENTO in (select COD_MOVIMENTO from TBL_MOVIMENTO\n"
    "  where CH_MOV_PARC1 = :GRUPO and EXCLUSAO = 'N' and PARCELA <> 1 and COD_MOVIMENTO <> :GRUPO)";
const QString kApagaParcelas = "delete from TBL_MOVIMENTO\n"
                               "where CH_MOV_PARC1 = :GRUPO and EXCLUSAO = 'N' and PARCELA <> 1 and\n"
                               "COD_MOVIMENTO <> :GRUPO";

// Installment 1 is left out by its key; a later one counts when it is settled or in custody.
const QString kParcelasPagasGeracao =
    "select count(*) from TBL_MOVIMENTO\n"
    "where CH_MOV_PARC1 = :GRUPO and EXCLUSAO = 'N' and COD_MOVIMENTO <> :GRUPO and\n"
    "(BAIXA = 'S' or CUSTODIA = 'S')";

const QString kSufixoAcrescidos = " (Parcela com Juros - Acrescidos).";
const QString kSufixoDescontados = " (Parcela com Juros - Descontados).";
constexpr int kTamanhoHistorico = 800;

// Installment 1 as read for an operation.
struct CabecalhoParcelas {
    int cod = 0;
    int parcela = 0;
    // A null text stays null here, and insereParcela then writes null rather than an empty string.
    QString numDoc, historico, tipoDc;
    QDate faturamento, vencimento, cadastro;
    // Held as variants so that a null in installment 1 is copied as null to the new ones, not as
    // 0.
    QVariant contato, tipoFatura, usuario, contaFin, origem, chOrigem;
    int condPag = 0;
};

// A live installment of a group.
struct ParcelaViva {
    // Filled by position in parcelasVivas, so the order of these fields is part of the code there.
    int numero = 0;
    int cod = 0;
    db::Money total;
    int condicaoGeracao = 0; // the condition whose split wrote it; 0 for any other
};

struct ItemParcela {
    int cod = 0;
    int conta = 0;
    db::Money valor;
};

// One operation on a group: the transaction it runs in and the statements it is made of. The steps
// share that transaction, so they take effect together or not at all.
class OperacaoParcelas {
public:
    // On the caller's transaction when given (it commits), else on one of its own.
    OperacaoParcelas(db::Database& banco, db::Transaction* externa)
        : banco_(banco), propria_(&banco), t_(externa ? *externa : propria_) {
        t_.ensureStarted();
    }

    db::Transaction& transacao() { return t_; }
    db::Database& banco() { return banco_; }

    // The statement's text decides whether it is declared as part of the operation, so these two
    // have to be passed as the constants themselves. The write kind is read when the query is
    // made: setOperacao must come before the queries it should affect.
    std::unique_ptr<db::Query> query(const QString& sql) {
        auto q = std::make_unique<db::Query>(&banco_, &t_);
        q->setSQL(sql);
        // installment 1 takes its share of the split, or what goes back to it: part of the operation
        if (sql == kVencimentoCabecalho || sql == kAlteraItemGeracao) q->declareWrite(operacao_);
        return q;
    }
    // What the operation does to the group: new installments, or installments deleted.
    void setOperacao(db::WriteKind operacao) { operacao_ = operacao; }

    // Installment 1, locked against a concurrent change of its group; empty when gone.
    std::optional<CabecalhoParcelas> cabecalho(int cod) {
        auto q = query(kCabecalhoGeracao);
        q->ParamByName("COD").setAsInteger(cod);
        q->Open();
        // A movement marked as deleted is also empty here, since the select takes live rows alone.
        if (q->IsEmpty()) return std::nullopt;
        CabecalhoParcelas c;
        c.cod = q->FieldByName("COD_MOVIMENTO").AsInteger();
        c.parcela = q->FieldByName("PARCELA").AsInteger();
        c.numDoc = q->FieldByName("NUM_DOC").AsString();
        c.historico = q->FieldByName("HISTORICO").AsString();
        c.tipoDc = q->FieldByName("TIPO_DC").AsString();
        c.faturamento = q->FieldByName("DT_FATURAMENTO").AsDate();
        c.vencimento = q->FieldByName("DT_VENCIMENTO").AsDate();
        c.cadastro = q->FieldByName("DT_CADASTRO").AsDate();
        c.contato = q->FieldByName("CH_COD_CONTATO").Value();
        c.tipoFatura = q->FieldByName("CH_COD_TIPO_FATURA").Value();
        c.usuario = q->FieldByName("CH_COD_USUARIO").Value();
        c.contaFin = q->FieldByName("CH_COD_CONTA_FIN").Value();
        c.origem = q->FieldByName("ORIGEM").Value();
        c.chOrigem = q->FieldByName("CH_ORIGEM").Value();
        c.condPag = q->FieldByName("CH_COD_CONDPAG").AsInteger();
        return c;
    }

    // Live installments of the group, in number order.
    std::vector<ParcelaViva> parcelasVivas(int grupo) {
        auto q = query(kParcelasVivasGeracao);
        q->ParamByName("GRUPO").setAsInteger(grupo);
        q->Open();
        std::vector<ParcelaViva> r;
        // The select gives the key first and the number second, while ParcelaViva starts with the
        // number; hence Fields(1) before Fields(0).
        for (; !q->Eof(); q->Next())
            r.push_back({q->Fields(1).AsInteger(), q->Fields(0).AsInteger(), q->Fields(2).AsMoney(),
                         q->Fields(3).AsInteger()});
        return r;
    }

    std::vector<ItemParcela> itensVivos(int movimento) {
        auto q = query(kItensVivosGeracao);
        q->ParamByName("COD").setAsInteger(movimento);
        q->Open();
        std::vector<ItemParcela> r;
        for (; !q->Eof(); q->Next())
            r.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsMoney()});
        return r;
    }

    // A new installment of the header's group; `condicaoGeracao` marks one a condition's split writes.
    int insereParcela(const CabecalhoParcelas& c, int parcela, const QString& historico,
                      const QDate& vencimento, const QDate& cadastro, int condicaoGeracao = 0) {
        auto q = query(kInsereParcelaGeracao);
        q->ParamByName("NUM_DOC").setValue(c.numDoc.isNull() ? QVariant() : QVariant(c.numDoc));
        q->ParamByName("HISTORICO").setValue(historico.isNull() ? QVariant() : QVariant(historico));
        q->ParamByName("TIPO_DC").setAsString(c.tipoDc);
        q->ParamByName("PARCELA").setAsInteger(parcela);
        // Installment 1's own code ties the new row to the group.
        q->ParamByName("CH_MOV_PARC1").setAsInteger(c.cod);
        q->ParamByName("DT_FATURAMENTO").setAsDate(c.faturamento);
        q->ParamByName("DT_VENCIMENTO").setAsDate(vencimento);
        q->ParamByName("DT_CADASTRO").setAsDate(cadastro);
        q->ParamByName("CH_COD_CONTATO").setValue(c.contato);
        q->ParamByName("CH_COD_TIPO_FATURA").setValue(c.tipoFatura);
        q->ParamByName("CH_COD_USUARIO").setValue(c.usuario);
        // An account of 0 means none and is stored as null.
        q->ParamByName("CH_COD_CONTA_FIN").setValue(c.contaFin.toInt() != 0 ? c.contaFin : QVariant());
        q->ParamByName("ORIGEM").setValue(c.origem);
        q->ParamByName("CH_ORIGEM").setValue(c.chOrigem);
        // Null marks a row no condition wrote, such as a provision copy; itensAntesDaDivisao later
        // refuses to treat a group with such a row as a split.
        q->ParamByName("CH_CONDPAG_GERACAO")
            .setValue(condicaoGeracao > 0 ? QVariant(condicaoGeracao) : QVariant());
        q->ExecSQL();
        // The key the generator gave comes back through the statement's returning clause, so it
        // can be read only after the insert has run.
        return q->FieldByName("COD_MOVIMENTO").AsInteger();
    }

    void insereItem(int movimento, int conta, db::Money valor) {
        auto q = query(kInsereItemGeracao);
        q->ParamByName("VALOR").setAsMoney(valor);
        q->ParamByName("CONTA").setAsInteger(conta);
        q->ParamByName("COD").setAsInteger(movimento);
        q->ExecSQL();
    }

    void alteraItem(int item, db::Money valor) {
        auto q = query(kAlteraItemGeracao);
        q->ParamByName("VALOR").setAsMoney(valor);
        q->ParamByName("COD").setAsInteger(item);
        q->ExecSQL();
        // The key was read in this same transaction, so any count but one means the item is no
        // longer what was read. Throwing stops the operation before its commit.
        if (q->RowsAffected() != 1) throw db::DbError(ParcelasMovimento::kMsgSemMovimento);
    }

    // The item of an installment on an account is written with the value, inserted when missing.
    void gravaItemDaConta(int movimento, int conta, db::Money valor) {
        auto q = query(kItemDaContaGeracao);
        q->ParamByName("COD").setAsInteger(movimento);
        q->ParamByName("CONTA").setAsInteger(conta);
        q->Open();
        if (q->IsEmpty())
            insereItem(movimento, conta, valor);
        else
            alteraItem(q->Fields(0).AsInteger(), valor);
    }

    void commit() {
        // A caller's transaction is left open: the caller may have more to write with it, as the
        // hand-off of a document does, and decides itself whether to commit or roll back.
        if (&t_ == &propria_) t_.Commit();
    }

private:
    // Insert suits both ways of generating; excluirParcelas changes it to Delete.
    db::WriteKind operacao_ = db::WriteKind::Insert;
    db::Database& banco_;
    db::Transaction propria_; // rolled back when destroyed uncommitted
    // Declared after propria_ because it may refer to it, and members are built in the order of
    // declaration.
    db::Transaction& t_;
};

// Builds the answer and touches no row. On an own transaction, returning it without a commit
// undoes the operation; on a caller's transaction the rollback is left to the caller.
ResultadoParcelas recusaParcelas(const QString& texto,
                                 ResultadoParcelas::Foco foco = ResultadoParcelas::Foco::Nenhum) {
    return {false, texto, MessageKind::Alerta, foco};
}

// When the live installments 1..n of the group are exactly a condition's split of installment 1 (every
// later one written by that split, one item per account in each) and none after the first was paid, the
// items of installment 1 with the values they had before the split; empty otherwise (provision copies,
// differences of a partial payment, values changed by hand, the condition's terms changed, payments made).
// The condition is the one the split used, whatever the header names now.
std::vector<std::pair<int, db::Money>> itensAntesDaDivisao(OperacaoParcelas& op, const CabecalhoParcelas& cab,
                                                           const std::vector<ParcelaViva>& vivas) {
    if (cab.parcela != 1 || vivas.size() < 2) return {};
    // The second installment names the condition, since installment 1 is not written by the
    // split's insert and carries no mark from it. The later ones must all agree.
    const int condicao = vivas[1].condicaoGeracao;
    if (condicao <= 0) return {};
    for (size_t k = 1; k < vivas.size(); ++k)
        if (vivas[k].condicaoGeracao != condicao) return {};
    auto pagas = op.query(kParcelasPagasGeracao);
    pagas->ParamByName("GRUPO").setAsInteger(cab.cod);
    pagas->Open();
    if (pagas->Fields(0).AsInteger() > 0) return {};
    const std::optional<GeraParcelas> divisao =
        GeraParcelas::daCondicao(op.banco(), op.transacao(), condicao);
    // The terms are read as they stand now. A different number of them than of live installments
    // means one of the two changed since the split.
    if (!divisao || divisao->termos().size() != vivas.size() || !divisao->primeiraParcelaValida()) return {};
    std::vector<std::map<int, db::Money>> contas;
    for (size_t k = 0; k < vivas.size(); ++k) {
        // Numbers must run 1, 2, 3 without a gap, because position k is matched to term k.
        if (vivas[k].numero != int(k) + 1) return {};
        std::map<int, db::Money> daParcela;
        // Two items on one account in an installment could not be told apart when matched by
        // account, so a failed emplace gives the whole attempt up.
        for (const ItemParcela& i : op.itensVivos(vivas[k].cod))
            if (!daParcela.emplace(i.conta, i.valor).second) return {};
        // Equal counts here, together with the lookup of each account of installment 1 below, mean
        // that the installments hold the same accounts.
        if (k > 0 && daParcela.size() != contas.front().size()) return {};
        contas.push_back(std::move(daParcela));
    }
    std::vector<std::pair<int, db::Money>> r;
    for (const ItemParcela& item : op.itensVivos(vivas.front().cod)) {
        std::vector<db::Money> partes;
        for (const auto& daParcela : contas) {
            const auto it = daParcela.find(item.conta);
            if (it == daParcela.end()) return {};
            partes.push_back(it->second);
        }
        // Collected in term order, one value per installment, as valorAntes expects. One item
        // without an answer voids the result for the whole group, so a split is never undone for
        // some accounts only.
        const std::optional<db::Money> antes = divisao->valorAntes(partes);
        if (!antes) return {};
        r.emplace_back(item.cod, *antes);
    }
    return r;
}

} // namespace geracao_parcelas

// ---- GeraParcelas ----

GeraParcelas::GeraParcelas(TipoJuros tipo, std::vector<TermoCondicao> termos)
    : tipo_(tipo), termos_(std::move(termos)) {}

// What an amount comes to once split, interest included. Empty when the condition has no terms or
// its first term cannot carry a split, and, with umTermo, when it has more than one term.
std::optional<db::Money> GeraParcelas::totalDaCondicao(db::Database& banco, db::Transaction& t,
                                                       int codCondPag, db::Money valor, bool umTermo) {
    const std::optional<GeraParcelas> divisao = daCondicao(banco, t, codCondPag);
    if (!divisao || !divisao->primeiraParcelaValida() || (umTermo && divisao->termos().size() != 1))
        return std::nullopt;
    db::Money total;
    for (const db::Money& v : divisao->valores(valor))
        total += v;
    return total;
}

// Anything but A or D, in either case and with blanks around it, means no interest, a null or
// empty type included.
GeraParcelas::TipoJuros GeraParcelas::tipoDe(const QString& tipo) {
    const QString t = tipo.trimmed().toUpper();
    if (t == "A") return TipoJuros::Adicional;
    if (t == "D") return TipoJuros::Desconto;
    return TipoJuros::Nenhum;
}

std::optional<GeraParcelas> GeraParcelas::daCondicao(db::Database& banco, db::Transaction& t,
                                                     int codCondPag) {
    using namespace geracao_parcelas;
    db::Query qt(&banco, &t);
    qt.setSQL(kTermosGeracao);
    qt.ParamByName("cod").setAsInteger(codCondPag);
    qt.Open();
    if (qt.IsEmpty()) return std::nullopt;
    // Taken from the first row before the loop moves on, because it chooses the interest column to
    // read for each term. Without interest neither column is read.
    const TipoJuros tipo = tipoDe(qt.FieldByName("TIPO").AsString());
    std::vector<TermoCondicao> termos;
    for (; !qt.Eof(); qt.Next()) {
        TermoCondicao termo;
        termo.prazo = qt.FieldByName("PRAZO").AsInteger();
        termo.percentual = qt.FieldByName("PERCENTUAL").AsMoney();
        if (tipo == TipoJuros::Adicional) termo.juros = qt.FieldByName("JUROS_PORC").AsMoney();
        if (tipo == TipoJuros::Desconto) termo.juros = qt.FieldByName("JUROS_PORC_DESC").AsMoney();
        termos.push_back(termo);
    }
    return GeraParcelas(tipo, std::move(termos));
}

// These are the cases in which valores would divide by zero: it divides by P1, and by 10000 + J1
// or 10000 - J1 to take the interest off installment 1.
bool GeraParcelas::primeiraParcelaValida() const {
    using namespace geracao_parcelas;
    if (termos_.empty()) return false;
    const TermoCondicao& p = termos_.front();
    if (emCentesimos(p.percentual) == 0) return false;
    const qint64 j = emCentesimos(p.juros);
    if (tipo_ == TipoJuros::Adicional && j == -10000) return false;
    if (tipo_ == TipoJuros::Desconto && j == 10000) return false;
    return true;
}

bool GeraParcelas::totalizaCem() const {
    using namespace geracao_parcelas;
    qint64 soma = 0;
    for (const TermoCondicao& t : termos_)
        soma += emCentesimos(t.percentual);
    // Compared in hundredths of a percent, so 33,33 three times gives 9999 and does not count as
    // 100.
    return soma == 10000;
}

// Works on cents and hundredths of a percent. At 2,00 percent, 100,00 becomes 102,00 with added
// interest and 98,00 with discount. The first rounds the result and the second rounds the
// discount: 25 cents give 25,5 and so 26, or a discount of 0,5 rounded to 1 and so 24.
qint64 GeraParcelas::comJuros(qint64 v, qint64 j) const {
    using namespace geracao_parcelas;
    switch (tipo_) {
    case TipoJuros::Adicional:
        return divideArredondando(Largo(v) * (10000 + j), 10000);
    case TipoJuros::Desconto:
        return v - divideArredondando(Largo(j) * v, 10000);
    case TipoJuros::Nenhum:
        break;
    }
    return v;
}

// Splits one item's value into one amount per term, in the order of the terms. Later amounts are
// worked out from the rounded installment 1 and not from the item, and valorAntes depends on this
// exact rounding: a change here also changes which existing splits can be undone.
std::vector<db::Money> GeraParcelas::valores(db::Money valorItem) const {
    using namespace geracao_parcelas;
    std::vector<db::Money> r;
    if (termos_.empty()) return r;
    const qint64 u = emCentesimos(valorItem);
    const qint64 p1 = emCentesimos(termos_.front().percentual);
    const qint64 j1 = tipo_ == TipoJuros::Nenhum ? 0 : emCentesimos(termos_.front().juros);
    // Term 1: installment 1 keeps P1 percent with its own interest.
    const qint64 w = comJuros(divideArredondando(Largo(p1) * u, 10000), j1);
    r.push_back(deCentesimosParcela(w));
    // gerarPorCondicao refuses such a condition with this same message before it asks for values.
    if (termos_.size() > 1 && !primeiraParcelaValida())
        throw std::domain_error(kMsgPrimeiraParcela.toStdString());
    // Later terms: the full value rebuilt from installment 1's.
    qint64 base = w;
    // Takes the interest off installment 1 again. With P1 = 50 percent and 2,00 percent added,
    // 100,00 gives w = 5100, and 5100 x 10000 / 10200 brings base back to 5000, the share without
    // interest.
    if (tipo_ == TipoJuros::Adicional) base = divideArredondando(Largo(w) * 10000, 10000 + j1);
    if (tipo_ == TipoJuros::Desconto) base = divideArredondando(Largo(w) * 10000, 10000 - j1);
    for (size_t k = 1; k < termos_.size(); ++k) {
        const qint64 pk = emCentesimos(termos_[k].percentual);
        const qint64 jk = tipo_ == TipoJuros::Nenhum ? 0 : emCentesimos(termos_[k].juros);
        // Base is P1 percent of the value, so base x Pk / P1 is Pk percent of it; the term's own
        // interest goes on top.
        r.push_back(deCentesimosParcela(comJuros(divideArredondando(Largo(base) * pk, p1), jk)));
    }
    // The last installment absorbs the cents lost or gained by rounding. For 100,01 in two terms
    // of 50 percent, w is 5000,5 rounded to 5001 and the second would also be 5001; the exact
    // total is 10001, so the second becomes 5000. Percentages that do not add up to 100 have no
    // such total, and the amounts stay as computed.
    if (totalizaCem()) {
        // The exact total: sum of u x Pk x (10000 +- Jk) / 10^8 cents, rounded once.
        Largo exato = 0;
        for (const TermoCondicao& t : termos_) {
            const qint64 jk = tipo_ == TipoJuros::Nenhum ? 0 : emCentesimos(t.juros);
            const qint64 fator = tipo_ == TipoJuros::Desconto ? 10000 - jk : 10000 + jk;
            exato += Largo(u) * emCentesimos(t.percentual) * fator;
        }
        qint64 resto = divideArredondando(exato, Largo(100000000));
        for (size_t k = 0; k + 1 < r.size(); ++k)
            resto -= emCentesimos(r[k]);
        r.back() = deCentesimosParcela(resto);
    }
    return r;
}

// Finds the value whose split gives exactly these amounts, by estimating it from installment 1 and
// trying its neighbours through valores. Empty when none fits, which is how amounts changed by
// hand or changed terms show up.
std::optional<db::Money> GeraParcelas::valorAntes(const std::vector<db::Money>& parcelas) const {
    using namespace geracao_parcelas;
    if (termos_.empty() || parcelas.size() != termos_.size() || !primeiraParcelaValida()) return std::nullopt;
    const qint64 p1 = emCentesimos(termos_.front().percentual);
    // A zero P1 is already ruled out above; a negative one is too, since the radius below needs a
    // positive percentage.
    if (p1 <= 0) return std::nullopt;
    const qint64 j1 = tipo_ == TipoJuros::Nenhum ? 0 : emCentesimos(termos_.front().juros);
    // Term 1's value rebuilt to the whole, as the later terms are; each rounding moves it by less than
    // 10000 / P1 cents, so the value sought lies within twice that.
    const qint64 w = emCentesimos(parcelas.front());
    qint64 base = w;
    if (tipo_ == TipoJuros::Adicional) base = divideArredondando(Largo(w) * 10000, 10000 + j1);
    if (tipo_ == TipoJuros::Desconto) base = divideArredondando(Largo(w) * 10000, 10000 - j1);
    // For 50,01 and 50,00 in two terms of 50 percent, the centre is 5001 x 10000 / 5000 = 10002
    // and the radius 2 x 2 + 2 = 6. 10002 splits into 5001 and 5001, which does not match; 10001
    // is tried next, splits into 5001 and 5000, and is the answer.
    const qint64 centro = divideArredondando(Largo(base) * 10000, p1);
    const qint64 raio = 2 * (10000 / p1) + 2;
    // Goes outward from the centre, the lower candidate first, so the nearest match wins when
    // several values split alike. Zero and negative candidates are skipped.
    for (qint64 d = 0; d <= raio; ++d) {
        const qint64 candidatos[2] = {centro - d, centro + d};
        for (int i = 0; i < (d == 0 ? 1 : 2); ++i)
            if (candidatos[i] > 0 && valores(deCentesimosParcela(candidatos[i])) == parcelas)
                return deCentesimosParcela(candidatos[i]);
    }
    return std::nullopt;
}

// An amount too small for its terms leaves an installment with nothing: 0,01 in two terms of 50
// percent rounds to 1 cent for the first, and the remainder for the second is 0.
bool GeraParcelas::comporta(db::Money valorItem) const {
    for (const db::Money& v : valores(valorItem))
        if (v <= db::Money()) return false;
    return true;
}

QDate GeraParcelas::soma_mes(int meses, const QDate& data) {
    if (!data.isValid()) return {};
    // Counting months from year 0 with January as 0 carries the year over by itself: December 2023
    // plus one is 24288, which gives 2024 and month 1.
    const int total = data.year() * 12 + (data.month() - 1) + meses;
    const int ano = total / 12;
    const int mes = total % 12 + 1;
    // A day the target month lacks becomes its last one: 31 January 2023 plus one month is 28
    // February.
    const int dia = std::min(data.day(), QDate(ano, mes, 1).daysInMonth());
    return QDate(ano, mes, dia);
}

// ---- ParcelasMovimento ----

// The document's paid state follows the group's installments; its link was written with the header.
void ParcelasMovimento::atualizaSituacaoDocumento(db::Transaction& t, int codParcela1) {
    Grava_Situacao_Documento(t, codParcela1, 0);
}

// Stores on installment 1 the value before the split and the sum of the installments after it.
// They differ only by interest or by percentages that do not add up to 100.
void ParcelasMovimento::gravaGeracao(db::Transaction& t, int codParcela1, db::Money valor, db::Money total) {
    db::Query q(t.database(), &t);
    q.setSQL(geracao_parcelas::kGravaGeracao);
    // figures the program keeps of the generation
    q.declareProgramOwn();
    q.ParamByName("VALOR").setAsMoney(valor);
    q.ParamByName("TOTAL").setAsMoney(total);
    q.ParamByName("COD").setAsInteger(codParcela1);
    q.ExecSQL();
}

// Turns installment 1 into the first part of the split and adds one installment for each further
// term. The refusals all come before the first write, so a refused call has changed nothing even
// on a caller's transaction.
ResultadoParcelas ParcelasMovimento::gerarPorCondicao(int codMovimento, int codCondPag) {
    using namespace geracao_parcelas;
    if (codCondPag <= 0) return recusaParcelas(kMsgSemCondicao, ResultadoParcelas::Foco::Condicao);
    OperacaoParcelas op(banco_, externa_);
    const auto cab = op.cabecalho(codMovimento);
    if (!cab) return recusaParcelas(kMsgSemMovimento);
    // The rows to be written take this movement's code as their group, which holds only for
    // installment 1.
    if (cab->parcela != 1) return recusaParcelas(kMsgNaoParcela1);
    const auto vivas = op.parcelasVivas(cab->cod);
    // Splitting again would divide installment 1's share, which is already a part of the whole.
    if (vivas.size() >= 2) return recusaParcelas(kMsgJaGeradas);

    const std::optional<GeraParcelas> condicao = GeraParcelas::daCondicao(banco_, op.transacao(), codCondPag);
    if (!condicao) return recusaParcelas(kMsgSemTermos, ResultadoParcelas::Foco::Condicao);
    const GeraParcelas& divisao = *condicao;
    const auto tipo = divisao.tipo();
    if (!divisao.primeiraParcelaValida()) return recusaParcelas(GeraParcelas::kMsgPrimeiraParcela);

    // Every item's values in every term, from the values before generation; none may end at 0,00.
    const std::vector<ItemParcela> itens = op.itensVivos(cab->cod);
    std::vector<std::vector<db::Money>> valores;
    valores.reserve(itens.size());
    for (const ItemParcela& i : itens) {
        // All items are tried before anything is written, so one item that cannot be split refuses
        // the whole generation.
        if (!divisao.comporta(i.valor))
            return recusaParcelas(GeraParcelas::msgNaoComporta(int(divisao.termos().size())));
        valores.push_back(divisao.valores(i.valor));
    }

    // Goes to the new installments only; installment 1 keeps its text. The cut comes after the
    // suffix is added, so a very long text loses the end of the suffix and still fits.
    QString historico = cab->historico;
    if (tipo == GeraParcelas::TipoJuros::Adicional) historico += kSufixoAcrescidos;
    if (tipo == GeraParcelas::TipoJuros::Desconto) historico += kSufixoDescontados;
    historico.truncate(kTamanhoHistorico);

    db::Money antes, depois;
    for (size_t i = 0; i < itens.size(); ++i) {
        antes += itens[i].valor;
        for (const db::Money& v : valores[i])
            depois += v;
    }
    const auto& ts = divisao.termos();
    for (size_t k = 0; k < ts.size(); ++k) {
        const int numero = int(k) + 1;
        // Days run from the invoicing date, not from installment 1's due date: 10 January with a
        // term of 30 gives 9 February. Without an invoicing date the due date stays empty.
        const QDate vencimento = cab->faturamento.isValid() ? cab->faturamento.addDays(ts[k].prazo) : QDate();
        if (numero == 1) {
            auto q = op.query(kVencimentoCabecalho);
            q->ParamByName("DT_VENCIMENTO").setAsDate(vencimento);
            q->ParamByName("COD").setAsInteger(cab->cod);
            q->ExecSQL();
            if (q->RowsAffected() != 1) throw db::DbError(kMsgSemMovimento);
            // Overwrites the values read above. From here on the value before the split exists
            // only in the figures stored below, or by working the split backwards.
            for (size_t i = 0; i < itens.size(); ++i)
                op.alteraItem(itens[i].cod, valores[i][0]);
            continue;
        }
        // A live row that already has this number is filled instead of being given a twin.
        int parcela = 0;
        for (const ParcelaViva& v : vivas)
            if (v.numero == numero) parcela = v.cod;
        if (!parcela)
            parcela = op.insereParcela(*cab, numero, historico, vencimento, cab->cadastro, codCondPag);
        for (size_t i = 0; i < itens.size(); ++i)
            op.gravaItemDaConta(parcela, itens[i].conta, valores[i][k]);
    }
    // For 100,00 in two halves with 2,00 percent added on the second, this stores 100,00 and
    // 101,00.
    gravaGeracao(op.transacao(), cab->cod, antes, depois);
    atualizaSituacaoDocumento(op.transacao(), cab->cod);
    op.commit();
    return ResultadoParcelas::ok();
}

// Repeats installment 1 with its full value on later dates; nothing is divided, so each copy adds
// to the group's total.
ResultadoParcelas ParcelasMovimento::provisionar(int codMovimento, const Provisao& provisao) {
    using namespace geracao_parcelas;
    OperacaoParcelas op(banco_, externa_);
    const auto cab = op.cabecalho(codMovimento);
    if (!cab) return recusaParcelas(kMsgSemMovimento);
    if (cab->parcela != 1) return recusaParcelas(kMsgNaoParcela1);
    const int vivas = int(op.parcelasVivas(cab->cod).size());
    auto maior = op.query(kMaiorParcelaGeracao);
    maior->ParamByName("GRUPO").setAsInteger(cab->cod);
    maior->Open();
    // New numbers follow the highest ever used in the group; a group whose maximum is missing
    // starts at 2.
    const int primeira = std::max(maior->Fields(0).AsInteger(), 1) + 1;
    // While installment 1 is alone it counts as one of the quantity: 12 asked for gives numbers 2
    // to 12, eleven copies. Once there are others the quantity is all new: 3 more after number 12
    // gives 13 to 15. A quantity of 1 on a lone installment makes none.
    const int ultima = primeira - 1 + (vivas <= 1 ? provisao.quantidade - 1 : provisao.quantidade);
    const std::vector<ItemParcela> itens = op.itensVivos(cab->cod);
    const QDate cadastro = os::Clock::today();
    for (int k = primeira; k <= ultima; ++k) {
        // Each date is reckoned from installment 1 and not from the copy before, so a due date on
        // the 31st that falls on 28 February is back on 31 March. With an interval of 15 days,
        // number 3 is due 30 days after the first.
        const QDate vencimento = !cab->vencimento.isValid() ? QDate()
                                 : provisao.automatico
                                     ? GeraParcelas::soma_mes(k - 1, cab->vencimento)
                                     : cab->vencimento.addDays(qint64(k - 1) * provisao.intervaloDias);
        // No condition is passed, so the copies are not taken for a split when the group is
        // deleted later.
        const int parcela = op.insereParcela(*cab, k, cab->historico, vencimento, cadastro);
        for (const ItemParcela& i : itens)
            op.insereItem(parcela, i.conta, i.valor);
    }
    atualizaSituacaoDocumento(op.transacao(), cab->cod);
    op.commit();
    return ResultadoParcelas::ok();
}

// Deletes the later installments and leaves installment 1. When its value before the split cannot
// be restored, the first call only answers Confirmar with the amounts; the caller asks the user
// and calls again with the accepted value in mantidoAceito.
ExclusaoParcelas ParcelasMovimento::excluirParcelas(int codMovimento,
                                                    std::optional<db::Money> mantidoAceito) {
    using namespace geracao_parcelas;
    OperacaoParcelas op(banco_, externa_);
    // Set before the first query, because query() reads it as each one is made.
    op.setOperacao(db::WriteKind::Delete);
    const auto cab = op.cabecalho(codMovimento);
    if (!cab) return ExclusaoParcelas::recusa(kMsgSemMovimento);
    // a settled installment is money received or paid: the group stays as it is
    const QList<std::pair<int, int>> baixadas = movement_group::lockSettled(op.transacao(), cab->cod);
    if (!baixadas.isEmpty()) return ExclusaoParcelas::recusa(movement_group::settledRefusal(baixadas));
    const std::vector<ParcelaViva> vivas = op.parcelasVivas(cab->cod);
    db::Money total, apagado;
    for (const ParcelaViva& v : vivas) {
        total += v.total;
        if (v.numero != 1 && v.cod != cab->cod) apagado += v.total;
    }
    // The movement's value is what was typed: a split by its condition goes back into installment 1.
    const std::vector<std::pair<int, db::Money>> antes = itensAntesDaDivisao(op, *cab, vivas);
    // When the installments to be deleted add up to 0 no value is lost, so there is nothing to
    // ask.
    if (antes.empty() && apagado != db::Money()) {
        db::Money mantido;
        for (const ItemParcela& i : op.itensVivos(cab->cod))
            mantido += i.valor;
        // nothing goes back: installment 1 alone stays, once the user has accepted its value
        if (mantidoAceito != mantido) {
            ExclusaoParcelas r;
            r.estado = ExclusaoParcelas::Estado::Confirmar;
            r.mantido = mantido;
            r.total = total;
            return r;
        }
    }
    int apagadas = 0;
    // Items go first and installments last, so the count left in apagadas is that of the
    // installments.
    for (const QString& sql : {kApagaItensParcelas, kApagaParcelas}) {
        auto q = op.query(sql);
        q->ParamByName("GRUPO").setAsInteger(cab->cod);
        q->ExecSQL();
        apagadas = q->RowsAffected();
    }
    for (const auto& [item, valor] : antes)
        op.alteraItem(item, valor);
    // installment 1 alone is what the group now stands for
    db::Money restante;
    // Read again from the table so that the values just put back are counted.
    for (const ItemParcela& i : op.itensVivos(cab->cod))
        restante += i.valor;
    gravaGeracao(op.transacao(), cab->cod, restante, restante);
    atualizaSituacaoDocumento(op.transacao(), cab->cod);
    op.commit();
    ExclusaoParcelas r;
    r.apagadas = apagadas;
    return r;
}

// Makes sense for a Confirmar answer only, since that is where mantido and total are filled in.
QString ExclusaoParcelas::pergunta() const {
    auto valor = [](db::Money m) {
        return db::formatValue(QVariant::fromValue(m), "#,##0.00", db::FieldType::Numeric, 2);
    };
    return "O valor das parcelas geradas não pode voltar para a parcela 1. Excluindo as parcelas, o "
           "movimento ficará com " +
           valor(mantido) + " (valor da parcela 1); hoje as parcelas somam " + valor(total) +
           ".\nDeseja excluir as parcelas mesmo assim?";
}
