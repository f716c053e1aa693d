#include "CadModeloU.h"

#include "GeralU.h"

// The record editor's gate: what the group's rights on the screen, the rows it may work on and the state of
// the record shown let a button, a key, a grid or a dialog of the editor write.

QString TFCadModelo::Recusa_Registro(const QVariant&) {
    return {};
}

bool TFCadModelo::registroPermitido(const QVariant& key) {
    if (!key.isValid() || key.isNull()) return true;
    const QString recusa = Recusa_Registro(key);
    if (recusa.isEmpty()) return true;
    Mensagem(recusa, MessageKind::Alerta);
    return false;
}

void TFCadModelo::refuseForbiddenRecord() {
    // A new record has no key of its own yet; the insert right answers for it.
    if (qryTabela.State() != db::DataSetState::Edit) return;
    if (!registroPermitido(keyField().Value())) db::Abort();
}

Direito TFCadModelo::Direito_Registro() {
    // A record being inserted, or saved as new by this opening, was let in by the insert right; any other
    // needs the modify right.
    const bool nova = qryTabela.State() == db::DataSetState::Insert ||
                      (insertedKey_.isValid() && qryTabela.Active() && !qryTabela.IsEmpty() &&
                       keyField().Value() == insertedKey_);
    return {Tela_Direitos(), nova ? db::WriteKind::Insert : db::WriteKind::Modify};
}

bool TFCadModelo::Alteracao_Permitida() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return false;
    if (qryTabela.State() != db::DataSetState::Insert && !registroPermitido(keyField().Value())) return false;
    const QString estado = Recusa_Estado();
    if (estado.isEmpty()) return true;
    Mensagem(estado, MessageKind::Alerta);
    return false;
}

bool TFCadModelo::Exclusao_Permitida() {
    return !qryTabela.Active() || qryTabela.IsEmpty() || registroPermitido(keyField().Value());
}

QList<Direito> TFCadModelo::Direitos_Gravacao() {
    if (!isEditing()) return {};
    return {Direito_Registro()};
}

QList<Direito> TFCadModelo::Direitos_Exclusao() {
    return {{Tela_Direitos(), db::WriteKind::Delete}};
}

Direito TFCadModelo::Direito_Da_Escrita(const db::Write& write) {
    // what its code declared holds; any other row written on the editor's transactions but the record's own
    // (a line, an installment, a volume) changes the record shown
    const bool propria = !write.declared && write.query && write.query != &qryTabela &&
                         write.query->transaction() && write.query->transaction()->guard() == this &&
                         qryTabela.Active() && !qryTabela.IsEmpty();
    if (!propria) return TFCadBasicoModelo::Direito_Da_Escrita(write);
    return Direito_Registro();
}
