#pragma once

#include "Money.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Transaction;
}

// The rules of a movement that need no window: what each origin code means to the editor, the
// soft deletion of an installment and the note on the item change log.
namespace movimento {

// Calendar requests, never stored: a new expense or revenue of a day.
inline constexpr int kCalendarioDespesa = 5;
inline constexpr int kCalendarioReceita = 6;
// Settled on the opener's account.
inline constexpr int kFormaPagBordero = 13;
// Made without being seen.
inline constexpr int kSecBordero = 14;

struct ColunaOrigem {
    QString campo;
    QString titulo;
};

// The origin page of an origin code: title, statement (:cod_mov the group key, :cod CH_ORIGEM) and
// columns. Empty statement for codes without a document.
struct PaginaOrigem {
    QString titulo;
    QString sql;
    QList<ColunaOrigem> colunas;
};

// TBL_CONFIG item of the default item account of a prefilled movement; empty when the code has none.
QString Item_Conta_Padrao(int origem);
// The same for the movement of one document: a sale that sends goods back to the supplier (TIPO_SAIDA
// "D") books its money on the goods-return account (CONTA_PD_DEVOLUCAO), never on sales.
QString Item_Conta_Documento(db::Transaction& t, int origem, int chOrigem);
// The refusal of deleting a movement of this origin; empty when it may be deleted.
QString Recusa_Exclusao(int origem);
// The same for deleting one of its items.
QString Recusa_Exclusao_Item(int origem);
PaginaOrigem Pagina_Origem(int origem);

// An amount in whole units, halves to the even unit (10,50 gives 10; 11,50 gives 12).
qint64 Unidades_Inteiras(db::Money valor);
// Whether an item change from `antes` to `depois` goes into the change log's note.
bool Alteracao_Anotada(db::Money antes, db::Money depois);

// The other movement of a transfer between accounts (CH_MOV_TRANSFERENCIA), deleted or not; 0 for a
// movement that is not one of a pair.
int Par_Transferencia(db::Transaction& t, int codMovimento);
// Soft-deletes the installment and its live items together (EXCLUSAO "S", the moment and the user),
// without committing; a transfer's other movement goes with it. Throws when the installment is no
// longer live (deleted by another workstation).
void Exclui_Parcela(db::Transaction& t, int codMovimento, int usuario, const QDateTime& quando);

// Names the newest log row of the item: TIPO by the installment's settled state and the user.
// False when the item has no log row.
bool Anota_Alteracao(db::Transaction& t, int codItem, bool baixado, int usuario);

} // namespace movimento
