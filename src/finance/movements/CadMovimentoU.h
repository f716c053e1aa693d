#pragma once

#include "CadModeloU.h"
#include "EntregaMovimento.h"
#include "Money.h"
#include "MovimentoBaixa.h"
#include "MovimentoCabecalho.h"
#include "MovimentoCheques.h"
#include "MovimentoFaixaDocumentos.h"
#include "MovimentoGerarParcelas.h"
#include "MovimentoItens.h"
#include "MovimentoVisualizacaoParcelas.h"

#include <QDate>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TLookupField;
namespace ui {
class DbGrid;
class DbRadioGroup;
} // namespace ui

// Small pieces the movement editor and its panels share.
namespace mov_tela {
// The query is inserting or editing a row.
bool Editando(const db::Query& q);
// No key: null, blank or 0.
bool Vazio(const QVariant& v);
// A push button of the window, named for its handlers.
QPushButton* Botao(QWidget* parent, const QString& texto, const QString& nome);
} // namespace mov_tela

// A receivable, payable or investment installment (TBL_MOVIMENTO) with its items over the chart of
// accounts, the installments of its group and the document it came from. Openers write the public fields
// below (Qt properties) before showing it and read Chave_Salva: with Origem not 0, the group's first
// installment.
class TFCadMovimento : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(QString Tipo_DC MEMBER Tipo_DC)
    Q_PROPERTY(QString Num_Doc MEMBER Num_Doc)
    Q_PROPERTY(QString Historico MEMBER Historico)
    Q_PROPERTY(db::Money Valor MEMBER Valor)
    Q_PROPERTY(QDate Dt_Faturamento MEMBER Dt_Faturamento)
    Q_PROPERTY(QDate Dt_Baixa MEMBER Dt_Baixa)
    Q_PROPERTY(QDate Data_Calendario MEMBER Data_Calendario)
    Q_PROPERTY(int Cod_Contato MEMBER Cod_Contato)
    Q_PROPERTY(int Cod_CondPag MEMBER Cod_CondPag)
    Q_PROPERTY(int Cod_Conta_Fin MEMBER Cod_Conta_Fin)
    Q_PROPERTY(int Cod_Tipo_Fatura MEMBER Cod_Tipo_Fatura)
    Q_PROPERTY(int Origem MEMBER Origem)
    Q_PROPERTY(int Ch_Origem MEMBER Ch_Origem)
    Q_PROPERTY(int Origem_Sec MEMBER Origem_Sec)
    Q_PROPERTY(int Ch_Origem_Sec MEMBER Ch_Origem_Sec)
    Q_PROPERTY(QString Coluna_Valor MEMBER Coluna_Valor)
    friend class MovimentoBaixa;
    friend class MovimentoCabecalho;
    friend class MovimentoCheques;
    friend class MovimentoFaixaDocumentos;
    friend class MovimentoGerarParcelas;
    friend class MovimentoItens;
    friend class MovimentoVisualizacaoParcelas;

    // The window's panels, made before the members below that name their queries and inputs.
    MovimentoCabecalho cabecalho_;
    MovimentoBaixa baixa_;
    MovimentoFaixaDocumentos faixa_;
    MovimentoItens itens_;
    MovimentoGerarParcelas gerar_;
    MovimentoVisualizacaoParcelas parcelas_;
    MovimentoCheques cheques_;

