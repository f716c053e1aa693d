#include "DatabaseRefusal.h"

#include "DbError.h"
#include "RaisedException.h"

#include <QApplication>

const QString DatabaseRefusal::kVinculado =
    "Não é possível excluir este registro pois ele está vinculado a outros lançamentos no Banco de Dados.";
const QString DatabaseRefusal::kAlteradoEmOutraEstacao =
    "A alteração não foi gravada porque o registro foi alterado em outra estação depois de lido aqui.";
const QString DatabaseRefusal::kExcluidoEmOutraEstacao =
    "A alteração não foi gravada porque o registro foi excluído em outra estação depois de lido aqui.";

DatabaseRefusal DatabaseRefusal::of(const db::DbError& e) {
    // a row written with a reference to a row that is gone is no refused deletion
    if (e.isForeignKeyViolation() && !e.message().contains("reference target does not exist"))
        return {kVinculado, MessageKind::Alerta};
    const QString frase = db::raisedText(e);
    if (!frase.isEmpty()) return {frase, MessageKind::Alerta};
    // the dataset's bare words for a save that touched no row; a sentence of ours stays as written
    if (e.isRecordGone() && e.message().startsWith(QStringLiteral("Registro alterado")))
        return {e.isRecordChanged() ? kAlteradoEmOutraEstacao : kExcluidoEmOutraEstacao, MessageKind::Alerta};
    return {e.message(), MessageKind::Erro};
}

void DatabaseRefusal::tell(const db::DbError& e) {
    const DatabaseRefusal r = of(e);
    Mensagem(r.text, r.kind);
}

void DatabaseRefusal::tellDeletion(const db::DbError& e) {
    QApplication::beep();
    tell(e);
}
