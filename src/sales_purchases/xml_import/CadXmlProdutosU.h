#pragma once

#include "CadBasicoModeloU.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class TFCadXmlCompra;

// "Localiza Produto / Insere Produto": for one item of a supplier's note the catalogue lacks, the user
// finds a product by reference or name and links it ("Vincula...") or has a new product made from the
// item ("Insere..."); the answer goes to the import window's Cod_Produto_Vinculado. The dialog ends only
// through those two buttons.
class TFCadXmlProdutos : public TFCadBasicoModelo {
    Q_OBJECT
public:
    explicit TFCadXmlProdutos(TFCadXmlCompra* importacao);

    QLineEdit* edRef = nullptr;
    QToolButton* spLocRef = nullptr;
    QLineEdit* edProduto = nullptr;
    QToolButton* spLocProduto = nullptr;
    QLabel* lb_filtro_novo_s = nullptr;
    QPushButton* sp_vincula = nullptr;
    QPushButton* sp_novo = nullptr;

    void spLocRefClick();
    void spLocProdutoClick();
    void sp_vinculaClick();
    void sp_novoClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Search {
        QLineEdit* edit;
        QString label;
        QString column; // REFERENCIA or NOME
        QString shown;  // the text the last search left in the edit
    };
    void search(Search& s);
    void answer(int codigo);

    QPointer<TFCadXmlCompra> importacao_;
    Search ref_;
    Search nome_;
    bool answered_ = false;
};
