#pragma once

#include "CadAuxPecaOSU.h"
#include "Money.h"
#include "OrderLinesWindow.h"
#include "PartLineRules.h"

class QLineEdit;
class QPushButton;

// The part lines of one service order with the order's parts total; "Listagem" adds products picked in
// TFSelecProduto.
class TFCadPecaOS : public OrderLinesWindow, public PartLineHost {
    Q_OBJECT
    Q_PROPERTY(int Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(QString Tipo_Preco MEMBER Tipo_Preco)
    Q_PROPERTY(db::Money Perc_Desc_Produto MEMBER Perc_Desc_Produto)
public:
    TFCadPecaOS();
    ~TFCadPecaOS() override;
    static const EditorSpec& Spec();

    int Cod_Cliente = 0;
    QString Tipo_Preco;
    db::Money Perc_Desc_Produto;

    QPushButton* sbHistVenda;
    QPushButton* sbHistFinanc;
    QLineEdit* edTotal;

    // F1: the current line's check mark toggled and posted.
    void Confere();

    PartLineRules rules() const { return PartLineRules(Cod_OS, Perc_Desc_Produto); }
    // The unit price of a product for this window's price type, rounded to 2 decimals.
    db::Money productPrice(const QVariant& produto);

    db::Query& partLines() override { return qryTabela; }
    db::Transaction& partTransaction() override { return ibtTabela; }
    QString partPriceType() const override { return Tipo_Preco; }
    bool postPartLine() override { return postLine(); }
    void appendPartLine() override { appendLine(); }

protected:
    SelecaoItens picker() override;
    QString keyColumn() const override { return "CHPRODUTO"; }
    void fillPicked(qint64 key) override;
    void showLineEditor() override;
    void readTotal() override;
    void checkInsert() override;
    bool gridKey(int key) override;

    void FormShow() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void qryTabelaBeforeDelete() override;

private:
    void openHistory(const QString& className);
};
