#pragma once

#include "CadModeloU.h"

#include <QList>
#include <QString>

class TLookupField;
namespace ui {
class DbComboBox;
class DbCurrencyEdit;
class DbIntegerEdit;
} // namespace ui

// The factoring settings (TBL_CONFIG_FAC, row 1): the contracted company with its representatives and
// the rates, terms and kinds new contracts, borderôs and titles copy. Typed text is kept as typed:
// neither upper-cased nor refused for quotes.
class TFCadConfigFac : public TFCadModelo {
    Q_OBJECT
public:
    TFCadConfigFac();
    static const EditorSpec& Spec();

    static inline const QString kMsgExclusao =
        QString::fromUtf8("A configuração do factoring não pode ser excluída, apenas alterada!");

    TLookupField* edContratada;
    TLookupField* edContratadaRep1;
    TLookupField* edContratadaRep2;
    ui::DbCurrencyEdit* edTxCompra;
    ui::DbIntegerEdit* edDiasValidade;
    ui::DbCurrencyEdit* edTxAdvalorem;
    ui::DbCurrencyEdit* edTxIss;
    ui::DbCurrencyEdit* edTxSerasa;
    ui::DbIntegerEdit* edDiasFlt;
    QList<ui::DbCurrencyEdit*> edIof; // the eight IOF rates, in the table's order
    ui::DbIntegerEdit* edPrazoNotificacao;
    ui::DbCurrencyEdit* edMulta;
    ui::DbCurrencyEdit* edJuros;
    ui::DbIntegerEdit* edPrazoRecompra;
    ui::DbCurrencyEdit* edAdvaloremInferior;
    ui::DbCurrencyEdit* edAdvaloremSuperior;
    ui::DbCurrencyEdit* edVlContrato;
    ui::DbComboBox* cbTipoJuros;

protected:
    void FormShow() override;
    bool FormKeyPress(QKeyEvent* e) override;
    void qryTabelaBeforePost() override;
    // Row 1 is the only settings row every contract and borderô reads: it is never deleted.
    void qryTabelaBeforeDelete() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLookupField* contato(const QString& nome, const char* campo, const QString& rotulo);
    QList<ui::DbCurrencyEdit*> valores_; // the amount edits: numeric key filter
};
