#pragma once

#include "OrderReportQuery.h"

#include <QStringList>
#include <QVariant>

#include <optional>

// The statements of the commission report dialogs: the choices go in, SQL text with bound parameters
// comes out (dates, person and payment code are always parameters). The salesperson reports read two
// statements, the sale rows and the order rows, with the same choices.
class CommissionReportQuery {
public:
    enum class Relatorio { Func, FuncPaga, FuncFechada, Vend, VendPaga };
    // The statement of a salesperson report: its sale rows or its order rows; the others have one.
    enum class Parte { Vendas, OS };
    // A three-way choice in the order of its radio items.
    enum class Escolha { Primeira, Segunda, Todas };

    struct Choices {
        Relatorio relatorio = Relatorio::Func;
        std::optional<OrderReportQuery::Period> periodo; // the closed-order report always has one
        Escolha pagamentoOS = Escolha::Todas;            // "O.Ss à Receber", "O.Ss Pagas"
        Escolha fechamentoOS = Escolha::Todas;           // "O.Ss em Aberto", "O.Ss Fechadas"
        Escolha statusServico = Escolha::Todas;          // "Serviço em Aberto", "Serviço Realizado"
        Escolha pagamentoVenda = Escolha::Todas;         // "Vendas à Receber", "Vendas Pagas"
        std::optional<QVariant> pessoa;                  // the contact's key
        std::optional<int> codigoPgt;
        OrderReportQuery::Order ordem;
    };

    static OrderReportQuery build(const Choices& c, Parte parte = Parte::Vendas);

    // The "Ordenado por:" items of a dialog.
    static const QStringList& ordens(Relatorio r);
    // The order line alone: grouped by the person's name first when every person is reported.
    static QString orderLine(Relatorio r, Parte parte, const OrderReportQuery::Order& ordem, bool todos);

    static bool paga(Relatorio r) { return r == Relatorio::FuncPaga || r == Relatorio::VendPaga; }
    static bool vendedor(Relatorio r) { return r == Relatorio::Vend || r == Relatorio::VendPaga; }
};
