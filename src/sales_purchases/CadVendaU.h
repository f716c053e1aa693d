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
struct KitProductLine;
class MovementHandOff;
class DocumentReminders;
class GeraNFeOrigem;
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
    // lines, notes, freight, reminders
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
    // money side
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

    // The line buttons; the line dialog opens modally on the current line.
    void sbIncluirClick();
    void sbEditarClick();
    void sbExcluirClick();
    void sbListagemProdClick();
    void SpeedButton5Click();
    // F1: the current line's check mark toggled and posted.
    void Confere();
    void sbcomissaovendClick();
    void reopenLines(const QVariant& locate = {});
    void reopenVendedores(const QVariant& locate = {});
    // The name of the sale's first salesperson row (by key), empty when it has none.
    QString primeiroVendedor(int venda);

    // "Consolidar": the quote becomes a sale through the full header post.
    void spconsvendaClick();
    void sbImprimirClick();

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
    friend class SaleKit;
    void buildHeader(QWidget* p);
    QWidget* buildProducts();
    void setUpLines();
    void setUpVendedores();
    bool gridEvent(QEvent* event);
    // The line dialog on the current line; afterwards the sale and its lines read again.
    void openLineDialog();
    void lineChanged();
    // Saves a pending header; false when refused or when the sale still has no key.
    bool saleReady();
    void releVenda(const QVariant& locate = {});
    // The logged-in user's salesperson gets the first row of a sale without any.
    void primeiroVendedor();
    void vendedorEscolhido();
    void addKitLine(const KitProductLine& line);
    void endKit(bool keep);
    void buildLineTabs(QWidget* p);
    void buildMoneyTabs(QWidget* p);
    QWidget* buildTotals(QWidget* p);
    void buildPrintMenu();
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
    bool kitInserting_ = false;
    bool customerTermsWanted_ = false;
};
