#pragma once

#include "CadModeloU.h"
#include "Money.h"

#include <QDate>
#include <QTimer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TLookupField;
namespace ui {
class DbGrid;
class DbRadioGroup;
} // namespace ui

// A trade bill (TBL_DUPLICATAS, DUPLICATA_NOTAPROM "D") with the installments of its group: generated
// from a payment condition, copied as provision or deleted again. Openers write the public fields below
// (Qt properties) before showing it and read Chave_Salva, the title's CODIGO. With Origem_Geral "M", "V"
// or "O" a new title is prefilled from that document; "V" and "O" are saved and split at once.
class TFCadDuplicata : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(QString Origem_Geral MEMBER Origem_Geral)
    Q_PROPERTY(int Ch_Origem MEMBER Ch_Origem)
    Q_PROPERTY(int Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(db::Money Valor MEMBER Valor)
    Q_PROPERTY(QDate Dt_Vencimento MEMBER Dt_Vencimento)
    Q_PROPERTY(int Cod_CondPag MEMBER Cod_CondPag)
public:
    TFCadDuplicata();
    static const EditorSpec& Spec();

    QString Origem_Geral;
    int Ch_Origem = 0;
    int Cod_Cliente = 0;
    db::Money Valor;
    QDate Dt_Vencimento; // invalid: none
    int Cod_CondPag = 0;

    static const QString kMsgApagar;

    db::Query qryParcelas; // the title's group, by installment
    db::Query qryCondPag;

    QLabel* lbOrigem;
    ui::DbRadioGroup* rgTipo = nullptr; // trade bills only
    ui::DbRadioGroup* rgBaixa;
    ui::DbRadioGroup* rgProtesto;
    ui::DbRadioGroup* rgTipoEmissao;
    QWidget* edDtBaixa;
    TLookupField* edCliente;
    TLookupField* edEmitente;
    TLookupField* edAvalista1 = nullptr; // promissory notes only
    TLookupField* edAvalista2 = nullptr;
    QGroupBox* gbGeracao; // "Geração de Parcelas"
    QComboBox* cbCondPag;
    QPushButton* sp_gera_parc_condpag;
    QRadioButton* rbAutomatico;
    QRadioButton* rbIntervalo;
    QSpinBox* edIntervalo;
    QSpinBox* edQtdParc;
    QLineEdit* edValorProvisao;
    QPushButton* spVisualizar1; // provision "Gerar"
    QWidget* pnParcelas;
    ui::DbGrid* grdParcelas;
    QPushButton* spApagarParc;
    QPushButton* spImpressaoParcelas;
    QToolButton* spImprimir;
    QMenu* pmImprimir; // "Duplicata (1 via)"... or "Nota Promissória (1 via)"...
    QLabel* pnCarregando;
    QTimer tmCarregando;

    void sp_gera_parc_condpagClick();
    void spVisualizar1Click();
    void spApagarParcClick();
    // Saves and commits, then offers the title's prints at the mouse.
    void spImprimirClick();
    // Saves and commits, then prints every title of the group.
    void spImpressaoParcelasClick();
    // The title on screen in `vias` copies.
    void Imprime_Titulo(int vias);
    // Shows another title of the group, as a click on its row does.
    void Abre_Parcela(int codigo);

protected:
    // `tipo`: "D" trade bills, "N" promissory notes.
    explicit TFCadDuplicata(const QString& tipo);

    void FormShow() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterInsert() override;
    void dsTabelaStateChange() override;

private:
    void build();
    void prefill();
    void carregaCondicoes();
    void mostraTitulo();
    void mostraBaixa();
    void mostraEmitente();
    void baixaAlterada();
    void reabre(int codigo);
    void salvaSeEditando();
    // Saves a title being edited; the saved title's key, 0 when there is none (or the save was refused).
    int salvaParaImprimir();
    // Unsaved changes: the saving question; false when the user keeps editing.
    bool salvaAlteracoes();
    int codigo();
    bool nota() const { return tipo_ == "N"; }

    QString tipo_;
    bool abrindo_ = false;
};

// The promissory note: the trade bill's editor on kind "N", with the maker, two guarantors and no type or
// discount.
class TFCadNotapromissoria : public TFCadDuplicata {
    Q_OBJECT
public:
    TFCadNotapromissoria();
    static const EditorSpec& Spec();
};
