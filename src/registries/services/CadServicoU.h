#pragma once

#include "CadModeloU.h"

class QLineEdit;
class QPushButton;
class TLookupField;
namespace ui {
class DbRadioGroup;
}

// A service of the catalogue: reference, name, group and sub-group, suggested price, default employee
// and commission; the same name in the same group and sub-group is refused at save.
class TFCadServico : public TFCadModelo {
    Q_OBJECT
public:
    TFCadServico();
    static const EditorSpec& Spec();

    ui::DbEdit* edCodigo;
    ui::DbEdit* edReferencia;
    ui::DbEdit* edNome;
    TLookupField* edGrupo;
    ui::DbCurrencyEdit* edPreco;
    TLookupField* edSubGrupo;
    ui::DbRadioGroup* rgSituacao;
    TLookupField* edMecanico;
    ui::DbCurrencyEdit* edPercComissao;
    QLineEdit* edPrComissao; // "Pr. Comissão", computed
    QPushButton* sbHistServico;

    void sbHistServicoClick();

protected:
    void FormShow() override;
    void qryTabelaBeforePost() override;
    void qryTabelaAfterInsert() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct LookupSetup {
        QString field, table, description, search, columns, title, locate, label, editor;
    };
    TLookupField* lookup(const LookupSetup& setup, QWidget* next);
    void showCommission();
};
