#pragma once

#include "Money.h"
#include "RelatorioFinanceiroDialogo.h"

class QCheckBox;
class QComboBox;

// The cash-flow report's choices: contact, period, order, situation and bank; "OK" lists one row per
// installment with the running balance from the balance realized before the period.
class TFRelFluxodeCaixa : public RelatorioFinanceiroDialogo {
    Q_OBJECT
public:
    TFRelFluxodeCaixa();
    static constexpr int kScreen = 58;

    RadioChoice* rgContato = nullptr;
    QComboBox* cbContato = nullptr;
    RadioChoice* rgSituacao = nullptr;
    RadioChoice* rgBanco = nullptr;
    QComboBox* cbBanco = nullptr;
    QCheckBox* ckSaldoBancos = nullptr; // "Exibir saldo de todos os bancos."
    QCheckBox* ckContas = nullptr;      // "Exibir contas de Receitas/Despesas": the landscape print

    // What the print forms read while the dialog stays open.
    RelatorioFinanceiroSql::Fluxo Escolhas;
    db::Money Saldo_Anterior;
    QString Contato; // the chosen contact's name, empty for every contact
    QString Banco;   // the chosen account's description, empty for every account

    // The balance realized before the start date (of the chosen account only; never by contact).
    db::Money Calcula_Saldo_Anterior(const QDate& inicio, const std::optional<QVariant>& banco);
    // The choices checked and turned into the statement; empty (after telling the user) when refused.
    std::optional<RelatorioFinanceiroSql> Monta_SQL();
    void spOkClick() override;

protected:
    void FormShow() override;
    void updateInputs() override;
};
