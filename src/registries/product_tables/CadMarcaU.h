#pragma once

#include "CadModeloU.h"

class QPushButton;

// A product brand; a repeated description is refused at save.
class TFCadMarca : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(bool Bloqueia_Produtos MEMBER Bloqueia_Produtos)
public:
    TFCadMarca();
    static const EditorSpec& Spec();

    bool Bloqueia_Produtos = false; // set by the brand-product links window

    ui::DbEdit* edCodigo;
    ui::DbEdit* edDescricao;
    QPushButton* btnProdutos;

    void btnProdutosClick();

protected:
    void FormShow() override;
    void qryTabelaBeforePost() override;
};
