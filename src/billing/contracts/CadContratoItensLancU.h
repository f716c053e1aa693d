#pragma once

#include "CadDocumentoU.h"
#include "SaidaUnica.h"

class MovementHandOff;
class QLineEdit;
class QPushButton;
class TLookupField;
namespace ui {
class DbCurrencyEdit;
class DbDateEdit;
class DbEdit;
class DbIntegerEdit;
class DbMemo;
class DbRadioGroup;
} // namespace ui

// One item of a contract's running account ("Faturas em aberto"): a debit the client owes or a credit owed
// to it, the title it refers to, and its own receivable or payable through the movement editor. Opened by
// the contract editor on an item (Cod_Registro) or as a new one of the contract in Cod_Contrato.
class TFCadContratoItensLanc : public TFCadDocumento {
    Q_OBJECT
    Q_PROPERTY(int Cod_Contrato MEMBER Cod_Contrato)
public:
    TFCadContratoItensLanc();
    ~TFCadContratoItensLanc() override;
    static const EditorSpec& Spec();

    int Cod_Contrato = 0; // the contract of a new item

    TLookupField* edCheque;
    QLineEdit* edEmitente;
    QLineEdit* edNumTitulo;
    QLineEdit* edBanco;
    ui::DbEdit* edCodigo;
    ui::DbRadioGroup* rgTipo;
    ui::DbEdit* edDtCadastro;
    ui::DbDateEdit* edDtVencimento;
    ui::DbEdit* edDtBaixa;
    ui::DbCurrencyEdit* edVlTotal;
    ui::DbEdit* edDescricao;
    ui::DbRadioGroup* rgTributado;
    ui::DbIntegerEdit* edItemBordero;
    ui::DbMemo* mmObs;
    QPushButton* sbMovimento;
    QPushButton* sbApagaParc;
    QPushButton* sbSalvarFechar;
    QPushButton* sbCancelarFechar;
    MovementHandOff* Movimento;

    // Ctrl+N, Ctrl+E and Ctrl+D do nothing here.
    void acIncluirExecute() override {}
    void acEditarExecute() override {}
    void acExcluirExecute() override {}
    // A child editor: no navigation.
    void acPrimeiroExecute() override {}
    void acAnteriorExecute() override {}
    void acProximoExecute() override {}
    void acUltimoExecute() override {}
    // Ctrl+S: saves; a saved item closes the window, a new one is followed by a fresh item.
    void acSalvarExecute() override;
    void sbSalvarFecharClick();
    void sbCancelarFecharClick();

protected:
    void FormShow() override;
    void FormClose() override;
    void dsTabelaStateChange() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void estadoBotoes();
    void chequeMudou(const QVariant& key);
    // Before an edit's post: an item in a borderô or with its own movement, as stored now, keeps its
    // kind, amount and taxed mark.
    void confereGravado();
    // Leaving the amount posts the item and puts it back in edit.
    void edVlTotalExit();
    bool podeGerar();

    SaidaUnica saidaValor_;
};
