#pragma once

#include "OrderReportDialog.h"

class QCheckBox;

// "Listagem de O.S.": orders by customer, vehicle, mechanic, period and payment state; "OK" previews the
// listing.
class TFRelListagemOS : public OrderReportDialog {
    Q_OBJECT
public:
    TFRelListagemOS();
    static constexpr int kScreen = 95;

    RadioChoice* rgCliente;
    QComboBox* cbCliente;
    RadioChoice* rgVeiculo;
    QComboBox* cbVeiculo;
    RadioChoice* rgFuncionario;
    QComboBox* cbFuncionario;
    QCheckBox* ckPendente;
    QCheckBox* ckPagas;
    QCheckBox* ckNaoPagas;
    RadioChoice* rgTipo;

    // The choices checked and turned into the statement; empty (after telling the user) when refused.
    std::optional<OrderReportQuery> Monta_SQL();
    void spOkClick() override;

protected:
    void FormShow() override;
    void updateInputs() override;
};
