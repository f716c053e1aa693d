#pragma once

#include "OrderReportDialog.h"

// "Listagem de Serviços Realizados por Cliente ou Período": the service lines of a customer's orders or of
// a period of inclusion; "OK" previews them.
class TFRelServicoCli : public OrderReportDialog {
    Q_OBJECT
public:
    TFRelServicoCli();
    static constexpr int kScreen = 267;

    RadioChoice* rgCliente;
    QComboBox* cbCliente;

    std::optional<OrderReportQuery> Monta_SQL();
    void spOkClick() override;

protected:
    void FormShow() override;
    void updateInputs() override;
};
