#pragma once

#include "ProcedureHistoryList.h"

// Every document line of one product (purchases, service orders, sales), newest first.
class TFLtHistProduto : public ProcedureHistoryList {
    Q_OBJECT
    Q_PROPERTY(int Cod_Produto MEMBER Cod_Produto)
public:
    TFLtHistProduto();
    static const ListSpec& Spec();

    int Cod_Produto = 0;

protected:
    int itemFixo() const override { return Cod_Produto; }
};
