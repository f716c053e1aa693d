#pragma once

#include "CadSubModeloU.h"

class GradeDigitavel;
class QGroupBox;
class RowButtons;
namespace ui {
class DbCurrencyEdit;
class DbEdit;
} // namespace ui

// One transport volume of an NF-e and its seals, on a transaction of its own. The seals can be recorded
// once the volume has been saved.
class TFCadNFVolumes : public TFCadSubModelo {
    Q_OBJECT
public:
    // The note the volume belongs to and the volume to open (0: none, a new one may be included).
    TFCadNFVolumes(int nota, int volume);
    static const EditorSpec& Spec();

    ui::DbEdit* edEspecie;
    ui::DbCurrencyEdit* edQtd;
    ui::DbCurrencyEdit* edPesoLiq;
    ui::DbCurrencyEdit* edPesoBruto;
    QGroupBox* pnLacres;
    GradeDigitavel* GridLacres;
    RowButtons* BotoesLacres;
    db::Query qryLacres;
    db::UpdateSql upLacres;

protected:
    void acCancelarExecute() override;
    void dsTabelaStateChange() override;
    void qryTabelaBeforePost() override;

private:
    int volume();
    // The seal panel follows the volume: hidden without a key, else shown with its seals read again.
    void mostraLacres();
    void botoesLacres();
    void lacreAntesGravar();

    int nota_;
};
