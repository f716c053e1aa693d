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

bool TFCadModelo::Direito_Do_Registro() {
    // A record being inserted, or saved as new by this opening, was let in by the insert right; any other
    // needs the modify right.
    const bool nova = qryTabela.State() == db::DataSetState::Insert ||
                      (insertedKey_.isValid() && qryTabela.Active() && !qryTabela.IsEmpty() &&
                       keyField().Value() == insertedKey_);
    return Direito_Escrita(nova ? db::WriteKind::Insert : db::WriteKind::Modify);
}

bool TFCadModelo::Alteracao_Permitida() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return false;
    if (!Direito_Do_Registro()) return false;
    if (qryTabela.State() != db::DataSetState::Insert && !registroPermitido(keyField().Value())) return false;
    const QString estado = Recusa_Estado();
    if (estado.isEmpty()) return true;
    Mensagem(estado, MessageKind::Alerta);
    return false;
}

bool TFCadModelo::Insercao_Permitida() {
    return Direito_Escrita(db::WriteKind::Insert);
}

bool TFCadModelo::Exclusao_Permitida() {
    if (!Direito_Escrita(db::WriteKind::Delete)) return false;
    return !qryTabela.Active() || qryTabela.IsEmpty() || registroPermitido(keyField().Value());
}

void TFCadModelo::checkWrite(const db::Query* query, db::WriteKind kind) {
    // A row of the record's own (a line, an installment, a volume, written on the editor's transactions)
    // changes the record shown. Any other write of its actions asks the screen's right of its kind.
    const bool propria = query && query != &qryTabela && query->transaction() &&
                         query->transaction()->guard() == this && qryTabela.Active() && !qryTabela.IsEmpty();
    if (!propria) {
        TFCadBasicoModelo::checkWrite(query, kind);
        return;
    }
    if (!Direito_Do_Registro()) db::Abort();
}
