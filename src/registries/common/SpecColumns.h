#pragma once

#include "DbGrid.h"
#include "LtModeloU.h"

// Shows in a list's grid only the columns its spec names, in the spec's order.
inline void showSpecColumns(TFLtModelo* list, const ListSpec& spec) {
    QList<ui::GridColumn> columns;
    for (const ListColumn& c : spec.columns)
        columns << ui::GridColumn{c.field, c.label, c.width, {}, {}};
    list->Grid1->setColumns(columns);
}
