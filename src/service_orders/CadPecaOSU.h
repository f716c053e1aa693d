#pragma once

#include "CadAuxPecaOSU.h"
#include "CadModeloU.h"
#include "Money.h"
#include "PartLineRules.h"

class QFrame;
class QLineEdit;
class QPushButton;
namespace ui {
class DbGrid;
}

// The part lines of one service order in a grid with the order's parts total. "Novo" and "Editar" open
// the line editor on the grid's row; "Listagem" adds products picked in TFSelecProduto. Every post goes
// through the part-line rules and is committed at once; the line and the total are read back after it.
class TFCadPecaOS : public TFCadModelo, public PartLineHost {
    Q_OBJECT
    Q_PROPERTY(int Cod_OS MEMBER Cod_OS)
    Q_PROPERTY(int Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(QString Tipo_Preco MEMBER Tipo_Preco)
    Q_PROPERTY(db::Money Perc_Desc_Produto MEMBER Perc_Desc_Produto)
public:
    TFCadPecaOS();
    ~TFCadPecaOS() override;
    static const EditorSpec& Spec();

    int Cod_OS = 0;
    int Cod_Cliente = 0;
    QString Tipo_Preco;
    db::Money Perc_Desc_Produto;

    ui::DbGrid* Grade = nullptr;
    QFrame* pnInferior;
    QPushButton* sbListagemProd;
    QPushButton* sbHistVenda;
    QPushButton* sbHistFinanc;
    QLineEdit* edTotal;
    db::Query qryTotal;

    void acIncluirExecute() override;
    void acEditarExecute() override;
    void acExcluirExecute() override;
    void sbListagemProdClick();
    // F1: the current line's check mark toggled and posted.
    void Confere();

    // Posts the line being edited through the rules; false when refused (the message was shown).
    bool postLine();
    PartLineRules rules() const { return PartLineRules(Cod_OS, Perc_Desc_Produto); }
    // The unit price of a product for this window's price type, rounded to 2 decimals.
    db::Money productPrice(const QVariant& produto);
    // A new row for the line editor ("Salvar" on a new line goes on to the next one).
    void appendLine();
    db::Transaction& transaction() { return ibtTabela; }

    db::Query& partLines() override { return qryTabela; }
    db::Transaction& partTransaction() override { return ibtTabela; }
    QString partPriceType() const override { return Tipo_Preco; }
    bool postPartLine() override { return postLine(); }
    void appendPartLine() override { appendLine(); }

protected:
    void FormShow() override;
    void FormClose() override;
    void openRecord() override;
    void openNavigationRow() override {}
    void qryTabelaBeforeInsert() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void qryTabelaBeforeDelete() override;
    void qryTabelaAfterDelete() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openLines(const QVariant& locate);
    void readTotal();
    void showLineEditor();
    void openHistory(const QString& className);

    bool Bloqueia_Inclusao = false;
};
