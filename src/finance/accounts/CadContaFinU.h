#pragma once

#include "CadModeloU.h"

class QLabel;

// A financial account (bank account or cash box). Its balance is the database's: shown read-only,
// inserted as 0 and never written by an update. Account 1 is the system's own.
class TFCadContaFin : public TFCadModelo {
    Q_OBJECT
public:
    TFCadContaFin();
    static const EditorSpec& Spec();
    static const QString Msg_Protegida;
    static bool Conta_Protegida(const QVariant& codigo);

    ui::DbEdit* edDescricao;
    ui::DbEdit* edCodigo;
    ui::DbEdit* edOutros;
    ui::DbCurrencyEdit* edSaldo;
    ui::DbEdit* edAgencia;
    ui::DbEdit* edConta;
    QLabel* lbObs;

protected:
    void qryTabelaBeforeEdit() override;
    void qryTabelaBeforeDelete() override;
    void qryTabelaAfterInsert() override;
    void qryTabelaAfterPost() override;

private:
    void codigoMostrado();
    int alturaNormal_ = 0;
};
