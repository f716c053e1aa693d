#pragma once

#include "CadDocumentoU.h"
#include "UpdateSql.h"

#include <functional>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TLookupField;
class MovementHandOff;
class DocumentReminders;
class GeraNFeOrigem;
class ServiceOrderSellers;
class ServiceOrderDataPages;
class ServiceOrderMoneyPages;
class ServiceOrderPrintMenu;
namespace ui {
class DbCheckBox;
class DbCurrencyEdit;
class DbDateEdit;
class DbEdit;
class DbRadioGroup;
} // namespace ui

// One service order: vehicle, customer, responsible employee, dates, notes, defect and solution, payment
// condition, courtesy and paid marks, and the totals the database keeps from its lines.
class TFCadOS : public TFCadDocumento {
    Q_OBJECT
    friend class ServiceOrderDataPages;
    friend class ServiceOrderMoneyPages;
    friend class ServiceOrderPrintMenu;

public:
    TFCadOS();
    ~TFCadOS() override;
    static const EditorSpec& Spec();

    // header
    ui::DbEdit* edCodigo;
    ui::DbDateEdit* edDtCadastro;
    ui::DbDateEdit* edDtFaturamento;
    ui::DbEdit* edLogin;
    QPushButton* sbcomissaovend;
    // vehicle and customer
    TLookupField* edPlaca = nullptr;
    ui::DbEdit* edKM;
    QLineEdit* edFabricante;
    QLineEdit* edModelo;
    QLineEdit* edAnoMod;
    TLookupField* edCliente;
    QLineEdit* edFone1;
    // order data
    QTabWidget* PageControl1;
    TLookupField* edMecanico;
    QLabel* lbMecanico = nullptr;
    ui::DbRadioGroup* rgAgrupa;
    QPushButton* sbPecas;
    QPushButton* sbServicos;
    QPushButton* sbKit;
    QPushButton* sbCheckList;
    // money side
    QTabWidget* PageControl2;
    QWidget* TabSheet2; // "Parcelas da Movimentação"
    QFrame* pnTotais;
    ui::DbCurrencyEdit* edVlDescServ;
    ui::DbCurrencyEdit* edVlDescPeca;
    ui::DbCurrencyEdit* edVlFrete;
    ui::DbCurrencyEdit* edVlSeguro;
    ui::DbCurrencyEdit* edVlOutras;
    ui::DbCurrencyEdit* edVlTotal;
    ui::DbCheckBox* cbcortesia;
    ui::DbCheckBox* cbPag;
    ui::DbDateEdit* edDataPag;
    ui::DbCheckBox* cbCancelada;
    TLookupField* edCondPag;
    QPushButton* sbNF;
    QPushButton* sbMovimento;
    QPushButton* sbApagaParc;
    QLabel* pnNFe;
    QLabel* pnMovimento;
    QPushButton* sbImprimir;
    // Spreading the header amounts over the lines.
    QPushButton* sb_vldesc_serv;
    QPushButton* sb_vldesc_prod;
    QPushButton* sb_vlfrete;
    QPushButton* sb_vlseguro;
    QPushButton* sb_vloutras;
    // money hand-off and reminders
    QWidget* TabAgenda; // "Agendamento (Lembretes) - Revisões"
    MovementHandOff* Movimento = nullptr;
    DocumentReminders* Lembretes = nullptr;
    // the order's seller rows (qryvendedoresitens, qryvendedor)
    ServiceOrderSellers* Vendedores = nullptr;

    void acIncluirExecute() override;
    void acExcluirExecute() override;
    void acCancelarExecute() override;

    // ---- actions: print menu, kit, check list, NF-e request and the guard on the line datasets ----
    QMenu* PopupMenu1 = nullptr;
    QAction* ImpressoraaJato1 = nullptr;     // "Com Peças e Serviços - Normal"
    QAction* OSSomentecomServios1 = nullptr; // "Somente com Serviços"
    QAction* ImpressoraaJato2 = nullptr;     // "Sem Peças e Serviços"
    QAction* f1 = nullptr;                   // "Ficha para execução de Serviços"
    QMenu* ImpressaoMatricial = nullptr;     // hidden group of the dot-matrix pages
    QAction* MatricialSemPecas = nullptr;
    QAction* MatricialNormal = nullptr;
    QAction* MatricialSomentePecas = nullptr;
    QAction* MatricialSomenteServicos = nullptr;
    GeraNFeOrigem* NFe = nullptr;
    // The order's part and service lines, on the editor's transaction; a post is refused under an NF-e.
    db::Query qry_peca;
    db::Query qry_servico;
    db::UpdateSql up_peca{"TBL_PECA", {"CODIGO"}};
    db::UpdateSql up_servico{"TBL_SERVICO", {"CODIGO"}};

    void sbImprimirClick();
    void btn_kit_produtosClick();
    void BitBtn1Click();

    // Whether CHVEICULO is marked read-only for the order on screen: a new order, or any group but "A".
    bool veiculoSomenteLeitura() const { return veiculoSomenteLeitura_; }

protected:
    void FormShow() override;
    void FormClose() override;
    void dsTabelaStateChange() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    static const QString kComNFe;
    // A button whose window comes with another part of the program: disabled until then.
    static QPushButton* laterButton(const QString& caption, const QString& name);

    void buildHeader(QWidget* p);
    void buildVehicleAndCustomer(QWidget* p);
    void setUpLookups();

    // Steps that follow the record: the read-only mark after a scroll, then every changed key.
    void recordShown();
    void followKeys();
    void dbCodVeiculoChange(const QVariant& key);
    void dbChCliChange(const QVariant& key);
    void applyPlateLock();
    void clearLookupTexts();
    bool novaOrdem();
    // The order has an NF-e, as read or as stored now.
    bool temNFe();

    // Part and service rows are refused while the order has an NF-e.
    void setUpLineGuard();

    // the upper pages, the money pages and the print menu, built into the members above
    ServiceOrderDataPages* Paginas = nullptr;
    ServiceOrderMoneyPages* Totalizacao = nullptr;
    ServiceOrderPrintMenu* Impressao = nullptr;
    bool veiculoSomenteLeitura_ = true;
    bool customerTermsWanted_ = false;
};
