#pragma once

#include "CadModeloU.h"

class GradeDigitavel;
class RowButtons;

// A year of the holiday calendar with its holiday dates; the year is saved before its first date, and
// each date is durable once saved.
class TFCadFeriadoAno : public TFCadModelo {
    Q_OBJECT
public:
    TFCadFeriadoAno();
    static const EditorSpec& Spec();

    ui::DbEdit* edCodigo;
    ui::DbEdit* edAno;
    GradeDigitavel* GridDatas;
    RowButtons* Botoes;

    db::Query qryItensCond; // the year's dates
    db::UpdateSql upItensCond;

protected:
    void qryTabelaAfterInsert() override;

private:
    void codigoMostrado();
    void gradeEntrada();
    void qryItensCondBeforePost();
    QVariant codigoMostrado_;
};
