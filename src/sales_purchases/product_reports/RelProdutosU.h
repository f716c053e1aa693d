#pragma once

#include "RelModeloU.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RadioChoice;

// The product filter shared by the product list, the stock valuation and the two price lists: group,
// sub-group, category, situation, stock conditions and order. "OK" builds the query and previews the
// member's print.
class ProductFilterDialog : public TFRelModelo {
    Q_OBJECT
public:
    RadioChoice* rgGrupo;
    QRadioButton* Grupo_todos;
    QRadioButton* Grupo_Selecionar;
    QComboBox* cbgrupo;
    RadioChoice* rgSubGrupo;
    QRadioButton* SubGrupo_todos;
    QRadioButton* SubGrupo_Selecionar;
    QComboBox* cbSubGrupo;
    RadioChoice* rgCategoria;
    QRadioButton* Categ_Todas;
    QRadioButton* Categ_Selecionar;
    QLineEdit* edCategoria;
    RadioChoice* rgSituacao;
    QRadioButton* rbSituacaoAtivo;
    QRadioButton* rbSituacaoInativo;
    QRadioButton* rbSituacaoTodos;
    QCheckBox* cbAbaixoEstMin;
    QCheckBox* cbEstMenorZero;
    QComboBox* Cb_Ordem;
    QPushButton* Botao_Des;
    QPushButton* Botao_Asc;
    QString Ordem; // "" or "Desc"

    db::Query qryGrupo;
    db::Query qrySubGrupo;

    void spOkClick() override;
    // Builds qryPrincipal from the controls; false (after telling the user) when a choice is missing.
    bool Monta_SQL();

protected:
    ProductFilterDialog(int screen, const QString& caption);
    // Previews the member's print over the open qryPrincipal.
    virtual void Imprime() = 0;
    void FormShow() override;
    void FormClose() override;

private:
    void updateInputs();
};

class TFRelProdutos : public ProductFilterDialog {
    Q_OBJECT
public:
    TFRelProdutos();
    static constexpr int kScreen = 183;

protected:
    void Imprime() override;
};

class TFRelAvaliacaoProdutos : public ProductFilterDialog {
    Q_OBJECT
public:
    TFRelAvaliacaoProdutos();
    static constexpr int kScreen = 212;

protected:
    void Imprime() override;
};

class TFRelProdutosVarejo : public ProductFilterDialog {
    Q_OBJECT
public:
    TFRelProdutosVarejo();
    static constexpr int kScreen = 189;

protected:
    void Imprime() override;
};

class TFRelProdutosAtacado : public ProductFilterDialog {
    Q_OBJECT
public:
    TFRelProdutosAtacado();
    static constexpr int kScreen = 188;

protected:
    void Imprime() override;
};
