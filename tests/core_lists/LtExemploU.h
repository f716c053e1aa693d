#pragma once

#include "LtModeloU.h"

// The example list over the scratch table TBL_LT_EXEMPLO, written as the program's lists are: its spec.
// With `filtros` false it keeps the base's hidden filter toolbar (no paging).
class TFLtExemplo : public TFLtModelo {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    explicit TFLtExemplo(int screen = 950, const QString& caption = "Listagem de Exemplos",
                         bool filtros = true);

    QString fixo; // the fixed condition the list sets when shown
    int quickFilterClicks = 0;

protected:
    void FormShow() override;
    void sp_filtrorapidoClick() override { ++quickFilterClicks; }
};

// A second list class, so two different lists can be open at once.
class TFLtExemploDois : public TFLtExemplo {
    Q_OBJECT
public:
    TFLtExemploDois() : TFLtExemplo(952, "Listagem de Exemplos Dois") {}
};
