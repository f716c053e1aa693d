#pragma once

class RowButtons;
namespace db {
class Query;
}

// The nine buttons of the NF-e's volume and seal grids: while the grid's row is being inserted or edited
// only "Salvar" and "Cancelar" are enabled, otherwise every button but those two.
void NfeHabilitaBotoes(RowButtons& botoes, const db::Query& linhas);
