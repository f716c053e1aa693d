/*
 * Derives the buttons' state from the query's state alone and remembers nothing, so it must be
 * called again whenever that state changes.
 */
#include "NfeGradeBotoes.h"

#include "Query.h"
#include "RowButtons.h"

#include <QToolButton>

void NfeHabilitaBotoes(RowButtons& b, const db::Query& linhas) {
    const bool pendente =
        linhas.State() == db::DataSetState::Insert || linhas.State() == db::DataSetState::Edit;
    for (QToolButton* t : {b.primeiro, b.anterior, b.proximo, b.ultimo, b.incluir, b.editar, b.excluir})
        t->setEnabled(!pendente);
    b.salvar->setEnabled(pendente);
    b.cancelar->setEnabled(pendente);
}
