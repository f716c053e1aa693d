#pragma once

#include <QObject>
#include <QVariant>

class QEvent;
class QTabWidget;
class TFCadVenda;
struct KitProductLine;

// The sale's "Produtos" page: the product lines (the editor's qryItensVenda) in a grid with the line
// buttons and keys, the listing picker, a kit of products and F1's check mark. Every line is posted through
// the editor, so the sale's line rules apply; each change is committed at once and the sale read again.
class SaleProductsPage : public QObject {
    Q_OBJECT
public:
    // Builds the page into the editor's line widgets (lbProdutos, DBGrid1, the buttons) as the first tab
    // of `tabs`.
    SaleProductsPage(TFCadVenda& venda, QTabWidget* tabs);

    // The line record with its rules and its grid, buttons and keys; once the editor is built.
    void setUpLines();
    void reopenLines(const QVariant& locate = {});

    // The line buttons; the line dialog opens modally on the current line.
    void sbIncluirClick();
    void sbEditarClick();
    void sbExcluirClick();
    void sbListagemProdClick();
    void SpeedButton5Click();
    // F1: the current line's check mark toggled and posted.
    void Confere();

private:
    friend class SaleKit;
    bool gridEvent(QEvent* event);
    // The line dialog on the current line; afterwards the sale and its lines read again.
    void openLineDialog();
    void lineChanged();
    // Saves a pending header; false when refused or when the sale still has no key.
    bool saleReady();
    void releVenda(const QVariant& locate = {});
    void addKitLine(const KitProductLine& line);
    void endKit(bool keep);

    TFCadVenda& venda_;
    bool kitInserting_ = false;
};
