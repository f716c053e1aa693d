#pragma once

#include "CadDocumentoU.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TLookupField;
class MovementHandOff;
class DocumentReminders;
class GeraNFeOrigem;
class SalePrintMenu;
class SaleProductsPage;
class SaleSalespeople;
class SaleTotalsPanel;
namespace ui {
class DbCheckBox;
class DbCurrencyEdit;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbRadioGroup;
} // namespace ui

// A counter sale: the quote (TIPO 1) and, once consolidated, the sale (TIPO 2). Header, customer, payment
// condition, courtesy, freight and carrier, and the totals the database keeps from the lines. The product
// lines (qryItensVenda) and the salespeople (qryvendedoresitens) are this editor's own records: every
// window that writes one posts it here, so the sale's rules (SaleLineRules) apply to each of them.
class TFCadVenda : public TFCadDocumento {
    Q_OBJECT
    Q_PROPERTY(int Modo_Venda MEMBER Modo_Venda)
public:
    TFCadVenda();
    ~TFCadVenda() override;
    static const EditorSpec& Spec();

    // 1 opens the quotes' window and makes new rows quotes; the sale list passes 2 for sales. Other
    // openers leave 0: the row's own TIPO decides, and a new row is a sale.
    int Modo_Venda = 0;

    // header
    ui::DbEdit* edCodigo;
    ui::DbEdit* edNumNF;
    ui::DbDateEdit* edData;
    ui::DbDateEdit* edDataBase;
    ui::DbDateEdit* edDtFaturamento;
    ui::DbDateEdit* edValidade;
    ui::DbEdit* edLogin;
    TLookupField* edCliente;
    ui::DbEdit* edDescricaoCurta;
    QPushButton* sbcomissaovend;
    QCheckBox* chk_autorizacao;
    // lines (built by the products page), notes, freight, reminders
    QTabWidget* PageControl2;
    QLabel* lbProdutos;
    ui::DbGrid* DBGrid1;
    QPushButton* sbIncluir;
    QPushButton* sbEditar;
    QPushButton* sbExcluir;
    QPushButton* sbListagemProd;
    QPushButton* SpeedButton5; // "Insere Kit de Produtos"
    QToolButton* SpeedButton1; // first line
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4; // last line
    QWidget* tsFrete;
    ui::DbRadioGroup* rgModFrete;
    ui::DbRadioGroup* rgTipoSaida;
    TLookupField* edTransportador;
    // money side (built by the totals panel)
    QTabWidget* PageControl1;
    QWidget* TabSheet2; // "Parcelas da Movimentação"
    QGroupBox* gbTotais;
    ui::DbCurrencyEdit* edVlDesc;
    ui::DbCurrencyEdit* edVlFrete;
    ui::DbCurrencyEdit* edVlSeguro;
    ui::DbCurrencyEdit* edVlOutras;
    ui::DbCurrencyEdit* edVlTotal;
    ui::DbCurrencyEdit* edTotalVenda;
    QPushButton* sb_vldesc;
    QPushButton* sb_vlfrete;
    QPushButton* sb_vlseguro;
    QPushButton* sb_vloutras;
    TLookupField* edCondPag;
    ui::DbCheckBox* cbPag;
    ui::DbCheckBox* cbcortesia;
    ui::DbCheckBox* cbCancelada;
    QPushButton* spconsvenda;
    QPushButton* sbNF;
    QPushButton* sbMovimento;
    QPushButton* sbApagaParc;
    QLabel* pnNFe;
    QLabel* pnMovimento;
    QPushButton* sbImprimir;
    QMenu* pmImprimir;
    // money hand-off and reminders
    QWidget* TabAgenda; // "Agendamento (Lembretes)"
    MovementHandOff* Movimento = nullptr;
    DocumentReminders* Lembretes = nullptr;
    GeraNFeOrigem* NFe = nullptr;
    // the parts of the window that hold their own handling
    SaleProductsPage* Produtos = nullptr;
    SaleTotalsPanel* Totais = nullptr;
    SaleSalespeople* Vendedores = nullptr;
    SalePrintMenu* Impressao = nullptr;

    db::Query qryItensVenda;
    db::UpdateSql upItensVenda{"TBL_ITENS_VENDA", {"CODIGO"}};
    db::Query qryvendedoresitens;
    db::UpdateSql upvendedoresitens{"TBL_VENDEDORES_VENDA", {"CODIGO"}};
    db::Query qryVendedores; // the salespeople: CODIGO, NOME

    void acIncluirExecute() override;
    void acExcluirExecute() override;
    // "ITENS": the lines; "VENDEDORES": the salespeople rows.
    QObject* Linhas(const QString& tipo) override;
    // The sale's key: the header's CODIGO, 0 before its first post.
    int codigoVenda();
    // The salespeople rows read again, on `locate` when given.
    void reopenVendedores(const QVariant& locate = {});

    // "Consolidar": the quote becomes a sale through the full header post.
    void spconsvendaClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;
    void dsTabelaStateChange() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void Apos_Rateio() override;

private:
    friend class SalePrintMenu;
    friend class SaleProductsPage;
    friend class SaleSalespeople;
    friend class SaleTotalsPanel;
    void buildHeader(QWidget* p);
    void buildLineTabs(QWidget* p);
    void setUpLookups();
    void setUpMovementAndReminders();

    // Layout, locks and the movement rule for the row shown; the customer followed when its key changed.
    void recordShown();
    void applyLayout();
    void applyMoneyRules();
    void followCustomer();
    void dbChClienteChange(const QVariant& key);
    // The row is a quote, or a new row the quotes' window makes.
    bool orcamento();
    bool novaVenda();

    QVariant shownKey_;
    bool keyShown_ = false;
    bool customerTermsWanted_ = false;
};
