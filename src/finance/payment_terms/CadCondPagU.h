#pragma once

#include "CadModeloU.h"
#include "DatabaseRefusal.h"
#include "Money.h"

class QLabel;
class GradeDigitavel;
class RowButtons;
namespace ui {
class DbRadioGroup;
}

// A payment condition with its terms (days after billing and share of the value), each with added
// interest or a discount by the condition's kind. Conditions 1 to 10 are the system's own: neither they
// nor their terms change, though new terms are accepted. Closing warns when the shares do not total 100.
class TFCadCondPag : public TFCadModelo {
    Q_OBJECT
public:
    TFCadCondPag();
    static const EditorSpec& Spec();
    static const QString Msg_Protegida;
    // The base windows' deletion-failure message.
    static inline const QString& Msg_Falha_Exclusao = DatabaseRefusal::kVinculado;
    static bool Condicao_Protegida(const QVariant& codigo);

    ui::DbEdit* edDescricao;
    ui::DbEdit* edCodigo;
    ui::DbRadioGroup* rgTipo;
    QLabel* lbSoma;
    GradeDigitavel* GridItens;
    RowButtons* Botoes;

    db::Query qryItensCond;
    db::UpdateSql upItensCond;
    db::Money Soma_Porcentagem; // the terms' sum last shown

protected:
    bool FormCloseQuery() override;
    void qryTabelaBeforeEdit() override;
    void qryTabelaBeforeDelete() override;
    void qryTabelaAfterInsert() override;

private:
    void codigoMostrado();
    void colunasJuros();
    void Calcula_Soma();
    void recusaProtegida();
    void gradeEntrada();
    void itemAntesGravar();
    QVariant codigoMostrado_;
};
