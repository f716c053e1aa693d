/*
 * Restricts the base list window twice over: FormShow takes the buttons away, and the click
 * handlers refuse the same actions when they are reached by another way.
 */
#include "ListaCodigosNacionais.h"

#include <QToolButton>

ListaCodigosNacionais::ListaCodigosNacionais(const ListSpec& spec, bool editar)
    : TFLtModelo(spec), editar_(editar) {}

void ListaCodigosNacionais::FormShow() {
    TFLtModelo::FormShow();
    spIncluir->hide();
    spIncluir->setEnabled(false);
    spExcluir->hide();
    spExcluir->setEnabled(false);
    if (!editar_) {
        spEditar->hide();
        spEditar->setEnabled(false);
    }
}

void ListaCodigosNacionais::spIncluirClick() {}

void ListaCodigosNacionais::spEditarClick() {
    // Without editar_ the call ends here and no editor is opened.
    if (editar_) TFLtModelo::spEditarClick();
}

void ListaCodigosNacionais::spExcluirClick() {}
