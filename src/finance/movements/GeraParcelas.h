#pragma once

#include "GeralU.h"
#include "Money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Database;
class Transaction;
} // namespace db

// One term of a payment condition, in PRAZO order.
struct TermoCondicao {
    int prazo = 0;        // days after the billing date
    db::Money percentual; // share of the value, in percent
    db::Money juros;      // JUROS_PORC for "A", JUROS_PORC_DESC for "D", 0 otherwise
};

// The split of one item of installment 1 over the terms of a payment condition. Every step is rounded
// once to cents (as RoundN does, computed exactly):
// - term 1: v = R(P1/100 x u); "A": R((1 + J1/100) x v); "D": v - R(J1/100 x v);
// - term k >= 2, rebuilt from term 1's value w: base "A" R(w / (1 + J1/100)), "D" R(w x 100 / (100 - J1)),
//   else w; v = R(base x Pk / P1); then term k's interest as in term 1.
// When the percentages total exactly 100.00, the last term takes the remainder, so the terms add up to
// R(u) ("N"), R(sum of u x Pk/100 x (1 + Jk/100)) ("A") or R(sum of u x Pk/100 x (1 - Jk/100)) ("D").
class GeraParcelas {
public:
    enum class TipoJuros { Nenhum, Adicional, Desconto };

    GeraParcelas(TipoJuros tipo, std::vector<TermoCondicao> termos);
    // TBL_CONDPAG.TIPO: "A", "D"; anything else is no interest.
    static TipoJuros tipoDe(const QString& tipo);
    // The terms of condition `codCondPag` read on `t`, in PRAZO order; empty when it has none.
    static std::optional<GeraParcelas> daCondicao(db::Database& banco, db::Transaction& t, int codCondPag);
    // What the split of a document's value `valor` over condition `codCondPag` adds up to, its terms'
    // interest or discount applied; empty when the condition cannot split it or, with `umTermo`, has more
    // than one term.
    static std::optional<db::Money> totalDaCondicao(db::Database& banco, db::Transaction& t, int codCondPag,
                                                    db::Money valor, bool umTermo);

    TipoJuros tipo() const { return tipo_; }
    const std::vector<TermoCondicao>& termos() const { return termos_; }
    // False when term 1 has no share or its interest makes rebuilding the later terms a division by
    // zero (a 100 % discount).
    bool primeiraParcelaValida() const;
    bool totalizaCem() const;
    // The value of an item of installment 1 (before generation) in each term, in order.
    std::vector<db::Money> valores(db::Money valorItem) const;
    // The value before generation whose split gives exactly `parcelas` (one per term, in order), the one
    // nearest the value rebuilt from term 1; empty when no value splits into them.
    std::optional<db::Money> valorAntes(const std::vector<db::Money>& parcelas) const;
    // Whether every term of the split of `valorItem` is above zero.
    bool comporta(db::Money valorItem) const;

    // The date moved by a number of months, the day clamped to the last day of the month reached.
    static QDate soma_mes(int meses, const QDate& data);

    // A split with an installment of 0,00 or below.
    static QString msgNaoComporta(int parcelas) {
        return "O valor não comporta " + QString::number(parcelas) +
               (parcelas == 1 ? " parcela." : " parcelas.");
    }

    static inline const QString kMsgPrimeiraParcela =
        "Não é possível gerar as parcelas: a primeira parcela da condição tem percentual zero ou desconto "
        "de 100%!";

private:
    qint64 comJuros(qint64 centavos, qint64 jurosCentesimos) const;

    TipoJuros tipo_;
    std::vector<TermoCondicao> termos_;
};

// How a provision numbers and dates its installments.
struct Provisao {
    bool automatico = true; // "Automático (30 dias)": one month apart; else `intervaloDias` apart
    int intervaloDias = 30;
    int quantidade = 1; // "Qtd. Parc.": the total wanted on a lone installment 1, else the count added
};

