#pragma once

#include "CadCompraBaseU.h"
#include "PurchaseImportTarget.h"

class PurchaseHandOffs;
class QBoxLayout;
namespace ui {
class DbEdit;
class DbLookupCombo;
} // namespace ui

// One purchase of goods from a supplier (TBL_COMPRA rows "C"): the supplier's note data, parties, dates,
// the typed tax totals and the totals the database keeps from the product lines. The lines
// (qryItensCompra) are this editor's own record: every window that writes a line posts it here, so the
// line rules (PurchaseLineRules) apply to each of them.
class TFCadCompra : public TFCadCompraBase, public PurchaseImportTarget {
    Q_OBJECT
public:
    TFCadCompra();
    ~TFCadCompra() override;
    static const EditorSpec& Spec();

    db::Query qryNatureza;

    ui::DbEdit* edCodigo = nullptr;
    ui::DbEdit* edNumNF = nullptr;
    ui::DbEdit* edDtEmissao = nullptr;
    ui::DbLookupCombo* cbNatureza = nullptr;

    // Movement, installments, reminders, labels and the NF-e XML; their places in the window.
    PurchaseHandOffs* Acoes = nullptr;
    QWidget* pnMovimento = nullptr;
    QWidget* TabXml = nullptr;
    QBoxLayout* pnBotoesItens = nullptr;

    void acExcluirExecute() override;

    // The purchase's key: the header's CODIGO, 0 before its first post.
    int codigoCompra() { return codigoDocumento(); }

    // The import of a supplier's XML note (TFCadXmlCompra): the header is posted through its checks and
    // each line through the line rules without a commit in between; any refusal or error rolls all of it
    // back and the editor shows again what it showed before.
    int Codigo_Compra() override { return codigoCompra(); }
    bool Grava_Importacao(const NfeColumns& header, const QList<NfeColumns>& lines) override;

protected:
    void FormShow() override;
    void FormClose() override;
    void abreDialogoLinha() override;
    // Movement link, installments and reminders of the purchase shown.
    void documentoMostrado() override;

private:
    void buildHeader(QWidget* p);
    void buildUpperTabs(QWidget* p);
    void buildLowerTabs(QWidget* p);
    QWidget* buildProducts();
    QWidget* buildTotals(QWidget* p);
    // The line grid's columns and painting on the base's line record.
    void setUpLines();

    // Puts the header back as it was before an import that was rolled back.
    void undoImport(db::DataSetState state, const QVariant& key, const QVariantList& shown);
};
