#pragma once

#include "CadDocumentoU.h"

class DocumentReminders;
class GeraNFeOrigem;
class MovementHandOff;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class TLookupField;
namespace ui {
class DbCheckBox;
class DbCurrencyEdit;
class DbDateEdit;
class DbGrid;
class DbRadioGroup;
} // namespace ui

// A goods return ("D") or entry ("V") from a contact of any kind: TBL_COMPRA rows "N", sharing the table
// with the purchases. The database keeps the totals from the product lines (qryItensCompra), which are
// this editor's own record: every window that writes a line posts it here, through the purchase line
// rules. The payable movement, its installments and the reminders go through the document components.
class TFCadCompra_nfe : public TFCadDocumento {
    Q_OBJECT
public:
    TFCadCompra_nfe();
    ~TFCadCompra_nfe() override;
    static const EditorSpec& Spec();

    static constexpr int kOrigem = 7;
    static const QString kPrefixo; // "DEV-": the number of a document saved without one

    db::Query qryItensCompra;
    db::UpdateSql upItensCompra{"TBL_ITENS_COMPRA", {"CODIGO"}};

    ui::DbRadioGroup* rgTipo = nullptr;
    ui::DbDateEdit* edDtFaturamento = nullptr;
    TLookupField* edFornecedor = nullptr;
    TLookupField* edVendedor = nullptr;
    TLookupField* edTransportador = nullptr;
    TLookupField* edCondPag = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QWidget* TabAgenda = nullptr;
    QWidget* TabParcelas = nullptr;
    ui::DbGrid* DBGrid1 = nullptr;
    QToolButton* sbIncluir = nullptr;
    QToolButton* sbEditar = nullptr;
    QToolButton* sbExcluir = nullptr;
    QToolButton* SpeedButton1 = nullptr; // first line
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr; // last line
    ui::DbCheckBox* cbPag = nullptr;
    ui::DbCurrencyEdit* edTotalNF = nullptr;
    QPushButton* sbNF = nullptr;        // "Gerar N.F."
    QPushButton* sbMovimento = nullptr; // "Gera Mov."
    QPushButton* sbApagaParc = nullptr; // "Excluir Parcelas"
    QLabel* pnMovimento = nullptr;
    QLabel* pnNFe = nullptr;     // the note's state
    QList<QPushButton*> Rateios; // "Insere Vl. Desc.", frete, seguro, outras despesas
    MovementHandOff* Movimento = nullptr;
    DocumentReminders* Lembretes = nullptr;
    GeraNFeOrigem* NFe = nullptr;

    // "ITENS": the line record qryItensCompra.
    QObject* Linhas(const QString& tipo) override;
    void acExcluirExecute() override;
    void Rele_Documento() override;

    // The line buttons; the line dialog opens modally on the line record.
    void sbIncluirClick();
    void sbEditarClick();
    void sbExcluirClick();

    // The document's key: the header's CODIGO, 0 before its first post.
    int codigoDocumento();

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
    QWidget* buildProducts();
    void buildLowerTabs(QWidget* p);
    QWidget* buildTotals(QWidget* p);
    void setUpLookups();
    void setUpLines();
    void setUpHandOffs();

    // The shown key changed (opening, saving, navigating): movement, reminders and lines follow it.
    void dbeCodigoChange();
    void reopenLines(const QVariant& locate = {});
    QVariant currentLine();
    bool postHeader();
    void openLineDialog();
    void lineChanged();
    bool gridEvent(QEvent* event);

    QVariant shownKey_;
    bool keyShown_ = false;
};
