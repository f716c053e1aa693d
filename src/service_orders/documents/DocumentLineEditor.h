#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TLookupField;
namespace db {
class Query;
class Transaction;
} // namespace db
namespace ui {
class DbCurrencyEdit;
class DbMemo;
} // namespace ui

// The inputs of one document line (an order's part or service line, a budget or sale item), bound to the
// line query of the window that holds the lines: the item's lookups, the value row "Qtd. X Vl. Unit. =
// Vl. S/ Desc. - Desc. (%) Vl. Desc. = Vl. C/ Desc.", optionally the cost row, the measures box and a memo,
// and the item's read-only figures. Each document declares its columns and searches in a Config; the
// dialog around it keeps the posting rules. Leaving an amount edit while the line is in insert or edit
// calls `postLine`; the amount edits take only numbers and select their text on entry.
class DocumentLineEditor : public QWidget {
    Q_OBJECT
public:
    struct Lookup {
        QString name;             // object name of the lookup ("edCodBarra")
        QString label;            // "Cód. Barra", also the label of its notice or question
        QString column;           // the item's column shown in the edit (CODBARRA, REFERENCIA, NOME)
        QString sql;              // search, %1 the LIKE pattern
        QString columns;          // pick-list columns
        QString hint;             // "Filtro(F3)" or "Filtro(F3)/Novo(F2)"
        bool asks = false;        // nothing found asks to include one (else only a notice)
        bool whileEditing = true; // searches only while the line is in insert or edit
    };
    struct Config {
        QString itemTable = "TBL_PRODUTO"; // the catalogue the lookups search
        QString itemField = "CHPRODUTO";   // the line's item key
        QString itemEditor = "TFCadProdutos";
        QString searchCaption = "Produtos Selecionados";
        QList<Lookup> lookups;
        QString quantity = "QTD", price = "PRECO", discount = "VL_DESC";
        QString gross = "VLSEM_DESC", percent = "PERC_DESC", net = "VLCOM_DESC";
        QStringList costs;     // freight, insurance and other costs; empty: no cost row
        QString total;         // the line total of the cost row
        bool measures = false; // COMPRIMENTO, LARGURA, ALTURA
        QString memo, memoCaption;
        QString totalCaption = "Vl. Total Prod.";
    };

    DocumentLineEditor(const Config& config, db::Query* line, QWidget* parent = nullptr);

    const Config& config() const { return config_; }
    QList<TLookupField*> lookups;
    QLabel* lbUnidade; // the unit symbol beside the quantity
    ui::DbCurrencyEdit* edQtd;
    ui::DbCurrencyEdit* edPreco;
    ui::DbCurrencyEdit* edVlSemDesc;
    ui::DbCurrencyEdit* edPercDesc;
    ui::DbCurrencyEdit* edVlDesc;
    ui::DbCurrencyEdit* edVlComDesc;
    QList<ui::DbCurrencyEdit*> edCustos;
    ui::DbCurrencyEdit* edTotal = nullptr;
    QLabel* lbVlSemDesc;
    QLabel* lbIgualPreco; // "=" between unit price and gross value
    QGroupBox* gbMedidas = nullptr;
    QList<ui::DbCurrencyEdit*> edMedidas; // length, width, height
    QToolButton* sbRecalcula = nullptr;
    ui::DbMemo* edMemo = nullptr;
    QWidget* pnInfo; // the item's figures, filled by the dialog

    TLookupField* lookup(const QString& name) const;
    // Enter in a barcode search: a typed code is searched at once (the barcode mark cleared after it).
    static void Pesquisa_Codigo_Barras(TLookupField* barra);
    // The amount edits that post on leaving, in tab order.
    QList<ui::DbCurrencyEdit*> amountEdits() const;
    // Shows every lookup's text for the line's item again.
    void showItem();
    // The measures box for the base unit's three flags ("S" uses the measure) and the unit symbol.
    void setMeasures(const QString& sigla, const QStringList& flags);

    // Posts the line (the dialog's rules); called when an amount edit is left in insert or edit.
    std::function<void()> postLine;
    // A click or entry in the unit-price edit; false keeps the edit from selecting (the user may not).
    std::function<bool()> priceEntered;
    // A click in the unit-price edit, when it differs from an entry; false keeps the click from the edit.
    std::function<bool()> priceClicked;

    // "Salvar" of the line window: a focused, filled reference edit is searched first, then the line is
    // posted with `post` (false: refused). A line that had a key is committed and refreshed and true is
    // returned (the window closes); a new one is followed by a fresh row from `append`, the focus on `next`.
    bool salvaLinha(db::Transaction& transaction, const std::function<bool()>& post, QWidget* next,
                    const std::function<void()>& append);

signals:
    void itemChosen(bool fromSearch);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::DbCurrencyEdit* amount(const QString& field, int decimals = 2);
    bool lineEditing() const;

    Config config_;
    db::Query* line_;
};
