#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace db {
class Query;
}

// The state of a title as the titles list and the cheques report read it. The editor keeps "AB"/"OK" in
// SITUACAO and the collection state in STATUS and SEMFUNDO; older rows carry "PD", "SF" or "RP" in
// SITUACAO. One rule decides for both:
//   "OK" when SITUACAO is "OK"; else "SF" when SITUACAO is "SF" or SEMFUNDO "S"; else "RP" when SITUACAO
//   or STATUS is "RP"; else "PD" when SITUACAO is "PD", or "AB" with STATUS "PD"; else none ("").
namespace SituacaoCheque {

inline const QString Baixado = QStringLiteral("OK");
inline const QString SemFundo = QStringLiteral("SF");
inline const QString Repassado = QStringLiteral("RP");
inline const QString PreDatado = QStringLiteral("PD");

QString classifica(const QString& situacao, const QString& status, const QString& semFundo);
// The same rule as an SQL condition over the columns of `alias` (nulls read as empty); "" gives the rows
// of no state. Any other code is refused with std::invalid_argument.
QString condicao(const QString& codigo, const QString& alias = QStringLiteral("A"));

// The STATUS of a title whose receivable is open again or taken away, as an SQL expression over the row
// an UPDATE of TBL_CHEQUE writes: an extended title ("PO") stays extended, also when the settlement ("DP")
// undone came after its extension (its latest state before "DP" in TBL_CHEQUE_HIST); any other is "PD".
QString statusReaberto();

// The "Origem" text of a title in the titles list; `termoProfissional` names the workers of origin 8.
QString origemLista(int origem, const QVariant& chOrigem, const QString& termoProfissional);
// The origin text of a title in the cheques report: its movement first, else its document.
QString origemRelatorio(int origem, const QVariant& chOrigem, const QVariant& chMovimento);

} // namespace SituacaoCheque

// The four totals of the cheques report: each row's value, rounded to the cent, added to the total of
// its state; a row of no state adds to none.
class TotaisCheque {
public:
    void zera() { totais_ = {}; }
    void soma(const QString& estado, db::Money valor);
    // "OK", "SF", "PD" or "RP"; 0 for any other code.
    db::Money total(const QString& estado) const;
    // The total in the format "#.00" (",00" for none).
    QString texto(const QString& estado) const;

private:
    static int indice(const QString& estado);
    std::array<db::Money, 4> totais_{};
};

// The statement of the cheques report: the dialog's choices in, SQL text with every name, number and
// date bound as a parameter out.
struct ChequeRelatorioSql {
    enum class Situacao { Todos, SemFundo, PreDatados, Baixados, Repassados };
    enum class Tipo { Todos, Debito, Credito };
    enum class Ordem { Nenhuma = -1, DataPrevista, Numero, Cliente };
    struct Escolhas {
        std::optional<QString> cliente; // the contact's name: every contact bearing it
        std::optional<QString> numero;
        Tipo tipo = Tipo::Todos;
        Situacao situacao = Situacao::Todos;
        QDate inicio, fim; // used by "Pré-Datados" and "Baixados" only
        Ordem ordem = Ordem::Nenhuma;
        bool descendente = false;
    };

    QString sql;
    QList<QPair<QString, QVariant>> params;

    // The period applies to this situation.
    static bool usaPeriodo(Situacao s) { return s == Situacao::PreDatados || s == Situacao::Baixados; }
    static ChequeRelatorioSql monta(const Escolhas& e);
    // Sets the statement on the (closed) query and binds the parameters.
    void applyTo(db::Query& query) const;
};
