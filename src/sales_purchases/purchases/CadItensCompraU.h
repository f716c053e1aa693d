#pragma once

#include "CadSubModeloU.h"

#include <QPointer>

class QLineEdit;
class QPushButton;
class QTabWidget;
class TFCadCompra;
class TLookupField;
namespace ui {
class DbCurrencyEdit;
class DbLookupCombo;
} // namespace ui

// One line of the purchase open in TFCadCompra: product, amounts and the line's fiscal data. The dialog
// has no record of its own: its inputs edit the editor's line record (qryItensCompra), which the editor
// put in insert or edit state, and every post goes through the editor's line rules. Leaving an amount
// posts the line and puts it back in edit; "Salvar" posts and closes, "Cancelar" drops what was not posted.
class TFCadItensCompra : public TFCadSubModelo {
    Q_OBJECT
public:
    explicit TFCadItensCompra(TFCadCompra* compra);
    ~TFCadItensCompra() override;

    TLookupField* edRef = nullptr;
    TLookupField* edProduto = nullptr;
    ui::DbCurrencyEdit* dbeQtd = nullptr;
    ui::DbCurrencyEdit* dbeVlUnit = nullptr;
    ui::DbCurrencyEdit* dbeVlDesc = nullptr;
    TLookupField* edClassifFiscalSai = nullptr;
    QLineEdit* edNCMSH = nullptr;
    ui::DbLookupCombo* cbCFOP = nullptr;
    ui::DbLookupCombo* cbOrigem = nullptr;
    ui::DbLookupCombo* cbCstIcms = nullptr;
    ui::DbLookupCombo* cbCstIpi = nullptr;
    ui::DbLookupCombo* cbCstPis = nullptr;
    ui::DbLookupCombo* cbCstCofins = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QLineEdit* edDtUltCompra = nullptr;
    QLineEdit* edPrUltCompra = nullptr;
    QLineEdit* edUnidade = nullptr;
    QLineEdit* edEstoque = nullptr;
    QPushButton* spSalvarItem = nullptr;
    QPushButton* spCancelarItem = nullptr;

    // Its own record never enters edit: the base's record actions do nothing here.
    void acIncluirExecute() override {}
    void acEditarExecute() override {}
    void acExcluirExecute() override {}
    void acSalvarExecute() override {}
    void acCancelarExecute() override {}

    void spSalvarClick();
    void spCancelarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    db::Query& linha();
    bool editando();
    void buildProduct(QWidget* p);
    void buildAmounts(QWidget* p);
    void buildTabs(QWidget* p);
    void buildInfo(QWidget* p);
    void setUpProductLookups();
    void loadLists();
    // Leaving an amount: post the pending line through its rules, then edit it again.
    void dbeQtdExit();
    // The line's product key changed: its data shown; a product chosen here sets the unit price.
    void dbChProdutoChange(bool chosen);
    void showClassification();
    ui::DbCurrencyEdit* amount(QWidget* p, const QString& fieldName);

    QPointer<TFCadCompra> compra_;
    QObject* amountHook_ = nullptr;
    QList<db::Query*> lists_;
};
