#pragma once

#include "LtModeloU.h"

// The counter's product lookups: active products with their prices and the stock of each, one window in
// four configurations that differ in the columns shown and highlighted. Nothing is written from here.
class TFLtProdutopesquisa : public TFLtModelo {
    Q_OBJECT
public:
    enum class Consulta { Varejo, Atacado, VarejoAtacado, Estoque };

    explicit TFLtProdutopesquisa(Consulta consulta);
    static ListSpec spec(Consulta consulta);

    const Consulta consulta;

    void spFiltrarClick() override;
    void sp_filtrorapidoClick() override;
};

class TFLtProdutopesquisa_varejo : public TFLtProdutopesquisa {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtProdutopesquisa_varejo() : TFLtProdutopesquisa(Consulta::Varejo) {}
};

class TFLtProdutopesquisa_atacado : public TFLtProdutopesquisa {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtProdutopesquisa_atacado() : TFLtProdutopesquisa(Consulta::Atacado) {}
};

class TFLtProdutopesquisa_varejo_atacado : public TFLtProdutopesquisa {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtProdutopesquisa_varejo_atacado() : TFLtProdutopesquisa(Consulta::VarejoAtacado) {}
};

class TFLtProdutopesquisa_estoque : public TFLtProdutopesquisa {
    Q_OBJECT
public:
    static const ListSpec& Spec();
    TFLtProdutopesquisa_estoque() : TFLtProdutopesquisa(Consulta::Estoque) {}
};
