#pragma once

#include "CadDocumentoU.h"
#include "ContratoFacAberto.h"
#include "ContratoItens.h"
#include "Query.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class DocumentReminders;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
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
class DbGrid;
class DbIntegerEdit;
class DbMemo;
} // namespace ui

// Sum and count of a contract's purchased titles still open and forecast to settle up to a bound.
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

    // Page "Faturas em aberto": the contract's running account.
    db::Query qryItens;
    ui::DbGrid* grdItens;
    QList<QRadioButton*> rbFiltro; // in the order of contrato_itens::Filtro
    QPushButton* spIncluirItem;
    QPushButton* spEditarItem;
    QPushButton* spExcluirItem;
    QToolButton* spPrimItem;
    QToolButton* spAntItem;
    QToolButton* spProxItem;
    QToolButton* spUltItem;
    QLineEdit* edTotCredito;
    QLineEdit* edTotDebito;
    QLineEdit* edTotDiferenca;

    void aplicaFiltro(contrato_itens::Filtro filtro);
    void spIncluirItemClick();
    void spEditarItemClick();
    void spExcluirItemClick();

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

    QWidget* montaItens(QWidget* pagina);
    // Re-reads the items under the filter last chosen and positions on `item` (0: the first).
    void abreItens(int item = 0);
    void mostraTotaisItens();
    // Saves the contract so that it has its code; false when there is none.
    bool salvaContratoItens();
    void abreItem(bool inclusao);
    std::optional<contrato_itens::Filtro> filtro_;
    QWidget* tabItens_ = nullptr;
};
