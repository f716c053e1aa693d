#pragma once

#include "ListWidgets.h"
#include "LtModeloU.h"

// Every cheque and duplicata, newest first, coloured by type and state, with the presets of settled,
// pre-dated and returned titles of each direction; opens the title editor and the cheques report.
class TFLtCheque : public TFLtModelo {
    Q_OBJECT
public:
    TFLtCheque();
    static const ListSpec& Spec();
    static constexpr int kScreen = 98;

    // The colours of a row: red text for a debit, blue for a credit; light 3-D behind a settled title,
    // white behind a pre-dated one, money green behind a returned one. The selected row is filled red
    // (debit) or blue (credit) with white text.
    static std::optional<list_widgets::ListGridModel::RowColours>
    Cores_Linha(const QString& tipo, const QString& estado, bool selecionada);
    static QColor CorVerdeDinheiro();

    void spImprimeClick();

protected:
    void FormShow() override;
};
