#pragma once

#include "ItemPicker.h"

// "Seleção de Produtos / Peças": active products by group, sub-group and category, the price column
// following Tipo_Preco.
class TFSelecProduto : public ItemPicker {
    Q_OBJECT
    Q_PROPERTY(QString Tipo_Preco MEMBER Tipo_Preco)
    Q_PROPERTY(int Cod_Grupo_Produto MEMBER Cod_Grupo_Produto)
public:
    TFSelecProduto();

    QString Tipo_Preco;
    int Cod_Grupo_Produto = 0;

protected:
    void FormShow() override;
    QString listSql() const override;
    void formatList() override;
};
