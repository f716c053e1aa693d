#pragma once

#include "Query.h"
#include "SingleRowEditor.h"

#include <QList>

class DbCheckedEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TLookupField;
namespace ui {
class DbMaskEdit;
class DbRadioGroup;
} // namespace ui

// The emitter data and the NF-e settings (TBL_NF_CONFIG, row 1) that the NF-e editor and the NF-e program
// read.
class TFCadConfigNF : public SingleRowEditor {
    Q_OBJECT
    friend class NfeEnvio;

public:
    TFCadConfigNF();
    static const EditorSpec& Spec();

    QTabWidget* PageControl1;
    DbCheckedEdit* edCNPJ;
    ui::DbMaskEdit* edFone;
    ui::DbMaskEdit* edCEP;
    ui::DbEdit* edIM;
    ui::DbEdit* edCNAE;
    ui::DbRadioGroup* rgTipoNFe; // product or conjugated note; kept hidden
    QLabel* lbConjugada;         // the hint of IM and CNAE; kept hidden
    ui::DbLookupCombo* cbPais;
    TLookupField* lkMunicipio;
    QLineEdit* edUFMunicipio;
    ui::DbLookupCombo* cbUF;
    ui::DbRadioGroup* rgCRT;
    ui::DbEdit* edNumAtual;
    QLineEdit* edProxNum;
    QPushButton* btSelecionaCertificado;
    // The twelve default natures: outgoing, incoming, outgoing return and incoming return, each in the
    // same state, another state and abroad.
    QList<ui::DbLookupCombo*> cbNaturezas;

    db::Query qryUF;
    db::Query qryPais;
    // The active natures of each kind, in the order of ListaNaturezas' kinds.
    db::Query qrySDE, qrySFE, qrySEX, qryEDE, qryEFE, qryEEX;

protected:
    void FormShow() override;
    void FormClose() override;
    void qryTabelaBeforePost() override;

private:
    QWidget* buildGerais();
    QWidget* buildProdutos();
    QWidget* buildProxy();
    QWidget* buildSugeridos(bool devolucao);
    void recordShown();
    void municipalityChosen(const QVariant& key);
    void showMunicipalityState();
    void followNoteType();
    // Puts the page holding a widget in front.
    void showPageOf(QWidget* w);
};
