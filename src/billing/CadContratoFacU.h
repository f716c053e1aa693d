#pragma once

#include "CadDocumentoU.h"
#include "ContratoFacAberto.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class DocumentReminders;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TLookupField;
namespace db {
class Database;
class Transaction;
} // namespace db
namespace ui {
class DbComboBox;
class DbCurrencyEdit;
class DbDateEdit;
class DbEdit;
class DbIntegerEdit;
class DbMemo;
} // namespace ui

// Sum and count of a contract's purchased titles still open and expected up to a bound.
struct KcTotaisTitulos {
    db::Money valor;
    int quantidade = 0;
    static KcTotaisTitulos le(db::Database& banco, db::Transaction& transacao, int contrato,
                              const QDateTime& limite);
};

// A factoring contract: the client, its representatives and guarantors, the rates and terms copied from
// the factoring settings at insertion, the header totals of the purchased titles and the reminders.
class TFCadContratoFac : public TFCadDocumento {
    Q_OBJECT
public:
    TFCadContratoFac();
    ~TFCadContratoFac() override;
    static const EditorSpec& Spec();

    ui::DbEdit* edDtCadastro;
    ui::DbEdit* edCodigo;
    ui::DbDateEdit* edDtValidade;
    QLineEdit* edVlAberto;
    QLineEdit* edQtdAberto;
    QLineEdit* edVlAtraso;
    QLineEdit* edQtdAtraso;
    QTabWidget* PageControl1;
    TLookupField* edContratante;
    QList<TLookupField*> edContratanteRep; // representatives 1 to 5
    TLookupField* edFiador1;
    TLookupField* edFiador2;
    ui::DbCurrencyEdit* edTxCompra;
    ui::DbCurrencyEdit* edVlLimiteCredito;
    ui::DbComboBox* cbTipoJuros;
    ui::DbIntegerEdit* edPrazoNotificacao;
    ui::DbCurrencyEdit* edMulta;
    ui::DbCurrencyEdit* edJuros;
    ui::DbIntegerEdit* edPrazoRecompra;
    ui::DbCurrencyEdit* edAdvaloremInferior;
    ui::DbCurrencyEdit* edAdvaloremSuperior;
    ui::DbCurrencyEdit* edVlContrato;
    ui::DbIntegerEdit* edDiasFlt;
    ui::DbMemo* mmObs;
    DocumentReminders* Lembretes;
    QPushButton* sbImprimir_contrato;
    QPushButton* sbImprimir;
    QMenu* pmImprimir;
    QList<QAction*> acImprime; // open, overdue, settled

    void sbImprimir_contratoClick();
    // Saves the contract and shows the report menu.
    void sbImprimirClick();
    // Reads the flavour for the contract on screen and previews it.
    void Imprime(ContratoFacAberto::Tipo tipo);

protected:
    void FormShow() override;
    void FormClose() override;
    void qryTabelaAfterInsert() override;
    void dsTabelaStateChange() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLookupField* parte(const char* nome, const char* campo, const QString& rotulo);
    void recordShown();
    void parteMudou(TLookupField* lk, const QVariant& key);
    void mostraTotais();
    void applyState();
    QList<TLookupField*> partes() const;
    QList<ui::DbCurrencyEdit*> valores_;
};
