#pragma once

#include "CadModeloU.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TLookupField;
namespace ui {
class DbRadioGroup;
class DbCheckBox;
class DbEdit;
} // namespace ui

// The printed fiscal note's header: customer, operation nature, dates, discounts, tax rates, carrier and
// volumes, invoices and the standard messages. Its lines are spread over sheets (TBL_FORMULARIO) by
// Ret_Formulario, each numbered from the counters of the note's type. A saved note keeps its type; once
// a sheet is printed the main page and the totals are locked.
class TFCadNF : public TFCadModelo {
    Q_OBJECT
public:
    TFCadNF();
    static const EditorSpec& Spec();
    static constexpr int kScreen = 105;

    // Line capacities of the chosen type (QTD_LINHA_...).
    int Qtd_Linha_Prod = 0;
    int Qtd_Linha_Serv = 0;

    // The sheet that takes the next product (true) or service line of the note, created when none has
    // room; a refusal is told and aborts the caller's post.
    int Ret_Formulario(int nota, bool produto);

    QTabWidget* pcNota;
    QWidget* tsPrincipal;
    QWidget* tsFaturas;
    QWidget* tsMensagens;
    QGroupBox* pnTotais;
    QGroupBox* pnTransporte;
    QGroupBox* pnComposicao;

    ui::DbRadioGroup* rgTipo;
    ui::DbRadioGroup* rgFrete;
    TLookupField* edNatureza;
    QLabel* lbCfop;
    TLookupField* edCliente;
    TLookupField* edTransportadora;
    TLookupField* edCondPag;
    ui::DbEdit* edHistorico;
    ui::DbEdit* edDataEmissao;
    ui::DbEdit* edDataSaida;
    ui::DbEdit* edHoraSaida;
    QPushButton* spRemoveHora;
    QLabel* lbUsuario;

    ui::DbEdit* edValorProd;
    ui::DbEdit* edDescItensProd; // the lines' discounts, kept by the database
    ui::DbEdit* edDescProd;
    QLineEdit* edSubTProd;
    ui::DbEdit* edValorIcms;
    ui::DbEdit* edValorServ;
    ui::DbEdit* edDescItensServ;
    ui::DbEdit* edDescServ;
    QLineEdit* edSubTServ;
    ui::DbEdit* edPorcIss;
    QLineEdit* edValorIss;
    ui::DbEdit* edPorcIssRetido;
    QLineEdit* edValorIssRetido;
    ui::DbEdit* edPorcIrrf;

    ui::DbCheckBox* cbMensagem[4];

    QPushButton* spFaturas;
    QPushButton* spProdutos;
    QPushButton* spServicos;
    QPushButton* spFormularios;

    void spRemoveHoraClick();
    // Saves the note when it is being inserted or edited, then opens a composition window on it.
    void spComposicaoClick(QPushButton* botao);

protected:
    void openRecord() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaAfterPost() override;

private:
    // The type rules: capacities, amount edits, buttons and message captions of the chosen type.
    void aplicaTipo();
    // ISS and retained ISS exclude each other on service and combined notes.
    void excluiIss();
    void habilitaComposicao();
    void calcula();
    void linhaMostrada();
    void verificaImpressa();
    void mostraDescricoes();
    // 'P', 'S' or 'A' (no type chosen counts as combined).
    QChar tipoEscolhido();

    db::Query qryImpressa;
    QVariant codigoMostrado_;
    bool impressa_ = false;
};
