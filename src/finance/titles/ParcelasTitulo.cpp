/*
 * Turns one saved title into a group of installments, by the terms of a payment condition or by
 * copying it at intervals, and reduces a group to a single title again. Each operation makes an
 * OperacaoTitulo, which opens a transaction, reads and locks the title, lists its group, writes
 * and commits last. Every return before the commit also comes before the first write, and a failed
 * write leaves by an exception.
 */
#include "ParcelasTitulo.h"

#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "Transaction.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// File-local helpers in a named namespace: the library is compiled in batches of sources.
namespace parcelas_titulo {

// "with lock" holds the row until the transaction ends, so two operations on the same title cannot
// both pass the group check. A code of the other kind counts as not found.
const QString kTitulo =
    "select CODIGO, PARCELA, VALOR, DT_VENCIMENTO, NF_FATURA_NUM, CH_ORIGEM, ORIGEM_GERAL\n"
    "from TBL_DUPLICATAS\n"
    "where CODIGO = :COD and DUPLICATA_NOTAPROM = :TIPO\n"
    "with lock";
// The order matters to apagarParcelas, which keeps the first row; CODIGO decides between titles
// with the same PARCELA.
const QString kGrupo = "select CODIGO, PARCELA from TBL_DUPLICATAS\n"
                       "where CH_ORIGEM = :CH_ORIGEM and ORIGEM_GERAL = :ORIGEM_GERAL and\n"
                       "DUPLICATA_NOTAPROM = :TIPO\n"
                       "order by PARCELA, CODIGO";
// A new installment copies the title's columns; a trade bill has no guarantors.
const QString kInsereParcela =
    "insert into TBL_DUPLICATAS (CODIGO, PARCELA, DT_EMISSAO, DESCONTO, DT_PAG_ATE, DESCRICAO, OBS,\n"
    "PRACA_PAGAMENTO, DT_CADASTRO, CH_COD_CLIENTE, TIPO, CH_ORIGEM, NF_FATURA_NUM, ORIGEM_GERAL,\n"
    "DUPLICATA_NOTAPROM, TIPO_RD, TIPO_EMISSAO, CHEMITENTE, CH_COD_AVALISTA1, CH_COD_AVALISTA2, BAIXA,\n"
    "PROTESTO, NUM_ORDEM, DT_VENCIMENTO, VALOR)\n"
    "select GEN_ID(GEN_COD_DUPLICATA, 1), cast(:PARCELA as integer), DT_EMISSAO, DESCONTO, DT_PAG_ATE,\n"
    "DESCRICAO, OBS, PRACA_PAGAMENTO, DT_CADASTRO, CH_COD_CLIENTE, TIPO, CH_ORIGEM, NF_FATURA_NUM,\n"
    "ORIGEM_GERAL, DUPLICATA_NOTAPROM, TIPO_RD, TIPO_EMISSAO, CHEMITENTE,\n"
    "case when DUPLICATA_NOTAPROM = 'N' then CH_COD_AVALISTA1 end,\n"
    "case when DUPLICATA_NOTAPROM = 'N' then CH_COD_AVALISTA2 end, 'N', 'N',\n"
    "cast(:NUM_ORDEM as varchar(15)), cast(:DT_VENCIMENTO as date), cast(:VALOR as numeric(15,2))\n"
    "from TBL_DUPLICATAS where CODIGO = :TITULO";
// Also changes the value and the due date, which kNumeraTitulo leaves alone. Both are recognised
// by their text in query().
const QString kAlteraTitulo = "update TBL_DUPLICATAS set PARCELA = 1, VALOR = :VALOR,\n"
                              "DT_VENCIMENTO = :DT_VENCIMENTO, NUM_ORDEM = :NUM_ORDEM\n"
                              "where CODIGO = :COD";
// A lone title is installment 1 of its group.
const QString kNumeraTitulo =
    "update TBL_DUPLICATAS set PARCELA = 1, NUM_ORDEM = :NUM_ORDEM where CODIGO = :COD";
const QString kApagaParcela = "delete from TBL_DUPLICATAS where CODIGO = :COD";

// Goes with the varchar(15) cast in kInsereParcela; the two must change together.
constexpr int kTamanhoNumOrdem = 15;

// A copy taken before the writes: its value and due date stay the original ones after the title's
// row has been changed.
struct TituloLido {
    int codigo = 0;
    db::Money valor;
    QDate vencimento;
    QString numero; // NF_FATURA_NUM, the code when empty
    int chOrigem = 0;
    QString origemGeral;
};

// One operation on titles of one kind. Every statement made by query() runs in t_, and nothing is
// kept until commit().
class OperacaoTitulo {
public:
    OperacaoTitulo(db::Database& banco, const QString& tipo) : banco_(banco), t_(&banco), tipo_(tipo) {
        t_.StartTransaction();
    }

    // Lets the payment condition be read in the same transaction as the title.
    db::Transaction& transacao() { return t_; }

