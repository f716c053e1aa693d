#pragma once

#include "CadModeloU.h"
#include "QueryTableModel.h"

class QLabel;
class TLookupField;
namespace ui {
class DbGrid;
}

// What differs between the supplier links and the brand links of products.
struct VinculoProdConfig {
    EditorSpec spec;        // record set of one fixed partner, table, key and generator
    QString parceiroCampo;  // the partner's key column (CHFORNECEDOR, CHMARCA)
    QString parceiroRotulo; // "Fornecedor", "Marca"
    QString parceiroParam;  // the record set's parameter of the partner
    QString parceiroTabela; // where the partner's name is looked up
    QString parceiroDescricao;
    QString parceiroPesquisa; // search, %1 the LIKE pattern
    QString parceiroTitulo;   // caption of the partner's pick list
    QString parceiroEditor;   // the partner's editor and the opener field that locks its way back here
    QString parceiroBloqueia;
    QString produtoBloqueia; // the product editor's field that locks its way back here
    QString duplicadoSql;    // :PARCEIRO, :PRODUTO, :CODIGO
    bool preco = false;
    QList<ui::GridColumn> colunas;
    // By fixed partner: [0] the partner, [1] the product.
    QString titulo[2], tituloGrade[2], duplicado[2];
};

// The links of one fixed partner with the other side (a supplier's or a brand's products, or a product's
// suppliers or brands): the fixed partner's edit locked, the other one searched or included, the pair
// kept unique.
class TFCadVinculoProd : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(QVariant Cod_Vinculo MEMBER Cod_Vinculo)
    Q_PROPERTY(bool Modo_Produto MEMBER Modo_Produto)
public:
    explicit TFCadVinculoProd(const VinculoProdConfig& config);

    QVariant Cod_Vinculo;      // key of the fixed partner
    bool Modo_Parceiro = true; // the fixed partner is the supplier or the brand
    bool Modo_Produto = false; // the fixed partner is the product

    TLookupField* edParceiro;
    TLookupField* edProduto;
    ui::DbCurrencyEdit* edPreco = nullptr;
    QLabel* lbGrade;
    ui::DbGrid* Grade;

    // The edit of the fixed partner and the free one.
    TLookupField* fixo() const { return Modo_Produto ? edProduto : edParceiro; }
    TLookupField* livre() const { return Modo_Produto ? edParceiro : edProduto; }

    void acIncluirExecute() override;

protected:
    void FormShow() override;
    void openRecord() override;
    void openNavigationRow() override {} // the grid's own rows are walked
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLookupField* lookup(const QString& fieldName, const QString& tabela, const QString& descricao,
                         const QString& pesquisa, const QString& titulo, const QString& editor,
                         const QString& bloqueia);
    QString campoFixo() const { return Modo_Produto ? QStringLiteral("CHPRODUTO") : config_.parceiroCampo; }
    void abreVinculos(const QVariant& localiza);

    const VinculoProdConfig& config_;
    bool novoParceiro_ = false; // the include button opened a new record
};
