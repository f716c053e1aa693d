#pragma once

#include "CadDocumentoU.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TLookupField;
class BudgetLinePage;
class BudgetPages;
class BudgetTotalsPanel;
class DocumentReminders;
namespace ui {
class DbCheckBox;
class DbCurrencyEdit;
class DbDateEdit;
class DbEdit;
} // namespace ui

// One workshop budget: customer and vehicle, seller, payment condition, validity, courtesy, notes and
// reminders, with the totals the database keeps from its part and service lines. It moves no stock and
// writes no money, note or commission; "Conv. O.S." turns it into a service order in its own window.
class TFCadOrcamento : public TFCadDocumento {
    Q_OBJECT
    Q_PROPERTY(bool Bloqueia_Insercao_Itens MEMBER Bloqueia_Insercao_Itens)
    friend class BudgetPages;
    friend class BudgetTotalsPanel;

public:
    TFCadOrcamento();
    ~TFCadOrcamento() override;
    static const EditorSpec& Spec();

    // The line-insert guard of the budget's line lists.
    bool Bloqueia_Insercao_Itens = true;
    // Groups "U" and "F" cannot type unit prices in the lines.
    bool Preco_Somente_Leitura() const;

    // header "Dados Iniciais"
    ui::DbEdit* edCodigo;
    ui::DbDateEdit* edData;
    TLookupField* edPlaca;
    QLineEdit* edFabricante;
    QLineEdit* edModelo;
    QLineEdit* edAnoMod;
    TLookupField* edCliente;
    ui::DbEdit* edDescricao;
    ui::DbDateEdit* edValidade;
    TLookupField* edVendedor;
    ui::DbEdit* edKM;
    ui::DbEdit* edLogin;
    QLabel* pnStatus;
    // pages and the kit
    QTabWidget* PageControl1;
    QWidget* tsPecas;
    QWidget* tsServicos;
    QWidget* tsObservacoes;
    QWidget* tsAgenda;
    QPushButton* btn_kit;
    DocumentReminders* Lembretes = nullptr;
    // the part lines (qryPecaOr) and the service lines (qryServicoOr)
    BudgetLinePage* Pecas = nullptr;
    BudgetLinePage* Servicos = nullptr;
    db::Query& qryPecaOr();
    db::Query& qryServicoOr();
    QObject* Linhas(const QString& tipo) override;
    // The defaults of the current part line (unit quantity, retail price) and service line (quantity 1,
    // catalogue price), for the line windows.
    Q_INVOKABLE void InsereDadosPadrao();
    Q_INVOKABLE void InsereDadosServPadrao();
    // totals
    ui::DbCurrencyEdit* edVlDescServ;
    ui::DbCurrencyEdit* edVlDescPeca;
    ui::DbCurrencyEdit* edVlFrete;
    ui::DbCurrencyEdit* edVlSeguro;
    ui::DbCurrencyEdit* edVlOutras;
    ui::DbCurrencyEdit* edVlTotal;
    ui::DbCurrencyEdit* edPercISS;
    QPushButton* sb_vldesc_serv;
    QPushButton* sb_vldesc_prod;
    QPushButton* sb_vlfrete;
    QPushButton* sb_vlseguro;
    QPushButton* sb_vloutras;
    TLookupField* edCondPag;
    ui::DbCheckBox* cbcortesia;
    QPushButton* sbconvos;
    QPushButton* sbImprimir;
    // the print menu: attached to no control; its dot-matrix entry is hidden
    QMenu* pmImprimir;
    QAction* actImpressoraMatricial;

    void acIncluirExecute() override;
    void acExcluirExecute() override;
    void acCancelarExecute() override;

    void sbImprimirClick();
    void btn_kitClick();
    void sbconvosClick();
    void ImpressoraMatricialClick();

protected:
    void FormShow() override;
    void FormClose() override;
    void dsTabelaStateChange() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void Apos_Rateio() override;

private:
    // A button of the budget; a pending one waits, disabled, for its window from another part of the
    // program.
    static QPushButton* button(const QString& caption, const QString& name, const QString& hint = {});
    static QPushButton* pending(const QString& caption, const QString& name, const QString& hint = {});

    void buildHeader(QWidget* p);
    void buildButtons();
    void setUpLookups();

    // The row shown changed: its texts, reminders, status and buttons.
    void recordShown();
    void applyState();
    void dbChVeiculoChange(const QVariant& key);
    void dbChClienteChange(const QVariant& key);
    void clearLookupTexts();
    bool novoOrcamento();

    BudgetPages* Paginas = nullptr;
    bool customerTermsWanted_ = false;
};
