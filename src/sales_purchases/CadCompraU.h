#pragma once

#include "CadDocumentoU.h"
#include "PurchaseImportTarget.h"

class PurchaseHandOffs;
class QBoxLayout;
class QPushButton;
class QTabWidget;
class QToolButton;
class TLookupField;
namespace ui {
class DbCheckBox;
class DbCurrencyEdit;
class DbEdit;
class DbGrid;
class DbLookupCombo;
class DbRadioGroup;
} // namespace ui

// One purchase of goods from a supplier (TBL_COMPRA rows "C"): the supplier's note data, parties, dates,
// the typed tax totals and the totals the database keeps from the product lines. The lines
// (qryItensCompra) are this editor's own record: every window that writes a line posts it here, so the
// line rules (PurchaseLineRules) apply to each of them.
class TFCadCompra : public TFCadDocumento, public PurchaseImportTarget {
    Q_OBJECT
public:
    TFCadCompra();
    ~TFCadCompra() override;
    static const EditorSpec& Spec();

    db::Query qryItensCompra;
    db::UpdateSql upItensCompra{"TBL_ITENS_COMPRA", {"CODIGO"}};
    db::Query qryNatureza;

    ui::DbRadioGroup* rgTipo = nullptr;
    ui::DbEdit* edCodigo = nullptr;
    ui::DbEdit* edNumNF = nullptr;
    ui::DbEdit* edDtEmissao = nullptr;
    TLookupField* edFornecedor = nullptr;
    TLookupField* edVendedor = nullptr;
    TLookupField* edTransportador = nullptr;
    TLookupField* edCondPag = nullptr;
    ui::DbLookupCombo* cbNatureza = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTabWidget* PageControl2 = nullptr;
    ui::DbGrid* DBGrid1 = nullptr;
    QPushButton* sbIncluir = nullptr;
    QPushButton* sbEditar = nullptr;
    QPushButton* sbExcluir = nullptr;
    QToolButton* SpeedButton1 = nullptr; // first line
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr; // last line
    ui::DbCurrencyEdit* edTotalNF = nullptr;
    ui::DbCheckBox* cbPag = nullptr;

    // Movement, installments, reminders, labels and the NF-e XML; their places in the window.
    PurchaseHandOffs* Acoes = nullptr;
    QWidget* pnMovimento = nullptr;
    QWidget* TabParcelas = nullptr;
    QWidget* TabAgenda = nullptr;
    QWidget* TabXml = nullptr;
    QBoxLayout* pnBotoesItens = nullptr;

    // "ITENS": the line record qryItensCompra.
    QObject* Linhas(const QString& tipo) override;
    void acExcluirExecute() override;

    // The line buttons; the line dialog opens modally on the line record.
    void sbIncluirClick();
    void sbEditarClick();
    void sbExcluirClick();

    // The purchase's key: the header's CODIGO, 0 before its first post.
    int codigoCompra();

    // The import of a supplier's XML note (TFCadXmlCompra): the header is posted through its checks and
    // each line through the line rules without a commit in between; any refusal or error rolls all of it
    // back and the editor shows again what it showed before.
    int Codigo_Compra() override { return codigoCompra(); }
    bool Grava_Importacao(const NfeColumns& header, const QList<NfeColumns>& lines) override;

protected:
    void FormShow() override;
    void FormClose() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void Apos_Rateio() override;

private:
    void buildHeader(QWidget* p);
    void buildUpperTabs(QWidget* p);
    void buildLowerTabs(QWidget* p);
    QWidget* buildProducts();
    QWidget* buildTotals(QWidget* p);
    void setUpLookups();
    void setUpLines();

    // The shown key changed (opening, saving, navigating): the lines follow it.
    void dbeCodigoChange();
    void reopenLines(const QVariant& locate = {});
    // Puts the header's pending change through its checks; false when refused.
    bool postHeader();
    void openLineDialog();
    void lineChanged();
    // Insert, Enter and Delete in the lines grid; the line buttons follow its focus.
    bool gridEvent(QEvent* event);

    // Puts the header back as it was before an import that was rolled back.
    void undoImport(db::DataSetState state, const QVariant& key, const QVariantList& shown);

    QVariant shownKey_;
    bool keyShown_ = false;
    bool importando_ = false; // posts of an import commit only at its end
};
