#pragma once

#include <QString>

// The refresh flags, general filter and paging state of one list window. Each list owns its own; the
// editor a list opens writes into its opener's (never into another list's).
struct TListaEstado {
    QString Lista_Refiltrar;      // "S": re-apply the filter after the editor returns
    QString Lista_Registro_Salvo; // "S": a post happened in the editor
    QString Texto_Filtro_Geral;   // condition of the general filter
    bool Lista_Paginando = false;
};
