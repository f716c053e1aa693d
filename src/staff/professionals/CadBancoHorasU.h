#pragma once

#include "CadModeloU.h"

class QPushButton;
class TLookupField;
class HoraTrabalhoInput;

// An hour-bank entry of a pay record: the day, the period, the times and the overtime hours of each kind,
// stored as typed. The database assigns the key and keeps the pay record's totals.
class TFCadBancoHoras : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(QVariant Cod_Func_Pgt MEMBER Cod_Func_Pgt)
public:
    TFCadBancoHoras();
    static const EditorSpec& Spec();

    QVariant Cod_Func_Pgt = 0; // the pay record every entry must belong to; 0 for any

    ui::DbEdit* edDtCadastro;
    TLookupField* lkProfissional;
    QPushButton* btnAbrirProfissional;
    ui::DbDateEdit* edDtHoraExtra;
    ui::DbComboBox* cbPeriodo;
    HoraTrabalhoInput* edHrIni;
    HoraTrabalhoInput* edHrFim;
    ui::DbCurrencyEdit* edQtdNormal;
    ui::DbCurrencyEdit* edQtdFora;

    void acIncluirExecute() override;

protected:
    void FormShow() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaBeforePost() override;

private:
    bool fixo() const;
    // The entry's pay record preset by the opener: the buttons that change it are off, the date is next.
    void aplicaProfissionalFixo();
    void mostraNome();
    void incluiEditaProfissional();
};
