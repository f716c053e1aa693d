#pragma once

#include "CadModeloU.h"

#include <QByteArray>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TLookupField;

// The product editor: one row of TBL_PRODUTO with its prices, tax data, location and two pictures, and
// the buttons to the product's supplier and brand links, its history and the purchase list.
class TFCadProdutos : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(bool Bloqueia_Fornecedores MEMBER Bloqueia_Fornecedores)
    Q_PROPERTY(bool Bloqueia_Marcas MEMBER Bloqueia_Marcas)
public:
    TFCadProdutos();
    static const EditorSpec& Spec();

    // The picture file dialog (tests replace it): the chosen path, empty when cancelled.
    using ImageFileChooser = std::function<QString(QWidget* parent, const QString& filter)>;
    static ImageFileChooser setImageFileChooser(ImageFileChooser chooser);
    static constexpr qint64 kMaxImageBytes = 300000;

    bool Bloqueia_Fornecedores = false;
    bool Bloqueia_Marcas = false;

    QTabWidget* PageControl1;
    ui::DbEdit* edNome;
    ui::DbEdit* edCodigo;
    ui::DbEdit* edReferencia;
    ui::DbEdit* edCodBarra;
    TLookupField* edGrupo;
    TLookupField* edSubGrupo;
    TLookupField* edCategoria;
    TLookupField* edUnidade;
    ui::DbCurrencyEdit* edEstMin;
    ui::DbCurrencyEdit* edPrecoCompra;
    ui::DbCurrencyEdit* edPrecoAtacado;
    ui::DbCurrencyEdit* edPrecoVenda;
    ui::DbCheckBox* cbCalculoAutomatico;
    QLineEdit* ed_estoque_real;
    QLabel* lbEstoque;
    QLabel* lbPrecoVenda;
    QToolButton* sp_chama_compra;
    QPushButton* btnFornecedor;
    QPushButton* btnMarca;
    QPushButton* sbHistVenda;

    TLookupField* edNcm;
    QLineEdit* edClFisc;
    ui::DbLookupCombo* cbGrupoPisCofins;
    ui::DbEdit* edAliquotaPis;
    ui::DbEdit* edAliquotaCofins;
    ui::DbCheckBox* cbSujeitoIpi;
    ui::DbLookupCombo* cbGrupoIpi;
    ui::DbCheckBox* cbIpiPorUnidade;
    ui::DbEdit* edAliquotaIpi;

    ui::DbImage* Image1;
    ui::DbImage* Image2;
    QPushButton* btnSelecionaImagem1;
    QPushButton* btnSelecionaImagem2;
    QPushButton* btnExcluiImagem1;
    QPushButton* btnExcluiImagem2;

    void btnFornecedorClick();
    void btnMarcaClick();
    void sbHistVendaClick();
    void sp_chama_compraClick();
    void SelecionaImagem(int picture);
    void ExcluiImagem(int picture);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void qryTabelaAfterInsert() override;
    void openNavigationRow() override;

private:
    void inputEntered(QObject* input);
    void inputLeft(QObject* input);
    void buildGeneral(QWidget* page);
    void buildTaxes(QWidget* page);
    void buildLocation(QWidget* page);
    QWidget* buildPicture(int picture);
    // A lookup input of the grid: its key field, the table of its description, its search (SQL with %1
    // for the pattern, pick-list columns, caption and "Localizar:" field) and its include/edit window.
    struct LookupSetup {
        QString field, table, search, columns, title, locate, editor;
    };
    TLookupField* lookup(const LookupSetup& setup);
    // Shows the record just loaded: price edits, tax states, NCM code, kept barcode.
    void rowLoaded();
    void fieldChanged(int index);
    void updatePriceEdits();
    void updatePisCofins();
    // The amounts in reais of the PIS/COFINS group list's current row.
    void showPisCofinsRow();
    void updateIpi();
    void showNcmCode();
    void checkAssignedBarcode();
    void refreshStock(const QVariant& productKey);
    void applyPriceModel();
    void warnDuplicate(bool fromName);
    // Opens a link window of the product (suppliers or brands), saving the product first.
    void openLinkWindow(const QString& button, const QString& className, const char* ownModeProperty);
    // False, after telling the user, when the group may not use the button.
    bool buttonAllowed(const QString& button);
    void reopenOn(const QVariant& key);

    db::Query qryPisCofins;
    db::Query qryIpi;
    db::Query qryEstoque;
    QVariant keptBarcode_; // the barcode before the user typed in it
};
