#pragma once

#include "DbGrid.h"
#include "LtModeloU.h"

// Read-only history lists: no editing buttons, no quick or custom filter; the filter panel and paging as
// in every list.
inline void historyListButtons(TFLtModelo* f) {
    f->spIncluir->hide();
    f->spEditar->hide();
    f->spExcluir->hide();
    f->sp_filtrorapido->setEnabled(false);
    f->spFiltrar->hide();
}
