/*
 * Adapts the record editor to child records: showing and closing wrap the base handlers, while
 * posting and key handling replace them.
 */
#include "CadSubModeloU.h"

#include "GlobaisU.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

TFCadSubModelo::TFCadSubModelo(QWidget* parent) : TFCadModelo(false, parent) {
    recordsHistory = false;
}

void TFCadSubModelo::FormShow() {
    // A child editor never touches a list's flags.
    Estado_Lista = nullptr;
    TFCadModelo::FormShow();
}

void TFCadSubModelo::FormClose() {
    // Restored after the base close, so nothing that handler writes to Registro_Alterado outlasts
    // it.
    const int kept = Registro_Alterado;
    TFCadModelo::FormClose();
    Registro_Alterado = kept;
}

void TFCadSubModelo::acFecharExecute() {
    commitRetaining();
    commitRetaining();
    CloseForm();
}

void TFCadSubModelo::spFecharClick() {
    CloseForm();
}

void TFCadSubModelo::qryTabelaBeforePost() {
    // Must come first: an empty required field stops the post before a key is generated.
    checkRequiredFields();
    generateKey();
}

bool TFCadSubModelo::FormKeyPress(QKeyEvent* e) {
    const bool edits = isTypedCharacter(e) || e->matches(QKeySequence::Paste) ||
                       e->matches(QKeySequence::Cut) || e->key() == Qt::Key_Backspace ||
                       e->key() == Qt::Key_Delete;
    if (edits && !beginEditOnTyping(e)) return true;
    // Skips TFCadModelo's own key handling; a refused edit never gets this far.
    return TFCadBasicoModelo::FormKeyPress(e);
}

void TFCadSubModelo::contextMenuEvent(QContextMenuEvent* e) {
    // An ignored event is offered by Qt to the parent widget.
    e->ignore();
}
