/*
 * Builds a small dialog, numbered 903, with two line edits that no query backs.
 */
#include "CadBasicoExemploU.h"

#include "FieldGrid.h"

#include <QLineEdit>

TFCadBasicoExemplo::TFCadBasicoExemplo() {
    setWindowTitle("Associação de Produtos");
    Tag = 903;
    FieldGrid grid(Panel2);
    edPrimeiro = grid.add("Primeiro:", new QLineEdit);
    edSegundo = grid.add("Segundo:", new QLineEdit);
}
