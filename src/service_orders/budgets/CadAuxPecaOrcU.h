#pragma once

#include "CadAuxPecaOSU.h"

class TFCadOrcamento;

// "Peça do Orçamento": the part-line window on the budget's part list, without measures. Every search
// first puts the line in edit; a product found takes the budget's defaults; groups "U" and "F" do not
// type the unit price.
class TFCadAuxPecaOrc : public TFCadAuxPecaOS {
    Q_OBJECT
public:
    explicit TFCadAuxPecaOrc(TFCadOrcamento& orcamento);

protected:
    void aplicaGrupo() override;
    void produtoEncontrado() override;

private:
    TFCadOrcamento& orcamento_;
};
