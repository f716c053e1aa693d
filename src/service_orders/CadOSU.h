#pragma once

#include "CadDocumentoU.h"

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TLookupField;
class MovementHandOff;
class DocumentReminders;
class ServiceOrderSellers;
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
    // money hand-off and reminders
    QWidget* TabAgenda; // "Agendamento (Lembretes) - Revisões"
    MovementHandOff* Movimento = nullptr;
    DocumentReminders* Lembretes = nullptr;
    // the order's seller rows (qryvendedoresitens, qryvendedor)
    ServiceOrderSellers* Vendedores = nullptr;

    void acIncluirExecute() override;
    void acExcluirExecute() override;
    void acCancelarExecute() override;

    // Whether CHVEICULO is marked read-only for the order on screen: a new order, or any group but "A".
    bool veiculoSomenteLeitura() const { return veiculoSomenteLeitura_; }

protected:
    void FormShow() override;
    void FormClose() override;
    void dsTabelaStateChange() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyWatch {
        QString field;
        std::function<void(const QVariant&)> changed;
        QVariant last;
        bool seen = false;
    };

    void buildHeader(QWidget* p);
    void buildVehicleAndCustomer(QWidget* p);
    void buildOrderTabs(QWidget* p);
    void buildMoneyTabs(QWidget* p);
    QWidget* buildTotals(QWidget* p);
    void setUpLookups();
    void setUpMovementAndReminders();

    // Steps that follow the record: the read-only mark after a scroll, then every changed key.
    void recordShown();
    void followKeys();
    void dbCodVeiculoChange(const QVariant& key);
    void dbChCliChange(const QVariant& key);
    void applyPlateLock();
    void applyMoneyRules();
    void clearLookupTexts();
    bool novaOrdem();
    // The order has an NF-e, as read or as stored now.
    bool temNFe();
    QVariant value(const QString& name);

    QList<KeyWatch> watches_;
    bool veiculoSomenteLeitura_ = true;
    bool customerTermsWanted_ = false;
};
