/*
 * Declares the vehicle editor, whose constructor creates the bound boxes and whose event filter
 * leads to the plate check.
 */
#pragma once

#include "CadModeloU.h"

class TLookupField;
namespace ui {
class DbMaskEdit;
}

// The vehicles, each owned by one contact.
class TFCadVeiculo : public TFCadModelo {
    Q_OBJECT
public:
    TFCadVeiculo();
    static const EditorSpec& Spec();

    ui::DbMaskEdit* edPlaca;
    TLookupField* lkCliente;
    ui::DbEdit* edCodCliente;
    ui::DbEdit* edFabricante;
    ui::DbEdit* edModelo;
    ui::DbMaskEdit* edAnoMod;
    ui::DbEdit* edCor;
    ui::DbEdit* edChassi;

    void acIncluirExecute() override;
    void acExcluirExecute() override;
    void acCancelarExecute() override;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkDuplicatePlate();
    // The last plate the user was warned about; the same plate again gives no second warning, a
    // different duplicate does.
    QString warnedPlate_;
};
