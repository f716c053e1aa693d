#pragma once

#include "LtModeloU.h"

// The chart of accounts with each entry's group, newest first, coloured and selected by the group's
// type; "Relatório(s)" opens the chart-of-accounts listing.
class TFLtConta : public TFLtModelo {
    Q_OBJECT
public:
    TFLtConta();
    static const ListSpec& Spec();
    static const QString Juncao;

protected:
    TFCadModelo* createEditor() override;
    void FormShow() override;
    void qryPrincipalBeforeDelete() override;
};
