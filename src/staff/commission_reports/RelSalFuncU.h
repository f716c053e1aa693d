#pragma once

#include "CommissionReportQuery.h"
#include "OrderReportDialog.h"

#include <optional>

class QLabel;

// What the commission report dialogs share: the person ("Todos"/"Selecionar" over the employees or the
// salespeople), "Ordenado por:" as a drop-down, the period, the filter groups of the report and, on the
// paid ones, the payment code. "OK" checks, builds the statements and previews the report.
class CommissionReportDialog : public OrderReportDialog {
    Q_OBJECT
public:
    using Relatorio = CommissionReportQuery::Relatorio;

    RadioChoice* rgPessoa;
    QComboBox* cbPessoa;
    QComboBox* cbOrdem;
    QLabel* lbOrdem;
    RadioChoice* rgPagOS = nullptr;      // order payment
    RadioChoice* rgFechamento = nullptr; // order closing date
    RadioChoice* rgStatus = nullptr;     // service state
    RadioChoice* rgPagVenda = nullptr;   // sale payment
    RadioChoice* rgCodigo = nullptr;     // payment code, paid reports
    QLineEdit* edCodigo = nullptr;

    // The order rows of the salesperson reports, read with the sale rows of qryPrincipal.
    db::Query qryOS;

    // The checks and the statements; empty after a refusal (its message shown, the input focused).
    std::optional<CommissionReportQuery::Choices> escolhas();
    void spOkClick() override;

protected:
    CommissionReportDialog(Relatorio relatorio, const QString& titulo, const QString& pessoa);

    void FormShow() override;
    void FormClose() override;
    void updateInputs() override;

private:
    bool datas(std::optional<OrderReportQuery::Period>& out);
    TForm* print();

    Relatorio relatorio_;
};

// "Comissões em aberto <workers> (Serviços)".
class TFRelSalFunc : public CommissionReportDialog {
    Q_OBJECT
public:
    TFRelSalFunc();
    static constexpr int kScreen = 62;
};

// "Comissões Pagas <workers> (Serviços)".
class TFRelSalFuncpaga : public CommissionReportDialog {
    Q_OBJECT
public:
    TFRelSalFuncpaga();
    static constexpr int kScreen = 209;
};

// "Salário de Funcionários": the service lines of the orders closed in a period.
class TFRelSalFuncfechada : public CommissionReportDialog {
    Q_OBJECT
public:
    TFRelSalFuncfechada();
    static constexpr int kScreen = 210;
};

// "Comissão em Aberto Vendedores".
class TFRelSalVend : public CommissionReportDialog {
    Q_OBJECT
public:
    TFRelSalVend();
    static constexpr int kScreen = 62;
};

// "Comissão Pagas (Vendedores)".
class TFRelSalVendpaga : public CommissionReportDialog {
    Q_OBJECT
public:
    TFRelSalVendpaga();
    static constexpr int kScreen = 62;
};
