#pragma once

#include "GrupoTributarioEditor.h"

#include <QList>

class QLabel;

// A PIS/COFINS tax group: the CST and rate of PIS and of COFINS, for output and for input. With CST 03 the
// rate is an amount per product, entered on the product: the percentage is hidden and optional.
class TFCadGrupoTribPiscofins : public GrupoTributarioEditor {
    Q_OBJECT
public:
    TFCadGrupoTribPiscofins();
    static const EditorSpec& Spec();

    ui::DbEdit* edDescricao;
    // Output PIS, output COFINS, input PIS, input COFINS.
    struct Par {
        QString cst, porc;
        ui::DbLookupCombo* caixa = nullptr;
        ui::DbEdit* taxa = nullptr;
        QLabel* rotulo = nullptr;
    };
    QList<Par> pares;

private:
    void cstChanged(int index);
};
