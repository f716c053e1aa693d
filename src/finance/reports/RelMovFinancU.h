#pragma once

#include "RelatorioFinanceiroDialogo.h"

class QComboBox;

// The financial movement report's choices: kind, situation, period and nine more criteria; "OK" lists the
// chart-of-accounts items of the chosen movements with their totals by kind.
class TFRelMovFinanc : public RelatorioFinanceiroDialogo {
    Q_OBJECT
public:
    TFRelMovFinanc();
    static constexpr int kScreen = 57;

    RadioChoice* rgTipos = nullptr;
    RadioChoice* rgContato = nullptr;
    QComboBox* cbContato = nullptr;
    RadioChoice* rgSituacao = nullptr;
    RadioChoice* rgGrupo = nullptr;
    QComboBox* cbGrupo = nullptr;
    RadioChoice* rgConta = nullptr;
    QComboBox* cbConta = nullptr;
    RadioChoice* rgBanco = nullptr;
    QComboBox* cbBanco = nullptr;
    RadioChoice* rgCustodia = nullptr;
    RadioChoice* rgUsuario = nullptr;
    QComboBox* cbUsuario = nullptr;
    RadioChoice* rgTransferencia = nullptr;
    RadioChoice* rgTipoFatura = nullptr;
    QComboBox* cbTipoFatura = nullptr;

    // The choices checked and turned into the statement; empty (after telling the user) when refused.
    std::optional<RelatorioFinanceiroSql> Monta_SQL();
    void spOkClick() override;

protected:
    void FormShow() override;
    void updateInputs() override;

private:
    RelatorioFinanceiroSql::Movimentacao escolhas_;
};
