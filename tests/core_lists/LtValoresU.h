#pragma once

#include "LtExemploU.h"

// A list (screen 953) over the scratch table TBL_LT_VALOR: seven amount columns formatted "#,###,##0.00" (the
// third a double), a rate formatted "0.00", a date and a note.
class TFLtValores : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    // Without `filtros` the list keeps the base's hidden filter toolbar.
    explicit TFLtValores(bool filtros = true);
};

// The example list with the base's quick filter (the example itself only counts F12 presses).
class TFLtExemploRapido : public TFLtExemplo {
    Q_OBJECT
public:
    explicit TFLtExemploRapido(int screen = 951, const QString& caption = "Listagem de Exemplos Rápida")
        : TFLtExemplo(screen, caption) {}

protected:
    void sp_filtrorapidoClick() override { TFLtModelo::sp_filtrorapidoClick(); }
};
