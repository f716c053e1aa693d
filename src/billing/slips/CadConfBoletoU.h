#pragma once

#include "CadModeloU.h"

#include <QString>

class QLabel;
namespace ui {
class DbEdit;
class DbCurrencyEdit;
class DbLookupCombo;
class DbRadioGroup;
} // namespace ui

// A slip configuration: one beneficiary account at one bank. A save is first tried as a test slip, so
// the bank's rules refuse what they cannot make a slip of; a saved default leaves the others "N".
class TFCadConfBoleto : public TFCadModelo {
    Q_OBJECT
public:
    TFCadConfBoleto();
    static const EditorSpec& Spec();

    // The notice asked before a new configuration and before every save.
    static QString Aviso_Responsabilidade();

    db::Query qryBanco; // the offered banks

    ui::DbEdit* edCodigo;
    ui::DbLookupCombo* cbBanco;
    ui::DbEdit* edDescricao;
    ui::DbRadioGroup* rgPadrao;
    ui::DbEdit* edCedente;
    ui::DbEdit* edCodCedente;
    ui::DbEdit* edCarteira;
    ui::DbEdit* edAgencia;
    ui::DbEdit* edContaCorrente;
    ui::DbEdit* edDigito;
    ui::DbEdit* edModalidade;
    ui::DbEdit* edConvenio;
    ui::DbEdit* edEspecieDoc;
    ui::DbRadioGroup* rgAceite;
    ui::DbCurrencyEdit* edJuros;
    ui::DbCurrencyEdit* edMulta;
    QList<ui::DbEdit*> edMensagens;
    QLabel* lbOrientacao;
    ui::DbEdit* edLocalPagamento;

    void acSalvarExecute() override;
    void acFecharExecute() override;
    void acPrimeiroExecute() override;
    void acAnteriorExecute() override;
    void acProximoExecute() override;
    void acUltimoExecute() override;

protected:
    void FormShow() override;
    void FormClose() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterPost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The bank number of the bank the drop-down shows.
    QString numeroBancoMostrado();
    void geraBoletoTeste();
    // Runs a step that may post; a failed post takes back the default's update it made.
    template <class F> void desfazPadraoSeFalhar(F&& step);

    bool padraoPendente_ = false; // the default's update ran in the post under way
};
