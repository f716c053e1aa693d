/*
 * Keeps the editor on record 1 in edit mode, and disables insertion and deletion again after the
 * base class handles each state change.
 */
#include "SingleRowEditor.h"

#include <QAction>
#include <QToolButton>

SingleRowEditor::SingleRowEditor(QWidget* parent) : TFCadModelo(false, parent) {
    spIncluir->hide();
    spExcluir->hide();
}

void SingleRowEditor::FormShow() {
    Inclusao = false;
    Cod_Registro = 1;
    TFCadModelo::FormShow();
}

void SingleRowEditor::dsTabelaStateChange() {
    TFCadModelo::dsTabelaStateChange();
    acIncluir->setEnabled(false);
    acExcluir->setEnabled(false);
}
