#pragma once

#include "ProcedureHistoryList.h"

// Every order line in which one service was sold, newest first.
class TFLtHistServico : public ProcedureHistoryList {
    Q_OBJECT
    Q_PROPERTY(int Cod_Servico MEMBER Cod_Servico)
public:
    TFLtHistServico();
    static const ListSpec& Spec();

    int Cod_Servico = 0;

protected:
    int itemFixo() const override { return Cod_Servico; }
};
