#pragma once

#include "CadDocumentoU.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TLookupField;
class MovementHandOff;
class DocumentReminders;
namespace ui {
class DbCheckBox;
class DbCurrencyEdit;
class DbDateEdit;
class DbEdit;
class DbRadioGroup;
} // namespace ui

// A counter sale: the quote (TIPO 1) and, once consolidated, the sale (TIPO 2). Header, customer, payment
// condition, courtesy, freight and carrier, and the totals the database keeps from the lines.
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

    void acIncluirExecute() override;
    void acExcluirExecute() override;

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

private:
    void buildHeader(QWidget* p);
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
    bool permitido(const QString& botao);
    QVariant value(const QString& name);

    QVariant shownCustomer_;
    bool customerSeen_ = false;
    bool customerTermsWanted_ = false;
};
