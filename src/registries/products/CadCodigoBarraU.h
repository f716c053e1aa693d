#pragma once

#include "RelModeloU.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The counter's price check by barcode: a typed code (or its beginning) finds an active product, whose
// name, stock, unit and price are shown. The retail window shows the retail price, TCadCodigoBarraAtac
// the wholesale one.
class TCadCodigoBarra : public TFRelModelo {
    Q_OBJECT
public:
    TCadCodigoBarra();
    static constexpr int kScreen = 170;

    QLineEdit* edCodBarra;
    QPushButton* btnPesquisar;
    QLineEdit* edReferencia;
    QLineEdit* edProduto;
    QLabel* lbEstoque; // "Estoque [" + unit + "]"
    QLineEdit* edEstoque;
    QLineEdit* edUnidade;
    QLabel* lbValor;

    // Searches the typed code (nothing typed does nothing); the focus comes back to the field when asked or
    // when nothing was chosen.
    void Pesquisa(bool voltaAoCampo);

protected:
    TCadCodigoBarra(const QString& caption, int screen, const QString& priceField);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostraProduto(const QVariant& produto);

    QString priceField_;
    db::Query qryProduto;
};

class TCadCodigoBarraAtac : public TCadCodigoBarra {
    Q_OBJECT
public:
    TCadCodigoBarraAtac();
    static constexpr int kScreen = 171;
};