public:
    TFCadMovimento();
    static const EditorSpec& Spec();
    static const QString Msg_Sem_Conta_Padrao;
    static const QString Msg_Entrega_Sem_Item;
    static const QString Msg_Excluir_Itens;

    // Prefill of a new movement (an invalid date stands for none).
    QString Tipo_DC, Num_Doc, Historico;
    db::Money Valor;
    QDate Dt_Faturamento, Dt_Baixa, Data_Calendario;
    int Cod_Contato = 0, Cod_CondPag = 0, Cod_Conta_Fin = 0, Cod_Tipo_Fatura = 0;
    int Origem = 0, Ch_Origem = 0, Origem_Sec = 0, Ch_Origem_Sec = 0;
    // The document's column Valor was read from: the hand-off takes the total stored then instead.
    QString Coluna_Valor;

    db::Query& qryMovParc;
    db::Query& qryItensMov;
    db::Query qryRefreshMov;
    db::Query qryOrigem;

    // The panels' inputs under the window's names (references to the panels' own).
    ui::DbEdit*& edCodigo;
    ui::DbEdit*& edNumDoc;
    ui::DbRadioGroup*& rgTipo;
    QLineEdit*& edTotal;
    TLookupField*& edCondPag;
    TLookupField*& edBanco;
    ui::DbRadioGroup*& rgBaixa;
    QWidget*& edDtBaixa;
    QLineEdit*& edValorPago; // the value paid, unbound
    QLineEdit*& edDiferenca; // total minus the value paid
    QLineEdit*& edDataVenc;  // due date of the difference installment, unbound
    QTabWidget* pcPrincipal;
    QWidget* tsOrigem;
    QWidget*& tsGerar;
    QWidget* tsCheques;
    ui::DbGrid*& grdItens;
    QPushButton*& spIncluiItens;
    QPushButton*& spEditaItens;
    QPushButton*& spExcluiItens;
    QPushButton*& pnInserirValor; // covers the items while the total is not above 0
    QLabel* lbTituloOrigem;
    ui::DbGrid* grdOrigem;
    ui::DbGrid*& grdParcelas;
    QLabel*& pnCarregando;
    QList<QPushButton*>& botoesDocumentos; // reminder, receipt, slip, trade bill, promissory note
    QPushButton*& spExcluiParcelas;
    // page "Gerar Parcelas"
    QRadioButton*& rbAutomatico; // "Automático (30 dias)"
    QRadioButton*& rbIntervalo;  // "Intervalo de" n "dias"
    QLineEdit*& edIntervalo;
    QLineEdit*& edQtdParc;
    QLineEdit*& edValorProvisao;
    QPushButton*& spVisualizar1; // provision "Gerar"
    QPushButton*& spVisualizar2; // condition "Gerar"

    static inline const QString Msg_Valor_Pago_Zero = "O valor pago não pode ser zero.";
    static inline const QString Msg_Sem_Banco = "É Nessario selecionar o Banco";
    static inline const QString Msg_Apagar_Parcelas = "Tem certeza que deseja apagar as parcelas geradas?";

    // Re-reads the installment's total, which the database keeps.
    void RefreshMov();
    // Shows another installment of the group, as a double click on its row does.
    void Abre_Parcela(int codMovimento);
    // Posts the pending item through the rules; false when one refused it.
    bool Grava_Item();
    // Page "Cheques da Mov.": the titles paying the installment.
    db::Query& qryCheques;
    ui::DbGrid*& grdCheques;
    QPushButton*& spIncluiCheque;
    QPushButton*& spEditaCheque;
    QPushButton*& spExcluiCheque;

    void acExcluirExecute() override;
    void acPrimeiroExecute() override;
    void acAnteriorExecute() override;
    void acProximoExecute() override;
    void acUltimoExecute() override;

protected:
    void FormShow() override;
    void FormClose() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    void qryTabelaAfterInsert() override;
    void dsTabelaStateChange() override;
    void acCancelarExecute() override;
    void reloadRecord() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static inline const QString Msg_Tem_Certeza = "Tem certeza que deseja excluir?";

    void prefill();
    // The item of a document's hand-off, settled before anything is written: the origin's default account
    // with the document's value, or what the user gives in the items dialog when there is no default account
    // or the rules refuse it. Empty when the dialog was closed without it (the user told so).
    std::optional<entrega_movimento::Item> itemDaEntrega();
    // The borderô's self-closing: a new movement still being edited is cancelled, then the window closes.
    void fechaSozinho();
    void mostraParcela();
    void mostraTotal();
    void mostraOrigem();
    void abreParcelas();
    // Unsaved header changes: the closing question; false when the user keeps editing.
    bool salvaAlteracoes();
    // Posts a header being edited; true when that post wrote a document's hand-off (its installments too).
    bool salvaCabecalho();
    int codigo();
    int origemGravada();
    // The installment's items not deleted.
    int contaItens(int codMovimento);
    // After a failed write following the post: everything rolled back and the user's edit shown again.
    void restauraEdicao();
    // The group shown again after an installment operation.
    void reabreGrupo();

    QVariant parcelaMostrada_;
    bool abrindo_ = false;
    // A document's new movement not yet saved: its header's save is the hand-off. The item, once settled,
    // is kept for a save tried again after a refusal.
    struct Entrega {
        std::optional<entrega_movimento::Item> item;
    };
    std::optional<Entrega> entrega_;
    // The record as the user left it before the post: restored when what follows the post fails.
    struct Edicao {
        bool inserindo = false;
        std::vector<QVariant> valores;
        QString valorPago, dataVenc;
    };
    std::optional<Edicao> edicao_;
};
