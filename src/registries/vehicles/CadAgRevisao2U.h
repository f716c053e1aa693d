#pragma once

#include "CadModeloU.h"

#include <QDate>

class QLineEdit;
class TLookupField;

// One scheduled revision: the vehicle, the day it should come back and the day it did.
class TFCadAgRevisao2 : public TFCadModelo {
    Q_OBJECT
    Q_PROPERTY(int Revisao_Calendario MEMBER Revisao_Calendario)
    Q_PROPERTY(QDate Data_Calendario MEMBER Data_Calendario)
public:
    TFCadAgRevisao2();
    static const EditorSpec& Spec();

    // 1: a new revision due on Data_Calendario (the calendar's day); any other value is reset to 0.
    int Revisao_Calendario = 0;
    QDate Data_Calendario;

    ui::DbDateEdit* edAbertura;
    ui::DbDateEdit* edRetornar;
    ui::DbDateEdit* edRetorno;
    ui::DbEdit* edDescricao;
    TLookupField* lkVeiculo;
    QLineEdit* edFabricante;
    QLineEdit* edModelo;
    QLineEdit* edCliente;
    QLineEdit* edTelefones;
    QLineEdit* edUsuario;

    void acIncluirExecute() override;

protected:
    void FormShow() override;
    void qryTabelaAfterInsert() override;

private:
    void showVehicle();
    void showUser();
    void plateNotFound();
};
