#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace db {
class Transaction;
}

// Rules of the appointments (TBL_AGENDA) that the editor, the list, the print and the document editors of
// other subsystems share. No widgets here: other subsystems include this header to add reminders.

// Day number 0 (30/12/1899 00:00): the end stored for an appointment without one.
QDateTime Dia_Zero();
// True for NULL, an invalid moment and day number 0: no date.
bool Sem_Data(const QVariant& value);

// The 18 lead-time texts, in the order the editor offers them.
const QStringList& Tempos_Antes();
// The alarm moment for a lead-time text: the start minus the lead time (minutes and hours in seconds,
// days as whole days); nullopt for a text that is none of the 18.
std::optional<QDateTime> Momento_Alarme(const QString& tempoAntes, const QDateTime& inicio);

// Origin codes (ORIGEM): 1 calendar, 2 service order, 3 purchase, 4 sale, 5 budget, 6 movement,
// 7 goods entry or return, 8 factoring contract, 9 borderô; 0 or none is a local appointment.
QString Nome_Origem(int origem);
// The editor class "Visualiza" opens for an origin code; empty when there is none.
QString Classe_Origem(int origem);
// The origin strip: "Origem do lembrete: Local", "Origem do lembrete (name)" or with "de número " + key.
// `visualiza` tells whether the origin can be opened (a code above 1 with a key above 0).
QString Texto_Origem(const QVariant& origem, const QVariant& chOrigem, bool* visualiza = nullptr);
// What a document editor writes into DESCRICAO for its reminder (codes 1 to 5 and 7 to 9; the movement
// editor writes its own texts).
QString Descricao_Origem(int origem, int chOrigem);

// A reminder for a document: what its creator passes.
struct Lembrete {
    int origem = 0;
    int chOrigem = 0;
    QVariant cliente;      // CH_COD_CLIENTE, when the document has a contact
    QVariant veiculo;      // CHVEICULO (service orders only)
    QVariant codMovimento; // COD_MOVIMENTO (financial movements only)
    QString descricao;     // DESCRICAO; empty takes Descricao_Origem
    QDateTime inicio;      // start and alarm; invalid takes now
    QString tipo = QStringLiteral("Memorando");
};

// Inserts the reminder on the caller's transaction, owned by Cod_Usuario, of its kind, alarm on,
// pending, lead time "Na hora do evento", created now; commits keeping the transaction open and returns
// its COD_AGENDA. The caller posts its document first.
int Agenda_Origem(db::Transaction& transaction, const Lembrete& lembrete);
// Opens the appointment editor on a reminder just added, without navigation, "Novo" and "Excluir".
// Returns false when the editor is not available or was refused; `gravado` tells whether it was saved.
bool Abre_Lembrete(int codAgenda, bool* gravado = nullptr);
