/*
 * Turns edits into boxes that only show a value: one function adds a new unbound edit to a grid,
 * the other locks bound edits already built.
 */
#include "CaixasLeitura.h"

#include "DbEdit.h"
#include "FieldGrid.h"
#include "GeralU.h"

#include <QLineEdit>

QLineEdit* caixaInformativa(FieldGrid& grid, const QString& label, const QString& name, bool beside) {
    auto* e = grid.add(label, new QLineEdit, beside);
    e->setObjectName(name);
    Desabilita_Edit(e);
    return e;
}

void caixasSoLeitura(std::initializer_list<ui::DbEdit*> caixas) {
    for (ui::DbEdit* e : caixas) {
        e->link().setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
}
