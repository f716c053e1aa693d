#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class Query;
}

// The statements of the commission row pickers: the open rows of one person with the window's choices,
// SQL text put together from fixed fragments with the person and the dates as bound parameters.
class CommissionPickQuery {
public:
    enum class Fonte { ServFunc, VendVendas, VendOS };
    enum class Pagamento { Todas, AReceber, Pagas };
    enum class Fechamento { Todas, Abertas, Fechadas };
    enum class Servico { Todos, Aberto, Realizado };
    struct Period {
        QDate inicio, fim;
    };
    struct Choices {
        int pessoa = 0;
        std::optional<Period> periodo;
        Pagamento pagamento = Pagamento::Todas;
        Fechamento fechamento = Fechamento::Todas; // order pickers only
        Servico servico = Servico::Todos;          // employee picker only
    };

    QString sql;
    QList<QPair<QString, QVariant>> params;

    static CommissionPickQuery build(Fonte fonte, const Choices& c);
    // Sets the statement on the (closed) query and binds the parameters.
    void applyTo(db::Query& query) const;
    // The last line holding "ORDER BY" becomes "ORDER BY <column> ASC|DESC".
    void reorder(const QString& column, bool descending);
};
