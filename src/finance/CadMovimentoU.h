#pragma once

#include "BaixaParcial.h"
#include "CadModeloU.h"
#include "GeraParcelas.h"
#include "Money.h"
#include "MovDocumentos.h"

#include <QDate>

#include <optional>
#include <vector>

class QFrame;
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
public:
    TFCadMovimento();
    static const EditorSpec& Spec();
    static const QString Msg_Sem_Conta_Padrao;
    static const QString Msg_Excluir_Itens;

    // Prefill of a new movement (an invalid date stands for none).
    QString Tipo_DC, Num_Doc, Historico;
    db::Money Valor;
    QDate Dt_Faturamento, Dt_Baixa, Data_Calendario;
    int Cod_Contato = 0, Cod_CondPag = 0, Cod_Conta_Fin = 0, Cod_Tipo_Fatura = 0;
    int Origem = 0, Ch_Origem = 0, Origem_Sec = 0, Ch_Origem_Sec = 0;

    db::Query qryMovParc;
    db::Query qryItensMov;
    db::UpdateSql upItensMov;
    db::Query qryRefreshMov;
    db::Query qry_saldoatual;
    db::Query qryOrigem;

    ui::DbEdit* edCodigo;
    ui::DbEdit* edNumDoc;
    ui::DbRadioGroup* rgTipo;
    QLineEdit* edTotal;
    TLookupField* edContato;
    TLookupField* edTipoFatura;
    TLookupField* edCondPag;
    TLookupField* edBanco;
    ui::DbRadioGroup* rgBaixa;
    QWidget* edDtBaixa;
    QFrame* pnBaixa;
    QLineEdit* edValorPago;       // the value paid, unbound
    QLineEdit* edDiferenca;       // total minus the value paid
    QLineEdit* edDataVenc;        // due date of the difference installment, unbound
    ui::DbRadioGroup* rgCustodia; // custody: kept hidden and disabled
    QWidget* edDtCustodia;
    QLineEdit* edSaldoAtual;
    QTabWidget* pcPrincipal;
    QWidget* tsItens;
    QWidget* tsOrigem;
    QWidget* tsGerar;
    QWidget* tsCheques;
    ui::DbGrid* grdItens;
    QPushButton* spIncluiItens;
    QPushButton* spEditaItens;
    QPushButton* spExcluiItens;
    QPushButton* pnInserirValor; // covers the items while the total is not above 0
    QLabel* lbTituloOrigem;
    ui::DbGrid* grdOrigem;
    ui::DbGrid* grdParcelas;
    QLabel* pnCarregando;
    QList<QPushButton*> botoesDocumentos; // reminder, receipt, slip, trade bill, promissory note
    QPushButton* spExcluiParcelas;
    // page "Gerar Parcelas"
    QRadioButton* rbAutomatico; // "Automático (30 dias)"
    QRadioButton* rbIntervalo;  // "Intervalo de" n "dias"
    QLineEdit* edIntervalo;
    QLineEdit* edQtdParc;
    QLineEdit* edValorProvisao;
    QPushButton* spVisualizar1; // provision "Gerar"
    QPushButton* spVisualizar2; // condition "Gerar"

    static inline const QString Msg_Valor_Pago_Zero = "O valor pago não pode ser zero.";
    static inline const QString Msg_Sem_Banco = "É Nessario selecionar o Banco";
    static inline const QString Msg_Apagar_Parcelas = "Tem certeza que deseja apagar as parcelas geradas?";

    // Re-reads the installment's total, which the database keeps.
    void RefreshMov();
    void spIncluiItensClick();
    void spEditaItensClick();
    void spExcluiItensClick();
    // Shows another installment of the group, as a double click on its row does.
    void Abre_Parcela(int codMovimento);
    // Posts the pending item through the rules; false when one refused it.
    bool Grava_Item();

    // The value typed in "Valor Pago" (0 when empty).
    db::Money valorPago() const;
    // "Gerar" of the condition, "Gerar" of the provision, "Excluir Parcelas".
    void spVisualizar2Click();
    void spVisualizar1Click();
    void spApagarParcClick();

    // The strip's documents made from the saved installment, and its reminder.
    void sbGeraReciboClick();
    void sbGeraBoletoClick();
    void Sp_b_duplicataClick();
    void Sp_b_ntpromissoriaClick();
    void SPGERARClick();
    // Page "Cheques da Mov.": the titles paying the installment.
    db::Query qryCheques;
    ui::DbGrid* grdCheques = nullptr;
    QPushButton* spIncluiCheque = nullptr;
    QPushButton* spEditaCheque = nullptr;
    QPushButton* spExcluiCheque = nullptr;
    void spIncluiChequeClick();
    void spEditaChequeClick();
    void spExcluiChequeClick();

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prefill();
    void lancaItemPadrao();
    void mostraParcela();
    void mostraTotal();
    void mostraOrigem();
    void abreSaldo();
    void abreParcelas();
    void abreItens(const QVariant& posicionar = {});
    void mostraItens();
    // Opens the items dialog on the pending item, then the items again.
    void editaItem();
    // Unsaved header changes: the closing question; false when the user keeps editing.
    bool salvaAlteracoes();
    void salvaCabecalho();
    void itemAntesGravar();
    void itemDepoisGravar();
    int codigo();
    int origemGravada();
    // Settlement panel.
    void mostraValorPago();
    void mostraDiferenca();
    void valorPagoDigitado();
    void baixaEscolhida();
    void custodiaEscolhida();
    // Leaving the settlement date: a date selects "Sim", no date "Não".
    void saiDataBaixa();
    // The settlement rules of a save (from the settlement date: the rule of leaving it first): the bank,
    // then the partial settlement's refusals.
    void confereBaixa(bool saiuDataBaixa);
    // After a failed write following the post: everything rolled back and the user's edit shown again.
    void restauraEdicao();
    // The installment operations: the header saved first, the result shown, the group shown again.
    void mostraResultadoParcelas(const ResultadoParcelas& r);
    void reabreGrupo();
    bool podeGerar();
    void montaCheques();
    void abreCheques();
    // The origin document's code a title is linked to (origins 1 to 4 and 7 to 13), else 0.
    int codigoDocumentoOrigem();
    void abreCheque(bool inclusao);
    mov_documentos::Parcela_Documento parcelaDocumento();

    QVariant parcelaMostrada_;
    bool abrindo_ = false;
    db::Money totalMostrado_;
    // The payment of the save under way, taken before the post (the panel shows the total after it).
    std::optional<baixa_parcial::Pagamento> pagamento_;
    // The record as the user left it before the post: restored when what follows the post fails.
    struct Edicao {
        bool inserindo = false;
        std::vector<QVariant> valores;
        QString valorPago, dataVenc;
    };
    std::optional<Edicao> edicao_;
    // Edit state of the item change log: the whole value and account when the edit began.
    bool itemAlterando_ = false;
    db::Money itemValor_;
    QVariant itemConta_;
};
