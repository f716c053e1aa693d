#pragma once

#include "GrupoTributarioEditor.h"

// An IPI tax group: the output and input CST with their rates.
class TFCadGrupoTribIpi : public GrupoTributarioEditor {
    Q_OBJECT
public:
    TFCadGrupoTribIpi();
    static const EditorSpec& Spec();

    ui::DbEdit* edDescricao;
    ui::DbLookupCombo* cbCstSaida;
    ui::DbLookupCombo* cbCstEntrada;
    ui::DbEdit* edPorcSaida;
    ui::DbEdit* edPorcEntrada;
};