    // The SQL text itself decides whether the write is declared, so another update of the kept
    // title would have to be added to the test.
    std::unique_ptr<db::Query> query(const QString& sql) {
        auto q = std::make_unique<db::Query>(&banco_, &t_);
        q->setSQL(sql);
        // the title takes its share of the split, or is left alone again: part of the operation
        if (sql == kAlteraTitulo || sql == kNumeraTitulo) q->declareWrite(operacao_);
        return q;
    }
    // What the operation does to the group: new installments, or installments deleted.
    void setOperacao(db::WriteKind operacao) { operacao_ = operacao; }

    // The title, locked against a concurrent change of its group; empty when gone.
    std::optional<TituloLido> titulo(int cod) {
        auto q = query(kTitulo);
        q->ParamByName("COD").setAsInteger(cod);
        q->ParamByName("TIPO").setAsString(tipo_);
        q->Open();
        if (q->IsEmpty()) return std::nullopt;
        TituloLido t;
        t.codigo = q->FieldByName("CODIGO").AsInteger();
        t.valor = q->FieldByName("VALOR").AsMoney();
        t.vencimento = q->FieldByName("DT_VENCIMENTO").AsDate();
        t.numero = q->FieldByName("NF_FATURA_NUM").AsString().trimmed();
        // Without an invoice number, title 57 is numbered from its own code: "57 - 1/3".
        if (t.numero.isEmpty()) t.numero = QString::number(t.codigo);
        t.chOrigem = q->FieldByName("CH_ORIGEM").AsInteger();
        t.origemGeral = q->FieldByName("ORIGEM_GERAL").AsString();
        return t;
    }

    // The codes of the group's titles, by installment.
    std::vector<int> grupo(const TituloLido& t) {
        // The title itself is normally among the rows. If its CH_ORIGEM or ORIGEM_GERAL is null,
        // the SQL equality matches nothing and the result is empty.
        auto q = query(kGrupo);
        q->ParamByName("CH_ORIGEM").setAsInteger(t.chOrigem);
        q->ParamByName("ORIGEM_GERAL").setAsString(t.origemGeral);
        q->ParamByName("TIPO").setAsString(tipo_);
        q->Open();
        std::vector<int> r;
        for (; !q->Eof(); q->Next())
            r.push_back(q->Fields(0).AsInteger());
        return r;
    }

    // Installment number, order number, due date and value come from the parameters, the rest from
    // the title's row, so it makes no difference whether the title was updated before.
    void insereParcela(const TituloLido& t, int parcela, int total, const QDate& vencimento,
                       db::Money valor) {
        auto q = query(kInsereParcela);
        q->ParamByName("PARCELA").setAsInteger(parcela);
        q->ParamByName("NUM_ORDEM").setAsString(ParcelasTitulo::Num_Ordem(t.numero, parcela, total));
        q->ParamByName("DT_VENCIMENTO").setAsDate(vencimento);
        q->ParamByName("VALOR").setAsMoney(valor);
        q->ParamByName("TITULO").setAsInteger(t.codigo);
        q->ExecSQL();
        // No inserted row means the source title is gone; throwing here skips the commit of the
        // installments already inserted.
        if (q->RowsAffected() != 1) throw db::DbError(ParcelasTitulo::kMsgSemTitulo);
    }

    // The SQL must have a :COD parameter, bound here; `params` binds the others. Anything but
    // exactly one row touched ends the whole operation.
    void execPorCodigo(const QString& sql, int cod, const std::function<void(db::Query&)>& params = {}) {
        auto q = query(sql);
        q->ParamByName("COD").setAsInteger(cod);
        if (params) params(*q);
        q->ExecSQL();
        if (q->RowsAffected() != 1) throw db::DbError(ParcelasTitulo::kMsgSemTitulo);
    }

    void commit() { t_.Commit(); }

private:
    db::Database& banco_;
    db::Transaction t_;
    QString tipo_;
    // Insert suits the two operations that create installments; apagarParcelas changes it before
    // its first query.
    db::WriteKind operacao_ = db::WriteKind::Insert;
};

ResultadoParcelas recusaTitulo(const QString& texto,
                               ResultadoParcelas::Foco foco = ResultadoParcelas::Foco::Nenhum) {
    return {false, texto, MessageKind::Alerta, foco};
}

} // namespace parcelas_titulo

// "12345" with installment 2 of 10 gives "12345 - 2/10", 12 characters. "123456789" with 10 of 12
// would take 17 and is cut to "123456789 - 10/".
QString ParcelasTitulo::Num_Ordem(const QString& numero, int parcela, int total) {
    return (numero + " - " + QString::number(parcela) + "/" + QString::number(total))
        .left(parcelas_titulo::kTamanhoNumOrdem);
}

