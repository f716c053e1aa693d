#pragma once

#include "OrderReportDialog.h"
#include "SituacaoCheque.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class RadioChoice;

// The cheques report's choices: client by name, period (for pre-dated and settled titles), state, number,
// type and order; "OK" previews the titles chosen with their totals per state.
class TFRelCheques : public OrderReportDialog {
    Q_OBJECT
public:
    TFRelCheques();
    static constexpr int kScreen = 60;

    RadioChoice* rgCliente;
    QComboBox* cbCliente;
    QGroupBox* gbPeriodo;    // "De" edDataInicial "a" edDataFinal
    RadioChoice* rgSituacao; // "Todos", "Sem Fundo", "Pré-Datados", "Baixados", "Repassados"
    RadioChoice* rgNumero;
    QLineEdit* edNumero;
    RadioChoice* rgTipo; // "Todos", "Débito", "Crédito"
    // The choices checked and turned into the statement; empty (after telling the user) when refused.
    std::optional<ChequeRelatorioSql> Monta_SQL();
    void spOkClick() override;

protected:
    void FormShow() override;
    void updateInputs() override;
};