// What an operation on a group of installments did: done, or refused with the message to show.
struct ResultadoParcelas {
    enum class Foco { Nenhum, Condicao };
    bool feito = false;
    QString mensagem;
    MessageKind tipo = MessageKind::Alerta;
    Foco foco = Foco::Nenhum; // where the editor puts the focus after the message
    static ResultadoParcelas ok() { return {true, {}, MessageKind::Informacao, Foco::Nenhum}; }
};

// What "Excluir Parcelas" did, or what it needs before it deletes.
struct ExclusaoParcelas {
    enum class Estado { Feita, Recusada, Confirmar };
    Estado estado = Estado::Feita;
    int apagadas = 0;  // Feita: installments deleted
    QString mensagem;  // Recusada: the message to show
    db::Money mantido; // Confirmar: the value the movement keeps (installment 1's)
    db::Money total;   // Confirmar: what the group's live installments add up to now
    // Confirmar: the question naming both.
    QString pergunta() const;
    static ExclusaoParcelas recusa(const QString& texto) { return {Estado::Recusada, 0, texto, {}, {}}; }
};

// The installments of a movement group (TBL_MOVIMENTO rows of one CH_MOV_PARC1, TBL_ITENS_MOV items)
// generated from installment 1 after its header was saved. Each operation runs in its own transaction
// and commits all or nothing; a database error rolls it back and is thrown. Given the caller's
// transaction, the operations run on it and commit nothing: the caller commits or rolls back.
class ParcelasMovimento {
public:
    explicit ParcelasMovimento(db::Database& banco) : banco_(banco) {}
    ParcelasMovimento(db::Database& banco, db::Transaction& transacao)
        : banco_(banco), externa_(&transacao) {}

    // Splits installment 1's items over the terms of condition `codCondPag` into installments 1..n.
    ResultadoParcelas gerarPorCondicao(int codMovimento, int codCondPag);
    // Copies installment 1 whole into further installments, monthly or `intervaloDias` apart.
    ResultadoParcelas provisionar(int codMovimento, const Provisao& provisao);
    // Deletes every live installment of the group but installment 1, with all their items. A split the
    // group's condition made goes back into installment 1. Refused, naming them, while an installment of
    // the group is settled. When nothing goes back and the installments deleted carry a value, it deletes
    // only when `mantidoAceito` is installment 1's value as stored now; otherwise it writes nothing and
    // asks for it (Confirmar).
    ExclusaoParcelas excluirParcelas(int codMovimento, std::optional<db::Money> mantidoAceito = std::nullopt);
    // Keeps on installment 1 the value its group's installments were generated from and what they added
    // up to then (VALOR_GERACAO, TOTAL_GERACAO): written by a split over a condition, by "Excluir
    // Parcelas" (installment 1 alone) and by a document's hand-off. What is changed on an installment
    // later (interest, a discount, a copy) leaves them as they are.
    static void gravaGeracao(db::Transaction& t, int codParcela1, db::Money valor, db::Money total);

    static inline const QString kMsgSemCondicao = "Defina a condição de pagamento.";
    static inline const QString kMsgJaGeradas =
        "Este movimento já possui parcelas geradas. Para gerar novas parcelas deverá primeiro excluir as "
        "parcelas existentes!!!";
    static inline const QString kMsgSemMovimento =
        "O movimento não foi encontrado: ele pode ter sido excluído por outra estação.";
    static inline const QString kMsgNaoParcela1 = "As parcelas só podem ser geradas a partir da parcela 1.";
    static inline const QString kMsgSemTermos = "A condição de pagamento não possui parcelas cadastradas.";

private:
    // The origin document's paid state follows the group here, inside the operation's transaction,
    // before it commits.
    void atualizaSituacaoDocumento(db::Transaction& t, int codParcela1);

    db::Database& banco_;
    db::Transaction* externa_ = nullptr;
};