ResultadoParcelas ParcelasTitulo::gerarPorCondicao(int codTitulo, int codCondPag) {
    using namespace parcelas_titulo;
    // Refused before a transaction is opened, with the focus sent to the condition field.
    if (codCondPag <= 0)
        return recusaTitulo(ParcelasMovimento::kMsgSemCondicao, ResultadoParcelas::Foco::Condicao);
    OperacaoTitulo op(banco_, tipo_);
    const auto titulo = op.titulo(codTitulo);
    if (!titulo) return recusaTitulo(kMsgSemTitulo);
    // One row is the title alone; two or more mean that installments already exist.
    if (op.grupo(*titulo).size() >= 2) return recusaTitulo(kMsgJaGeradas);

    const std::optional<GeraParcelas> condicao = GeraParcelas::daCondicao(banco_, op.transacao(), codCondPag);
    // A condition without terms generates nothing.
    if (!condicao) return ResultadoParcelas::ok();
    const GeraParcelas& divisao = *condicao;
    if (!divisao.primeiraParcelaValida()) return recusaTitulo(GeraParcelas::kMsgPrimeiraParcela);

    const auto& ts = divisao.termos();
    const int total = int(ts.size());
    // No installment of 0,00 or below: refused before anything is written.
    if (!divisao.comporta(titulo->valor)) return recusaTitulo(GeraParcelas::msgNaoComporta(total));
    // valores[0] goes to the title itself and valores[k] to installment k + 1.
    const std::vector<db::Money> valores = divisao.valores(titulo->valor);
    // Days are counted from the title's original due date: 10 March with terms of 30 and 60 days
    // gives 9 April and 9 May. A title without a due date gives installments without one.
    auto vencimento = [&](size_t k) {
        return titulo->vencimento.isValid() ? titulo->vencimento.addDays(ts[k].prazo) : QDate();
    };
    op.execPorCodigo(kAlteraTitulo, titulo->codigo, [&](db::Query& q) {
        q.ParamByName("VALOR").setAsMoney(valores[0]);
        q.ParamByName("DT_VENCIMENTO").setAsDate(vencimento(0));
        q.ParamByName("NUM_ORDEM").setAsString(Num_Ordem(titulo->numero, 1, total));
    });
    for (size_t k = 1; k < ts.size(); ++k)
        op.insereParcela(*titulo, int(k) + 1, total, vencimento(k), valores[k]);
    op.commit();
    return ResultadoParcelas::ok();
}

ResultadoParcelas ParcelasTitulo::provisionar(int codTitulo, const Provisao& provisao) {
    using namespace parcelas_titulo;
    OperacaoTitulo op(banco_, tipo_);
    const auto titulo = op.titulo(codTitulo);
    if (!titulo) return recusaTitulo(kMsgSemTitulo);
    if (op.grupo(*titulo).size() >= 2) return recusaTitulo(kMsgJaGeradas);
    const int total = provisao.quantidade;
    // A quantity of 1 or less succeeds without writing anything.
    if (total <= 1) return ResultadoParcelas::ok();
    for (int k = 2; k <= total; ++k) {
        // Each date is counted from the title's own date and not from the previous installment:
        // from 5 May, 15 days apart, installment 3 falls 2 x 15 days later, on 4 June.
        const QDate& base = titulo->vencimento;
        const QDate vencimento = !base.isValid()       ? QDate()
                                 : provisao.automatico ? GeraParcelas::soma_mes(k - 1, base)
                                                       : base.addDays(qint64(k - 1) * provisao.intervaloDias);
        op.insereParcela(*titulo, k, total, vencimento, titulo->valor);
    }
    // The title keeps its value and date and only becomes installment 1.
    op.execPorCodigo(kNumeraTitulo, titulo->codigo, [&](db::Query& q) {
        q.ParamByName("NUM_ORDEM").setAsString(Num_Ordem(titulo->numero, 1, total));
    });
    op.commit();
    return ResultadoParcelas::ok();
}

int ParcelasTitulo::apagarParcelas(int codTitulo) {
    using namespace parcelas_titulo;
    OperacaoTitulo op(banco_, tipo_);
    op.setOperacao(db::WriteKind::Delete);
    const auto titulo = op.titulo(codTitulo);
    if (!titulo) return 0;
    const std::vector<int> grupo = op.grupo(*titulo);
    // The first installment stays, even when installment 1 itself was deleted from the list.
    const int primeira = grupo.empty() ? titulo->codigo : grupo.front();
    // The kept title is recognised by its code. A row that has vanished meanwhile makes
    // execPorCodigo throw, and none of the deletions is committed.
    for (int cod : grupo)
        if (cod != primeira) op.execPorCodigo(kApagaParcela, cod);
    // The kept title may be another one than `codTitulo`, so it is read and locked here and
    // renumbered from its own NF_FATURA_NUM.
    const auto restante = op.titulo(primeira);
    if (!restante) throw db::DbError(kMsgSemTitulo);
    op.execPorCodigo(kNumeraTitulo, primeira, [&](db::Query& q) {
        q.ParamByName("NUM_ORDEM").setAsString(Num_Ordem(restante->numero, 1, 1));
    });
    op.commit();
    return primeira;
}
