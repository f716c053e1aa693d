#pragma once

#include "CadModeloU.h"
#include "Money.h"

#include <QDate>

class QLabel;
class QTabWidget;
class TLookupField;
namespace ui {
class DbGrid;
class DbRadioGroup;
} // namespace ui

// A cheque or duplicata held or issued by the workshop: number, bank, dates, value, beneficiary and
// issuer (drawee for a duplicata), situation and collection status. Beside it, the titles of the same
// document or movement and the history of the title's states kept by the database. The openers (the
// titles list, the movement editor, the borderô items) prefill a new title through the fields below.
class TFCadCheque : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(int Origem MEMBER Origem)
    Q_PROPERTY(int Ch_Origem MEMBER Ch_Origem)
    Q_PROPERTY(int Cod_Movimento MEMBER Cod_Movimento)
    Q_PROPERTY(int Cod_Contato MEMBER Cod_Contato)
    Q_PROPERTY(QString Tipo MEMBER Tipo)
    Q_PROPERTY(QString Carteira MEMBER Carteira)
    Q_PROPERTY(QDate Dt_Vencimento MEMBER Dt_Vencimento)
    Q_PROPERTY(db::Money Valor MEMBER Valor)
public:
    TFCadCheque();
    static const EditorSpec& Spec();
    static constexpr int kScreen = 99;
    static constexpr int kOrigemBordero = 10;

    int Origem = 0;        // document kind of a new title; 10 (borderô) locks the borderô's choices
    int Ch_Origem = 0;     // document key of a new title
    int Cod_Movimento = 0; // movement a new title pays
    int Cod_Contato = 0;   // beneficiary with origin 10, otherwise the issuer
    QString Tipo;          // "C"/"D": a given type cannot be changed
    QString Carteira;      // "C"/"D": a given portfolio cannot be changed ("C" when none)
    QDate Dt_Vencimento;   // due and expected dates of the next new title (only the expected with origin 10)
    db::Money Valor;       // value of the next new title

    ui::DbEdit* edCodigo;
    ui::DbEdit* edNumero;
    ui::DbEdit* edBanco;
    ui::DbEdit* edDtVencimento;
    ui::DbEdit* edDtPrevista;
    ui::DbEdit* edDtBaixa;
    ui::DbEdit* edValor;
    ui::DbRadioGroup* rgTipo;
    ui::DbRadioGroup* rgCarteira;
    ui::DbRadioGroup* rgSituacao;
    ui::DbRadioGroup* rgStatus;
    ui::DbRadioGroup* rgSemFundo;
    ui::DbEdit* edNumeroNF;
    ui::DbEdit* edObservacao;
    ui::DbMemo* mmDescricaoStatus;
    TLookupField* edCliente;  // beneficiary
    TLookupField* edEmitente; // issuer of a cheque, drawee of a duplicata
    QLabel* lbEmitente;
    QTabWidget* pcTitulos;
    ui::DbGrid* grdCheques;   // titles of the same document or movement
    ui::DbGrid* grdHistorico; // the title's states

    db::Query qryCheques;
    db::Query qryHistorico;
    db::Query qryContato;

    // Opens an existing title: by key, else by movement, else by document, else the first of the table.
    void AbreCheque();
    // Opens the movement of the related title chosen, then shows this title again.
    void grdChequesDblClick();

    // The borderô that bought title `codigo` (0: none); its value and due date then change only by the
    // borderô's extension or repurchase.
    static int Bordero_Do_Titulo(db::Transaction& t, const QVariant& codigo);
    // The refusal of changing the value or due date of a title on borderô `bordero`.
    static QString Msg_Titulo_No_Bordero(int bordero);

protected:
    void FormShow() override;
    void FormClose() override;
    void openRecord() override;
    void acIncluirExecute() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tituloMostrado();
    void abreRelacionados();
    void abreHistorico();
    void atualizaRotuloEmitente();
    void aplicaTravas();
    void avisoEmitente();
    void recusaMudancaNoBordero();
    QVariant codigoMostrado();

    QVariant codigoAnterior_; // the code shown when the grids were last opened
    bool mostrado_ = false;
    QVariant emitenteAvisado_; // the issuer whose message was last looked at
};
